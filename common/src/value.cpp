/*
 * Gives a loosely typed Value the behaviour of a dynamic language's values: truth, text,
 * arithmetic, ordering, unpacking and lookup. The functions look at the stored type, and an
 * operation that cannot take it throws an error naming the type instead of guessing a conversion.
 * Arithmetic and ordering share is_whole, as_int and as_double: two whole operands stay in 64-bit
 * integers, while a mix goes through double. text and repr enter one recursion, which also
 * supplies wording for error messages. Nesting is limited by max_depth both there and in the depth
 * checks that let a caller refuse a value early.
 */
#include "tavlo/value.h"

#include "tavlo/errors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace tavlo::value {

// Zero decides for numbers, emptiness for strings, lists and records. NaN differs from 0.0, so it
// is true, and so are the string "0" and a list holding only null.
bool truthy(const Value& v) {
    switch (v.type()) {
    case Value::value_t::null: return false;
    case Value::value_t::boolean: return v.get<bool>();
    case Value::value_t::number_integer: return v.get<std::int64_t>() != 0;
    case Value::value_t::number_unsigned: return v.get<std::uint64_t>() != 0;
    case Value::value_t::number_float: return v.get<double>() != 0.0;
    case Value::value_t::string: return !v.get_ref<const std::string&>().empty();
    case Value::value_t::array:
    case Value::value_t::object: return !v.empty();
    default: return true;
    }
}

namespace {

// Shortest text that reads back as the same double, with ".0" on whole values and an
// exponent only outside 1e-4..1e16, as the application's own language writes fractions.
std::string float_text(double d) {
    // NaN and the infinities must leave here: their printed form has no 'e', so the search for the
    // exponent below would give a null pointer.
    if (std::isnan(d)) return "nan";
    if (std::isinf(d)) return d > 0 ? "inf" : "-inf";
    char sci[48];
    int digits = 1;
    // Tries 1, 2, ... significant digits until the text reads back as d; 17 are enough for any
    // double. 0.1 stops at 1 digit, while 0.1 + 0.2 needs all 17.
    for (; digits <= 17; ++digits) {
        std::snprintf(sci, sizeof sci, "%.*e", digits - 1, d);
        if (std::strtod(sci, nullptr) == d) break;
    }
    const char* e = std::strchr(sci, 'e');
    // Read from the rounded text, so it belongs to the digits just chosen.
    const int exponent = std::atoi(e + 1);
    char buf[400];
    if (exponent >= -4 && exponent < 16) {
        // Digits left for after the point. 1.25 has 3 digits and exponent 0, so 2 decimals; 1500.0
        // has 2 digits and exponent 3, which gives -2, held at 0: "1500", then ".0" below.
        std::snprintf(buf, sizeof buf, "%.*f", std::max(0, digits - 1 - exponent), d);
        std::string s = buf;
        if (s.find('.') == std::string::npos) s += ".0";
        return s;
    }
    std::string mantissa(static_cast<const char*>(sci), e);
    if (mantissa.find('.') != std::string::npos) {
        while (mantissa.back() == '0') mantissa.pop_back();
        if (mantissa.back() == '.') mantissa.pop_back();
    }
    // The exponent has a sign and at least two digits: 1e16 gives "1e+16" and 0.00001 gives
    // "1e-05".
    std::snprintf(buf, sizeof buf, "%se%c%02d", mantissa.c_str(), exponent < 0 ? '-' : '+',
                  exponent < 0 ? -exponent : exponent);
    return buf;
}

// Single quotes, unless the text holds a single quote and no double one: it's becomes "it's". With
// both kinds present, single quotes stay and the inner ones are escaped. Besides the chosen quote,
// only backslash and newline are escaped; a tab passes through as it is.
std::string quote(const std::string& s) {
    const bool use_double = s.find('\'') != std::string::npos && s.find('"') == std::string::npos;
    const char q = use_double ? '"' : '\'';
    std::string out(1, q);
    for (char c : s) {
        if (c == '\\' || c == q) out += '\\';
        if (c == '\n') { out += "\\n"; continue; }
        out += c;
    }
    out += q;
    return out;
}

// Declared ahead because repr_at and text_at call each other.
std::string text_at(const Value& v, std::size_t depth);

// Only strings differ from text_at: the text of the string a is a, but inside a list it shows as
// ['a'].
std::string repr_at(const Value& v, std::size_t depth) {
    if (v.is_string()) return quote(v.get_ref<const std::string&>());
    return text_at(v, depth);
}

// The recursion stops at max_depth, before it could exhaust the stack.
std::string text_at(const Value& v, std::size_t depth) {
    // depth counts the lists and records around v, from 0 at the top. Exactly max_depth nested
    // levels therefore still print, and a plain value inside the last of them does too.
    if (v.is_structured() && depth >= max_depth)
        throw ValueError("a value nested more than " + std::to_string(max_depth) + " deep has no text form");
    switch (v.type()) {
    case Value::value_t::null: return "None";
    case Value::value_t::boolean: return v.get<bool>() ? "True" : "False";
    case Value::value_t::number_integer: return std::to_string(v.get<std::int64_t>());
    case Value::value_t::number_unsigned: return std::to_string(v.get<std::uint64_t>());
    case Value::value_t::number_float: return float_text(v.get<double>());
    case Value::value_t::string: return v.get<std::string>();
    case Value::value_t::array: {
        std::string out = "[";
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i) out += ", ";
            out += repr_at(v[i], depth + 1);
        }
        return out + "]";
    }
    case Value::value_t::object: {
        std::string out = "{";
        bool first = true;
        for (const auto& [k, item] : v.items()) {
            if (!first) out += ", ";
            first = false;
            // Keys are quoted like string values: a record with key a and a null prints as {'a':
            // None}.
            out += quote(k) + ": " + repr_at(item, depth + 1);
        }
        return out + "}";
    }
    // Any other stored type falls back to the library's own JSON text.
    default: return v.dump();
    }
}

}  // namespace

