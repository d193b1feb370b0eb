// Values as the application hands them to widgets: numbers (whole and fractional kept
// apart), texts, truth values, pairs and lists, records (insertion-ordered) and absent (null).
// The helpers below give every module one meaning for truth, text form, division,
// pairs, property paths and record look-ups.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavlo {

using Value = nlohmann::ordered_json;

namespace value {

// The deepest nesting of lists and records a value may have where the library keeps it.
// Copying a value is recursive, and so is its text form: at this depth the text form, the
// hungriest, takes about 0.2 MiB of stack (0.8 MiB under the address sanitizer, 0.2 MiB on
// the board), well within a thread's default 2 to 8 MiB. Deeper values are refused before
// they are copied.
constexpr std::size_t max_depth = 256;

// How many lists and records are nested in v: 0 for a single value, 1 for [1, 2] or {},
// 2 for [[1]]. Counted without recursion, and only until it passes max_depth.
std::size_t depth(const Value& v);

// ValueError unless v, kept `levels` records below the top of what holds it, nests at most
// max_depth deep; `where` names the property for the message.
void check_depth(const Value& v, std::size_t levels = 0, std::string_view where = {});
// The same for v stored under a property path: each "/" of the path is one record more.
void check_path_depth(const Value& v, std::string_view path);
// Each value on its own, as a constructor takes them. Gives back the first, so that a
// constructor can check them all in the first member initializer that copies one.
template <class... Values>
const Value& check_depths(const Value& first, const Values&... rest) {
    check_depth(first);
    (check_depth(rest), ...);
    return first;
}

// Absent, false, 0, 0.0, "", [] and {} are false; everything else is true.
bool truthy(const Value& v);

// The ordinary text form: 1024, 50.5, 30.0, "True", "None", texts unchanged,
// lists as "[1, 'a']" and records as "{'k': 1}".
// A value nested deeper than max_depth is a ValueError, not a stack overflow.
std::string text(const Value& v);

// Texts of a list or record are quoted inside it; on their own they are not.
std::string repr(const Value& v);

bool is_number(const Value& v);  // whole or fractional, not a truth value
double as_double(const Value& v);  // numbers and truth values; TypeError otherwise

// Division of two numbers: true division always gives a fraction; floor division keeps
// whole numbers whole and rounds toward minus infinity. A zero divisor raises ZeroDivisionError.
Value true_divide(const Value& a, const Value& b);
Value floor_divide(const Value& a, const Value& b);

// Sum of two numbers, whole numbers staying whole; TypeError for anything else, ValueError
// when the whole sum does not fit in 64 bits.
Value add(const Value& a, const Value& b);

// The value held within [lo, hi], the upper bound applied first (so lo wins when it lies
// above hi); compared as z-order numbers are.
const Value& bounded(const Value& v, const Value& lo, const Value& hi);

// Truncation toward zero of a number to a whole number (-1.5 gives -1).
std::int64_t truncate(const Value& v);

// The text without the blanks (space, tab, line breaks, form feed, vertical tab) at its ends.
std::string_view strip(std::string_view s);
// A whole number in lower-case hexadecimal, zero-filled to at least `width` characters with
// a minus sign counting toward them, as "{:0<width>x}" formats it: -5 at width 2 is "-5".
std::string hex(std::int64_t n, std::size_t width);

// Three-way comparison of z-order numbers: numbers with numbers, texts with texts;
// anything else raises TypeError naming both kinds.
int compare(const Value& a, const Value& b);

// The name of a value's kind, for messages: "int", "float", "str", "bool", "NoneType", "list", "dict".
std::string kind_name(const Value& v);

// Exactly two elements, else WrongNumberOfValuesError.
std::pair<Value, Value> unpack_pair(const Value& v);
// A point (x, y) the application passed as `argument`: as unpack_pair, with a message that
// names the argument and what it takes ("coords must be a pair of numbers, got 5"); a TypeError
// when it is no list at all, a WrongNumberOfValuesError when it holds another count.
std::pair<Value, Value> unpack_point(const Value& v, std::string_view argument);

// Element i of a list or pair; MissingIndexError when the list is shorter.
const Value& at_index(const Value& v, std::size_t i);

// Splits a property path at every "/", keeping empty parts ("a//b" gives "a", "", "b").
std::vector<std::string> split_path(std::string_view name);
// A one-level path: the record name and the entry name around its one "/"; a path with
// more parts is a WrongNumberOfValuesError.
std::pair<std::string, std::string> split_record_path(std::string_view name);

// Record look-ups that never insert: nullptr or MissingKeyError for a missing entry,
// TypeError when the value is no record.
const Value* find(const Value& record, const std::string& key);
Value* find(Value& record, const std::string& key);
const Value& at(const Value& record, const std::string& key);
Value& at(Value& record, const std::string& key);

}  // namespace value
}  // namespace tavlo
