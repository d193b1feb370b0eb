/*
 * Pins down the rules for values that may be null, truth, number, text, list or record: how they
 * are judged, written, measured, calculated with and looked up. No window or interpreter is
 * involved. Many tests walk a table of inputs and expected results and print the input on failure.
 * Refusals are checked by exception type, since callers can tell a wrong kind from a wrong amount,
 * length or key that way. The depth limit v::max_depth runs through several tests, which try the
 * last value accepted and the first one refused.
 */
#include "tavlo/errors.h"
#include "tavlo/value.h"
#include "support/deep_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

using tavlo::Value;
namespace v = tavlo::value;
using tavlo::testing::nested;

// Text is judged by whether it is empty, not by what it says, so "0" and " " are true. Lists and
// records go by size alone: a list holding only 0 is true.
TEST(Truth, FollowsTheSystemRules) {
    const std::vector<std::pair<Value, bool>> cases = {
        {nullptr, false}, {false, false}, {0, false}, {0.0, false}, {"", false},
        {Value::array(), false}, {Value::object(), false},
        {true, true}, {1, true}, {-3, true}, {0.5, true}, {"0", true}, {" ", true},
        {Value::array({0}), true}, {Value{{"a", nullptr}}, true},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(v::truthy(value), expected) << value.dump();
}

// A whole float keeps its ".0", so it stays distinct from an integer. Exponents begin at 1e16 on
// the large side, while 1e15 is written out; on the small side 0.0001 is still plain and 1.5e-5 is
// not. Text is quoted inside a list or record but bare on its own.
TEST(TextForm, WritesNumbersTruthAndAbsentAsTheApplicationExpects) {
    const std::vector<std::pair<Value, std::string>> cases = {
        {1024, "1024"}, {-7, "-7"}, {50.5, "50.5"}, {30.0, "30.0"}, {1024.0, "1024.0"},
        {0.1, "0.1"}, {1e16, "1e+16"}, {1e15, "1000000000000000.0"}, {1.5e-5, "1.5e-05"},
        {0.0001, "0.0001"}, {-2.5, "-2.5"}, {1.0 / 3, "0.3333333333333333"},
        {true, "True"}, {false, "False"}, {nullptr, "None"}, {"plain", "plain"},
        {Value::array({1, "a"}), "[1, 'a']"}, {Value{{"k", 1}}, "{'k': 1}"},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(v::text(value), expected) << value.dump();
}

TEST(TextForm, ADeeplyNestedValueIsRefusedInsteadOfOverflowingTheStack) {
    EXPECT_EQ(v::text(nested(3)), "[[[]]]");
    for (bool records : {false, true}) {
        EXPECT_NO_THROW(v::text(nested(v::max_depth, records)));
        EXPECT_THROW(v::text(nested(v::max_depth + 1, records)), tavlo::ValueError);
        EXPECT_THROW(v::repr(nested(10000, records)), tavlo::ValueError);
    }
}

TEST(Depth, CountsTheListsAndRecordsAroundTheDeepestValue) {
    Value wide = Value::array();
    // A hundred thousand siblings check that breadth adds nothing: the outer list and one empty
    // list inside make depth 2.
    for (int i = 0; i < 100000; ++i) wide.push_back(Value::array());
    // The deepest way in passes three containers, either the lists around 3 or the list, record
    // and empty record, so the depth is 3.
    Value mixed = Value::array({1, Value::array({2, Value::array({3})}), Value{{"a", Value::object()}}});
    const std::vector<std::pair<Value, std::size_t>> cases = {
        {nullptr, 0}, {1, 0}, {"[[[]]]", 0}, {Value::array(), 1}, {Value::object(), 1},
        {Value::array({1, 2}), 1}, {nested(2, true), 2}, {mixed, 3}, {wide, 2},
        {nested(v::max_depth), v::max_depth},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(v::depth(value), expected) << v::text(value).substr(0, 40);
    // Far deeper values are counted only until they pass the limit, without recursion.
    for (bool records : {false, true}) EXPECT_EQ(v::depth(nested(100000, records)), v::max_depth + 1);
}

// The second argument is the number of levels already above the value, and the sum is what counts:
// max_depth - 2 with 2 above just fits, max_depth - 1 with 2 above is one too many.
TEST(Depth, AValueIsKeptUpToTheLimitCountingTheLevelsAboveIt) {
    for (bool records : {false, true}) {
        EXPECT_NO_THROW(v::check_depth(nested(v::max_depth, records)));
        EXPECT_THROW(v::check_depth(nested(v::max_depth + 1, records)), tavlo::ValueError);
        EXPECT_NO_THROW(v::check_depth(nested(v::max_depth - 2, records), 2));
        EXPECT_THROW(v::check_depth(nested(v::max_depth - 1, records), 2), tavlo::ValueError);
        EXPECT_THROW(v::check_depth(nested(100000, records)), tavlo::ValueError);
    }
    // A single value takes no level of its own, but the levels above it can be too many.
    EXPECT_NO_THROW(v::check_depth(1, v::max_depth));
    EXPECT_THROW(v::check_depth(1, v::max_depth + 1), tavlo::ValueError);
}

TEST(Depth, EachSlashOfAPathIsOneLevel) {
    EXPECT_NO_THROW(v::check_path_depth(nested(v::max_depth), "plain"));
    EXPECT_NO_THROW(v::check_path_depth(nested(v::max_depth - 2), "a/b/c"));
    EXPECT_THROW(v::check_path_depth(nested(v::max_depth - 1), "a/b/c"), tavlo::ValueError);
    // An empty part still counts: "a//" has two slashes and so adds two levels, like "a/b/c".
    EXPECT_NO_THROW(v::check_path_depth(nested(v::max_depth - 2), "a//"));
    std::string grown = "a";
    // Builds max_depth parts joined by max_depth - 1 slashes. With the one level of the empty
    // record that reaches the limit exactly, so one more "/a" must fail; the message then counts
    // 256 slashes, which is max_depth.
    for (std::size_t i = 1; i < v::max_depth; ++i) grown += "/a";
    EXPECT_NO_THROW(v::check_path_depth(Value::object(), grown));
    try {
        v::check_path_depth(Value::object(), grown + "/a");
        ADD_FAILURE() << "a path one level too deep was taken";
    } catch (const tavlo::ValueError& e) {
        EXPECT_NE(std::string(e.what()).find("(its path adds 256 levels)"), std::string::npos) << e.what();
    }
}

TEST(Depth, AConstructorsValuesAreCheckedEachOnItsOwn) {
    const Value ok = nested(v::max_depth);
    // Comparing addresses shows that the first argument itself comes back, not a copy, so a call
    // can wrap it in place. Two values at the full limit pass because their depths are not added
    // up.
    EXPECT_EQ(&v::check_depths(ok, 1, "x", ok), &ok);
    EXPECT_THROW(v::check_depths(ok, 1, nested(v::max_depth + 1)), tavlo::ValueError);
}

// True division gives a float even for 8 / 2. Floor division rounds down, so -7 by 2 is -4 where
// C++ would give -3, and it stays an integer unless an operand is a float.
TEST(Division, TrueAndFloorDivisionKeepTheirKinds) {
    EXPECT_EQ(v::true_divide(7, 2), Value(3.5));
    EXPECT_TRUE(v::true_divide(8, 2).is_number_float());
    EXPECT_EQ(v::floor_divide(7, 2), Value(3));
    EXPECT_EQ(v::floor_divide(-7, 2), Value(-4));
    EXPECT_TRUE(v::floor_divide(-7, 2).is_number_integer());
    EXPECT_EQ(v::floor_divide(7.0, 2), Value(3.0));
    EXPECT_TRUE(v::floor_divide(7.0, 2).is_number_float());
    EXPECT_THROW(v::true_divide(1, 0), tavlo::ZeroDivisionError);
    EXPECT_THROW(v::floor_divide(1, 0.0), tavlo::ZeroDivisionError);
    EXPECT_THROW(v::true_divide("1", 2), tavlo::TypeError);
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(v::floor_divide(min, 1), Value(min));
    EXPECT_EQ(v::floor_divide(min, 2), Value(min / 2));
    // The quotient would be 2 to the 63rd, one more than the largest 64-bit integer, and dividing
    // so in C++ is undefined. It has to be caught before the division.
    EXPECT_THROW(v::floor_divide(min, -1), tavlo::ValueError);
}

TEST(Addition, KeepsWholeNumbersWholeAndRefusesTheRest) {
    EXPECT_EQ(v::add(110, 10), Value(120));
    EXPECT_TRUE(v::add(110, 10).is_number_integer());
    EXPECT_EQ(v::add(95.5, 10), Value(105.5));
    EXPECT_TRUE(v::add(90.0, 10).is_number_float());
    EXPECT_EQ(v::add(0, -10), Value(-10));
    EXPECT_THROW(v::add("1", 2), tavlo::TypeError);
    EXPECT_THROW(v::add(1, nullptr), tavlo::TypeError);
    // The sum does not fit 64 bits; it must be refused rather than wrap round or turn into a
    // float.
    EXPECT_THROW(v::add(std::numeric_limits<std::int64_t>::max(), 1), tavlo::ValueError);
}

TEST(Bounds, UpperBoundFirstSoTheLowerWinsWhenTheyCross) {
    EXPECT_EQ(v::bounded(130, 0, 100), Value(100));
    EXPECT_EQ(v::bounded(-5, 0, 100), Value(0));
    EXPECT_EQ(v::bounded(50.5, 0, 100), Value(50.5));
    // With the bounds crossed, the upper one first takes 50 down to 20, then the lower one lifts
    // it to 80. The other order would end at 20.
    EXPECT_EQ(v::bounded(50, 80, 20), Value(80));
    EXPECT_EQ(v::bounded(10, 80, 20), Value(80));
    EXPECT_THROW(v::bounded("50", 0, 100), tavlo::TypeError);
}

TEST(Truncation, GoesTowardZero) {
    EXPECT_EQ(v::truncate(3.75), 3);
    EXPECT_EQ(v::truncate(-1.5), -1);
    EXPECT_EQ(v::truncate(-0.25), 0);
    EXPECT_EQ(v::truncate(12), 12);
    EXPECT_EQ(v::truncate(true), 1);
    // Minus 2 to the 63rd is the smallest 64-bit integer and exact as a double, so it is still
    // accepted.
    EXPECT_EQ(v::truncate(-0x1p63), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(v::truncate(9.2e18), 9200000000000000000);
}

TEST(Truncation, RefusesWhatNoWholeNumberHolds) {
    // 0x1p63 is one past the largest 64-bit integer. That integer itself rounds up to 0x1p63 as a
    // double, so a check for "greater than the maximum" would let this value through to an
    // undefined conversion.
    for (double d : {std::nan(""), HUGE_VAL, -HUGE_VAL, 0x1p63, 1e30, -1e30})
        EXPECT_THROW(v::truncate(d), tavlo::ValueError) << d;
}

// The width is a minimum that never cuts digits: 300 at width 2 is "12c". The minus sign uses up
// one place, so -5 is "-5" at width 2 and "-05" at width 3. The smallest integer has no positive
// counterpart in 64 signed bits, so its digits can't be had by plain negation.
TEST(HexText, ZeroFillsToTheWidthWithTheSignCountingTowardIt) {
    const std::tuple<std::int64_t, std::size_t, const char*> cases[] = {
        {0, 2, "00"},    {10, 2, "0a"},  {255, 2, "ff"}, {300, 2, "12c"}, {-5, 2, "-5"},
        {-5, 3, "-05"},  {-26, 2, "-1a"}, {7, 0, "7"},   {std::numeric_limits<std::int64_t>::min(), 2, "-8000000000000000"},
    };
    for (const auto& [n, width, out] : cases) EXPECT_EQ(v::hex(n, width), out) << n << " " << width;
}

TEST(Strip, TakesBlanksOffBothEndsOnly) {
    EXPECT_EQ(v::strip(" \t 12 \n\r\f\v"), "12");
    EXPECT_EQ(v::strip(" a b "), "a b");
    EXPECT_EQ(v::strip("   "), "");
}

// Only the sign of the result matters. Integers, floats and truth values compare as numbers, so
// true equals 1, but a text that looks like a number is still a text.
TEST(Comparison, NumbersWithNumbersTextsWithTextsElseTypeError) {
    EXPECT_LT(v::compare(1, 2.5), 0);
    EXPECT_EQ(v::compare(2, 2.0), 0);
    EXPECT_GT(v::compare("b", "a"), 0);
    EXPECT_EQ(v::compare(true, 1), 0);
    EXPECT_THROW(v::compare(1, nullptr), tavlo::TypeError);
    EXPECT_THROW(v::compare("1", 1), tavlo::TypeError);
}

TEST(Pairs, UnpackExactlyTwoAndIndexSafely) {
    auto [a, b] = v::unpack_pair(Value::array({1, "x"}));
    EXPECT_EQ(a, Value(1));
    EXPECT_EQ(b, Value("x"));
    // A list of the wrong length and a value that is no list at all raise different errors, so a
    // caller can tell them apart.
    EXPECT_THROW(v::unpack_pair(Value::array({1, 2, 3})), tavlo::WrongNumberOfValuesError);
    EXPECT_THROW(v::unpack_pair(Value::array({1})), tavlo::WrongNumberOfValuesError);
    EXPECT_THROW(v::unpack_pair(5), tavlo::TypeError);
    EXPECT_EQ(v::at_index(Value::array({4, 5}), 1), Value(5));
    EXPECT_THROW(v::at_index(Value::array({4}), 1), tavlo::MissingIndexError);
}

// A point the application passed: the message names the argument and says what it takes.
TEST(Pairs, APointThatIsNoPairNamesItsArgumentAndWhatWasGiven) {
    auto [x, y] = v::unpack_point(Value::array({3, 4.5}), "coords");
    EXPECT_EQ(x, Value(3));
    EXPECT_EQ(y, Value(4.5));
    struct Case {
        Value given;
        bool sequence;  // a list of another length, rather than no list at all
        const char* message;
    };
    const Case cases[] = {
        {5, false, "coords must be a pair of numbers, got 5"},
        {"12", false, "coords must be a pair of numbers, got '12'"},
        {nullptr, false, "coords must be a pair of numbers, got None"},
        {Value::object(), false, "coords must be a pair of numbers, got a record"},
        {Value::array(), true, "coords must be a pair of numbers, got 0 values"},
        {Value::array({1}), true, "coords must be a pair of numbers, got 1 value"},
        {Value::array({1, 2, 3}), true, "coords must be a pair of numbers, got 3 values"},
    };
    for (const auto& c : cases) {
        try {
            v::unpack_point(c.given, "coords");
            ADD_FAILURE() << c.message;
        } catch (const tavlo::WrongNumberOfValuesError& e) {
            // Each handler checks the flag as well as the message, so the right words under the
            // wrong exception type still fail.
            EXPECT_TRUE(c.sequence) << c.message;
            EXPECT_STREQ(e.what(), c.message);
        } catch (const tavlo::TypeError& e) {
            EXPECT_FALSE(c.sequence) << c.message;
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // A huge or deeply nested list is counted, never written out.
    Value deep = Value::array();
    // A thousand levels is far past max_depth, so writing the value out would raise a ValueError.
    // The expected error can only come from counting the three entries.
    for (int i = 0; i < 1000; ++i) deep = Value::array({deep});
    EXPECT_THROW(v::unpack_point(Value::array({deep, deep, deep}), "coords"), tavlo::WrongNumberOfValuesError);
}

// There is one part more than there are slashes, so "/" gives two empty parts and a trailing slash
// leaves an empty last one.
TEST(Paths, SplitAtEverySlashKeepingEmptyParts) {
    using P = std::vector<std::string>;
    EXPECT_EQ(v::split_path("title"), P{"title"});
    // The extra parentheses keep the macro from taking the comma between the braces as the start
    // of another argument.
    EXPECT_EQ(v::split_path("image/imageAlign"), (P{"image", "imageAlign"}));
    EXPECT_EQ(v::split_path("a//b"), (P{"a", "", "b"}));
    EXPECT_EQ(v::split_path("textFont/"), (P{"textFont", ""}));
    EXPECT_EQ(v::split_path("/"), (P{"", ""}));
}

TEST(Records, LookUpsNeverInsert) {
    Value record = {{"size", 12}};
    EXPECT_EQ(v::at(record, "size"), Value(12));
    // A missing key is a null pointer from find but an exception from at. The size checked below
    // shows that neither added the key.
    EXPECT_EQ(v::find(record, "bold"), nullptr);
    EXPECT_THROW(v::at(record, "bold"), tavlo::MissingKeyError);
    EXPECT_EQ(record.size(), 1u);
    const Value single = 5;
    EXPECT_THROW(v::find(single, "x"), tavlo::TypeError);
    // A null value is not treated as an empty record: the look-up is refused, and the value must
    // still be null afterwards rather than turned into a record.
    Value absent;
    EXPECT_THROW(v::at(absent, "x"), tavlo::TypeError);
    EXPECT_TRUE(absent.is_null());
}