// Differs from text only when v itself is a string, which is quoted here and bare there.
std::string repr(const Value& v) { return repr_at(v, 0); }

std::string text(const Value& v) { return text_at(v, 0); }

// A plain value has depth 0, an empty or flat list 1, and [[1], 2] has 2. The walk stops as soon
// as the limit is passed, so a result of max_depth + 1 means "too deep" and not the exact depth.
std::size_t depth(const Value& v) {
    if (!v.is_structured()) return 0;
    // One open list or record per level, so the walk's own memory stays within max_depth.
    struct Level {
        Value::const_iterator next, end;
    };
    std::vector<Level> open{{v.cbegin(), v.cend()}};
    std::size_t deepest = 1;
    while (!open.empty() && deepest <= max_depth) {
        Level& level = open.back();
        if (level.next == level.end) {
            open.pop_back();
            continue;
        }
        // Advanced before the push below, which may move the vector's storage and leave level
        // dangling. Coming back to this level then resumes at the next sibling. item refers into
        // v, so the push does not disturb it.
        const Value& item = *level.next++;
        if (!item.is_structured()) continue;
        open.push_back({item.cbegin(), item.cend()});
        // The number of open levels is the depth of the item just entered.
        deepest = std::max(deepest, open.size());
    }
    return deepest;
}

// levels is what the value's place adds around it: with 2, the value itself may be at most
// max_depth - 2 deep. levels is compared first because the unsigned subtraction would wrap if it
// were larger than max_depth. where only adds wording to the error.
void check_depth(const Value& v, std::size_t levels, std::string_view where) {
    if (levels <= max_depth && depth(v) <= max_depth - levels) return;
    std::string message = "a value nested more than " + std::to_string(max_depth) + " deep cannot be kept";
    if (!where.empty()) message += " under " + quote(std::string(where));
    if (levels) message += " (its path adds " + std::to_string(levels) + (levels == 1 ? " level)" : " levels)");
    throw ValueError(message);
}

void check_path_depth(const Value& v, std::string_view path) {
    // Each slash counts as one level, so "a/b" adds 1 and a path without a slash adds none.
    check_depth(v, static_cast<std::size_t>(std::count(path.begin(), path.end(), '/')), path);
}

// The type names used in error messages. Signed and unsigned storage both read as "int", since the
// difference is only how the number is held.
std::string kind_name(const Value& v) {
    switch (v.type()) {
    case Value::value_t::null: return "NoneType";
    case Value::value_t::boolean: return "bool";
    case Value::value_t::number_integer:
    case Value::value_t::number_unsigned: return "int";
    case Value::value_t::number_float: return "float";
    case Value::value_t::string: return "str";
    case Value::value_t::array: return "list";
    case Value::value_t::object: return "dict";
    default: return "object";
    }
}

bool is_number(const Value& v) { return v.is_number(); }

// Booleans count as 1 and 0; a string is refused even when it spells a number. Whole numbers
// beyond 2^53 may be rounded, which is why callers with two whole operands compute on as_int
// instead.
double as_double(const Value& v) {
    if (v.is_boolean()) return v.get<bool>() ? 1.0 : 0.0;
    if (v.is_number()) return v.get<double>();
    throw TypeError("expected a number, got " + kind_name(v) + " " + repr(v));
}

