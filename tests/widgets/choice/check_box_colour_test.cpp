// The check box module's own colour conversion, which differs from the shared utilities'.
#include "tavlo/AppCheckBox.h"
#include "tavlo/errors.h"

#include <gtest/gtest.h>

using tavlo::Value;
using tavlo::app_check_box::rgba_to_rgb;

// Text that begins with rgba is split at its commas, and the first three parts become hex padded
// to two characters: 8 gives 08, 300 gives 12c and lengthens the result, and -5 already fills two
// characters with its sign. Other text is cut to its first seven characters.
TEST(CheckBoxRgbaToRgb, ConvertsWholeChannelsWithoutARangeCheck) {
    const std::pair<const char*, const char*> cases[] = {
        {"rgba(255, 128, 0, 0.5)", "#ff8000"},
        {"rgba(0,0,0,1)", "#000000"},
        {"rgba(300, 0, 0, 1)", "#12c0000"},
        {"rgba(-5, 0, 0, 1)", "#-50000"},
        {"rgba(-26, 0, 0, 1)", "#-1a0000"},
        {"rgba( +7 , 008,\t9 , 1)", "#070809"},
        {"rgba(1, 2, 3, not read)", "#010203"},
        {"rgba(1, 2, 3, 1) ", "#010203"},       // the ")" stays in the alpha
        {"rgba[1, 2, 3, 1]", "#010203"},        // only the first five and the last character go
        {"#a1b2c3d4", "#a1b2c3"},
        {"red", "red"},
        {"#123", "#123"},
        {"RGBA(1, 2, 3, 1)", "RGBA(1,"},
        {"", ""},
        {"grün-blau", "grün-bl"},               // seven characters, not seven bytes
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(rgba_to_rgb(in), Value(out)) << in;
}

TEST(CheckBoxRgbaToRgb, RefusesOtherThanFourPartsAndChannelsThatAreNoWholeNumber) {
    // A bare rgba leaves one empty part after the cut, so it fails on the count; 1.5 and 0x10 come
    // with four parts and fail as channels. The twenty-digit value is past what 64 bits hold.
    const char* cases[] = {
        "rgba(10, 20, 30)", "rgba(1, 2, 3, 4, 5)", "rgba", "rgba()", "rgba(1.5, 2, 3, 1)", "rgba(x, 2, 3, 1)",
        "rgba(- 5, 0, 0, 1)", "rgba(+-5, 0, 0, 1)", "rgba(, 2, 3, 1)", "rgba(1e2, 2, 3, 1)", "rgba(0x10, 2, 3, 1)",
        "rgba(99999999999999999999, 2, 3, 1)",
    };
    for (const char* in : cases) EXPECT_THROW(rgba_to_rgb(in), tavlo::ValueError) << in;
}

TEST(CheckBoxRgbaToRgb, AValueThatIsNoTextFailsAtOnce) {
    EXPECT_THROW(rgba_to_rgb(5), tavlo::MissingAttributeError);
    EXPECT_THROW(rgba_to_rgb(nullptr), tavlo::MissingAttributeError);
}