namespace {
bool is_whole(const Value& v) { return v.is_number_integer() || v.is_boolean(); }
// For values that pass is_whole; a fraction would lose its part after the point.
std::int64_t as_int(const Value& v) {
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    return v.get<std::int64_t>();
}
// False, 0, 0.0 and -0.0 all count as zero. A divisor that is not a number gets the TypeError from
// as_double.
void check_divisor(const Value& b) {
    if (as_double(b) == 0.0) throw ZeroDivisionError("division by zero");
}
}  // namespace

// The result is a fraction even for whole operands: 4 / 2 gives 2.0. The dividend is converted
// first, so its type error comes before a division by zero.
Value true_divide(const Value& a, const Value& b) {
    const double x = as_double(a);
    check_divisor(b);
    return x / as_double(b);
}

Value floor_divide(const Value& a, const Value& b) {
    // Needed for whole operands too: it rejects a dividend that is not a number before the divisor
    // is looked at.
    const double x = as_double(a);
    check_divisor(b);
    if (is_whole(a) && is_whole(b)) {
        const std::int64_t n = as_int(a), d = as_int(b);
        // The one quotient that does not fit: a trap on x86, a wrapped value on ARM.
        if (n == std::numeric_limits<std::int64_t>::min() && d == -1)
            throw ValueError("integer division result too large: " + text(a) + " // " + text(b));
        std::int64_t q = n / d;
        // C++ rounds the quotient towards zero, so it steps down when there is a remainder and the
        // signs differ: -7 // 2 gives -3 with remainder -1, then -4. -6 // 2 has no remainder and
        // stays -3.
        if ((n % d != 0) && ((n < 0) != (d < 0))) --q;
        return q;
    }
    // With a fraction on either side the result stays a fraction: 7.5 // 2 gives 3.0.
    return std::floor(x / as_double(b));
}

Value add(const Value& a, const Value& b) {
    // Converting both first refuses anything but numbers and booleans, so two strings are an error
    // and are not joined.
    const double x = as_double(a), y = as_double(b);
    if (is_whole(a) && is_whole(b)) {
        std::int64_t sum;
        // Reports overflow without performing a signed addition that would be undefined. True +
        // True gives the whole number 2.
        if (__builtin_add_overflow(as_int(a), as_int(b), &sum))
            throw ValueError("integer addition result too large: " + text(a) + " + " + text(b));
        return sum;
    }
    return x + y;
}

// Returns a reference to one of the three arguments, so they must outlive its use. The upper limit
// applies first and the lower one last, so lo wins if the limits cross: 5 between 8 and 3 gives 8.
// On a tie v itself is returned and keeps its type.
const Value& bounded(const Value& v, const Value& lo, const Value& hi) {
    const Value& capped = compare(hi, v) < 0 ? hi : v;
    return compare(lo, capped) > 0 ? lo : capped;
}

// Rounds towards zero: 2.7 gives 2, -2.7 gives -2, and True gives 1.
std::int64_t truncate(const Value& v) {
    if (is_whole(v)) return as_int(v);
    const double d = std::trunc(as_double(v));
    // Converting NaN, an infinity or a fraction beyond 64 bits is undefined and gives a
    // different whole number on each processor (the board's differs from a PC's).
    if (std::isnan(d)) throw ValueError("cannot convert float NaN to integer");
    // The upper end is excluded because 2^63 is a double but one more than the largest 64-bit
    // integer; -2^63 fits. The infinities fail here as well.
    if (!(d >= -0x1p63 && d < 0x1p63))
        throw ValueError("cannot convert float " + text(v) + " to a 64-bit integer");
    return static_cast<std::int64_t>(d);
}

// The result is a view into the caller's text and must not outlive it. Text of blanks alone gives
// an empty view.
std::string_view strip(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Lowercase digits without a prefix. width is a minimum that counts the sign, and zeros go between
// sign and digits: 255 at width 4 gives "00ff", -10 gives "-00a".
std::string hex(std::int64_t n, std::size_t width) {
    // Negated as unsigned because the smallest 64-bit integer has no positive counterpart.
    std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    std::string digits;
    // The body runs at least once, so 0 gives "0" and not an empty text.
    do {
        digits.insert(digits.begin(), "0123456789abcdef"[magnitude % 16]);
        magnitude /= 16;
    } while (magnitude);
    const std::size_t sign = n < 0 ? 1 : 0;
    if (digits.size() + sign < width) digits.insert(0, width - digits.size() - sign, '0');
    return n < 0 ? "-" + digits : digits;
}

// Returns -1, 0 or 1. Booleans compare as numbers, so True equals 1, and strings compare character
// by character without regard to language. NaN is neither below nor above a number and gives 0, so
// this order is not fit for sorting values that may hold NaN.
int compare(const Value& a, const Value& b) {
    const bool an = a.is_number() || a.is_boolean();
    const bool bn = b.is_number() || b.is_boolean();
    if (an && bn) {
        // Compared as integers to stay exact: as doubles, 2^53 and 2^53 + 1 would be equal.
        if (is_whole(a) && is_whole(b)) {
            const auto x = as_int(a), y = as_int(b);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const double x = as_double(a), y = as_double(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.is_string() && b.is_string()) {
        const int c = a.get_ref<const std::string&>().compare(b.get_ref<const std::string&>());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    throw TypeError("cannot compare " + kind_name(a) + " with " + kind_name(b));
}

// Only a list can be unpacked; a string of two characters or a record of two entries is a
// TypeError. The pair holds copies.
std::pair<Value, Value> unpack_pair(const Value& v) {
    if (!v.is_array()) throw TypeError("cannot unpack non-sequence " + kind_name(v));
    if (v.size() < 2)
        throw WrongNumberOfValuesError("not enough values to unpack (expected 2, got " +
                                       std::to_string(v.size()) + ")");
    if (v.size() > 2)
        throw WrongNumberOfValuesError("too many values to unpack (expected 2, got " +
                                       std::to_string(v.size()) + ")");
    return {v[0], v[1]};
}

// Like unpack_pair, but the error names the argument: three values given for "size" read "size
// must be a pair of numbers, got 3 values".
std::pair<Value, Value> unpack_point(const Value& v, std::string_view argument) {
    // What was given, kept short: a list or record may be large or deeply nested.
    const auto refuse = [&]() {
        const std::string given = v.is_array() ? std::to_string(v.size()) + (v.size() == 1 ? " value" : " values")
                                  : v.is_object() ? std::string("a record")
                                                  : repr(v);
        return std::string(argument) + " must be a pair of numbers, got " + given;
    };
    if (!v.is_array()) throw TypeError(refuse());
    if (v.size() != 2) throw WrongNumberOfValuesError(refuse());
    return {v[0], v[1]};
}

// The reference points into v and holds only while v is unchanged. There is no counting from the
// end, as the index is unsigned.
const Value& at_index(const Value& v, std::size_t i) {
    if (!v.is_array()) throw TypeError(kind_name(v) + " " + repr(v) + " is not subscriptable");
    if (i >= v.size()) throw MissingIndexError("index " + std::to_string(i) + " out of range for " + repr(v));
    return v[i];
}

// Empty parts are kept, so n slashes give n + 1 parts: "a//b" gives "a", "" and "b", and an empty
// name gives one empty part.
std::vector<std::string> split_path(std::string_view name) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const auto slash = name.find('/', start);
        if (slash == std::string_view::npos) {
            parts.emplace_back(name.substr(start));
            return parts;
        }
        parts.emplace_back(name.substr(start, slash - start));
        start = slash + 1;
    }
}

// Takes exactly one slash: "a/b" gives "a" and "b". An empty part on either side is accepted.
std::pair<std::string, std::string> split_record_path(std::string_view name) {
    auto parts = split_path(name);
    if (parts.size() != 2)
        throw WrongNumberOfValuesError("too many values to unpack (expected 2, got " +
                                       std::to_string(parts.size()) + ") in property path \"" +
                                       std::string(name) + "\"");
    return {std::move(parts[0]), std::move(parts[1])};
}

namespace {
// One body for both find overloads: V is const Value or Value, and the pointer returned is const
// to match.
template <class V>
V* find_in(V& record, const std::string& key) {
    if (!record.is_object())
        throw TypeError(kind_name(record) + " " + repr(record) + " holds no entries (looking for " +
                        quote(key) + ")");
    auto it = record.find(key);
    // Null means the key is absent; a key stored with a null value gives a pointer to that value.
    return it == record.end() ? nullptr : &*it;
}
}  // namespace

const Value* find(const Value& record, const std::string& key) { return find_in(record, key); }
Value* find(Value& record, const std::string& key) { return find_in(record, key); }

// For keys that must exist. Looking one up never adds it, in the mutable overload either.
const Value& at(const Value& record, const std::string& key) {
    if (const Value* v = find(record, key)) return *v;
    throw MissingKeyError(quote(key));
}
Value& at(Value& record, const std::string& key) {
    if (Value* v = find(record, key)) return *v;
    throw MissingKeyError(quote(key));
}

}  // namespace tavlo::value
