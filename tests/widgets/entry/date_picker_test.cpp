/*
 * Builds date pickers on a live Tk screen and compares three views of each: what Tk reports for
 * its windows, what the picker's fields and calendar hold, and what its property calls return.
 * Tests start from a set of default arguments, change the one of interest and construct through a
 * helper that also catches the constructor's output, which is replaced at each construction.
 * Properties take two routes: a fixed set of names writes fields and acts on the widgets, while
 * other names go to a map and are then refused. On both routes the value is recorded before it can
 * be refused, so several tests expect a refused value to read back.
 */
#include "support/tk_fixture.h"

#include "tavlo/AppDateTimePicker.h"
#include "tavlo/errors.h"

#include <memory>

using tavlo::AppDateTimePicker;
using tavlo::Value;
using tavlo::calendar::format_date;
using tavlo::calendar::today;

namespace {

// One default for each constructor argument. The members are Value, so a test can also pass null,
// a number or an array where text is usual.
struct PickerArgs {
    Value id = "d1", back_color = "#ffffff", fore_color = "#202020", text_font = "Helvetica 11", width = 240,
          type = "date", pos_x = 30, pos_y = 50, datevalue = "day", zIndex = 2, rowCol = nullptr;
};

}  // namespace

class DatePickerTest : public tavlo::testing::ScreenTest {
protected:
    // What the constructor printed goes to `printed`.
    std::unique_ptr<AppDateTimePicker> picker(const PickerArgs& a = {}) {
        ::testing::internal::CaptureStdout();
        // The capture has to end on both paths, since googletest allows one stdout capture at a
        // time. The exception goes on to the test, with printed already holding whatever came out
        // before it.
        try {
            auto p = std::make_unique<AppDateTimePicker>(*screen, a.id, a.back_color, a.fore_color, a.text_font,
                                                         a.width, a.type, a.pos_x, a.pos_y, a.datevalue, a.zIndex,
                                                         a.rowCol);
            printed = ::testing::internal::GetCapturedStdout();
            return p;
        } catch (...) {
            printed = ::testing::internal::GetCapturedStdout();
            throw;
        }
    }
    std::string cget(const std::string& path, const char* option) { return ask(path, "cget", option); }
    std::string printed;
};

TEST_F(DatePickerTest, ConstructionPlacesTheFrameWithoutSizeAndPrintsTodayOnce) {
    auto p = picker();
    EXPECT_EQ(printed, format_date(today()) + "\n");
    EXPECT_EQ(p->get_date(), Value(format_date(today())));
    EXPECT_EQ(info("place", p->frame.path(), "-x"), "30");
    EXPECT_EQ(info("place", p->frame.path(), "-y"), "50");
    // place is given no size, so the frame takes the size it asks for. Its calendar is gridded
    // inside and sets that size, which is why the height below equals the calendar's requested
    // height.
    EXPECT_EQ(info("place", p->frame.path(), "-width"), "");
    EXPECT_EQ(info("place", p->frame.path(), "-height"), "");
    EXPECT_EQ(cget(p->frame.path(), "-bg"), "#ffffff");
    EXPECT_EQ(cget(p->frame.path(), "-width"), "240");
    EXPECT_EQ(ask("winfo", "children", p->frame.path()), p->calendar->path());
    // The calendar stands in cell (0, 0) and gives the frame its size.
    EXPECT_EQ(info("grid", p->calendar->path(), "-column"), "0");
    EXPECT_EQ(info("grid", p->calendar->path(), "-row"), "0");
    // The sizes are worked out in the event loop; before this the frame would still report its
    // unmapped size.
    tk().update();
    EXPECT_EQ(ask("winfo", "height", p->frame.path()), ask("winfo", "reqheight", p->calendar->path()));
    EXPECT_GT(std::stoi(ask("winfo", "height", p->frame.path())), 100);
    EXPECT_EQ(p->calendar->font(), Value("Helvetica 11"));
    EXPECT_EQ(p->calendar->selectmode(), Value("day"));
    EXPECT_FALSE(p->calendar->foreground().has_value());  // the foreground is recorded only
    EXPECT_EQ(p->get_property("id"), Value("d1"));
}

// rowCol is column first, then row, and it applies to the calendar inside the frame. The frame
// itself is placed at its position with or without it.
TEST_F(DatePickerTest, AGridCellPutsTheCalendarInTheFramesGridWhileTheFrameKeepsItsPlace) {
    PickerArgs a;
    a.rowCol = Value::array({2, 5});
    auto p = picker(a);
    EXPECT_EQ(info("grid", p->calendar->path(), "-column"), "2");
    EXPECT_EQ(info("grid", p->calendar->path(), "-row"), "5");
    EXPECT_EQ(info("place", p->frame.path(), "-x"), "30");
    tk().update();
    // Empty grid columns and rows take no room, so cell (2, 5) still lies in the frame's top left
    // corner.
    EXPECT_EQ(ask("winfo", "x", p->calendar->path()), "0");
    EXPECT_EQ(ask("winfo", "y", p->calendar->path()), "0");

    // One number gives a column without a row. The constructor throws before it prints the date.
    a.rowCol = Value::array({1});
    EXPECT_THROW(picker(a), tavlo::MissingIndexError);
    EXPECT_EQ(printed, "");
}

// Empty text, null, false and 0 all turn into "day" at construction, and the replaced value is
// what the field and the calendar both hold.
TEST_F(DatePickerTest, AFalseSelectionModeStandsForDay) {
    for (const Value& none : {Value(""), Value(nullptr), Value(false), Value(0)}) {
        PickerArgs a;
        a.datevalue = none;
        auto p = picker(a);
        EXPECT_EQ(p->get_property("datevalue"), Value("day")) << none.dump();
        EXPECT_EQ(p->calendar->selectmode(), Value("day"));
    }
}

// Tk takes whole numbers as font sizes, so 10.5 is refused. The constructor then builds the
// calendar again without a font, prints no error and keeps the refused font in its field.
TEST_F(DatePickerTest, ARefusedFontIsDroppedSilentlyAndStillRecorded) {
    PickerArgs a;
    a.text_font = "Helvetica 10.5";
    ::testing::internal::CaptureStderr();
    auto p = picker(a);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(p->calendar->font().has_value());
    EXPECT_EQ(p->get_property("text_font"), Value("Helvetica 10.5"));
    EXPECT_EQ(printed, format_date(today()) + "\n");
    // One child shows that the calendar from the first attempt was removed before the second was
    // made.
    EXPECT_EQ(ask("winfo", "children", p->frame.path()), p->calendar->path());  // no half-made calendar
}

// The second attempt leaves out the font but uses the same mode, so it fails too and the error
// reaches the caller. The date isn't printed.
TEST_F(DatePickerTest, ARefusedSelectionModeFailsBothAttemptsAndLeavesTheFramePlaced) {
    PickerArgs a;
    a.datevalue = "browse";
    EXPECT_THROW(picker(a), tavlo::ValueError);
    EXPECT_EQ(printed, "");
    // The constructor threw, so there is no picker to ask. The frame is found as the root window's
    // child: it is still placed, but empty.
    const std::string frame = ask("winfo", "children", ".");
    ASSERT_FALSE(frame.empty());
    EXPECT_EQ(manager(frame), "place");
    EXPECT_EQ(ask("winfo", "children", frame), "");
}

// February 29 exists in 2024 and not in 2023, so the second date has the right form and is still
// refused; the third has the wrong form. After both, the earlier selection stands.
TEST_F(DatePickerTest, DatesAreSetPrintedAndRefusedWithoutLosingTheSelection) {
    auto p = picker();
    p->set_date("2024-02-29");
    ::testing::internal::CaptureStdout();
    p->print_date();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "2024-02-29\n");
    EXPECT_THROW(p->set_date("2023-02-29"), tavlo::ValueError);
    EXPECT_THROW(p->set_date("29/02/2024"), tavlo::ValueError);
    EXPECT_EQ(p->get_date(), Value("2024-02-29"));
    EXPECT_EQ(p->calendar->shown_month(), 2);
}

TEST_F(DatePickerTest, FixedNamesWriteTheirFieldsAndActNeverTouchingTheMap) {
    auto p = picker();
    const std::string f = p->frame.path();
    struct Case {
        const char* name;
        Value value;
        std::function<void()> check;
    };
    // The rows run in this order on one picker and build on each other: pos_x expects the y of 50
    // from construction, and pos_y expects the x of 40 set just before it. "type" and "zIndex"
    // have nothing to check here beyond reading back.
    const std::vector<Case> cases = {
        {"value", Value::array({1, "a"}), [&] { EXPECT_EQ(p->value.get(), Value::array({1, "a"})); }},
        {"datevalue", "none", [&] { EXPECT_EQ(p->calendar->selectmode(), Value("none")); }},
        {"pos_x", 40, [&] {
             EXPECT_EQ(info("place", f, "-x"), "40");
             EXPECT_EQ(info("place", f, "-y"), "50");
         }},
        {"pos_y", 70, [&] {
             EXPECT_EQ(info("place", f, "-x"), "40");
             EXPECT_EQ(info("place", f, "-y"), "70");
         }},
        {"back_color", "#abcdef", [&] { EXPECT_EQ(cget(f, "-bg"), "#abcdef"); }},
        {"fore_color", "#123456", [&] { EXPECT_EQ(cget(p->calendar->title_label(), "-foreground"), "#123456"); }},
        {"text_font", "Courier 9", [&] { EXPECT_EQ(cget(p->calendar->day_button(1), "-font"), "Courier 9"); }},
        {"width", 300, [&] { EXPECT_EQ(cget(f, "-width"), "300"); }},
        {"type", "other", [] {}},
        {"zIndex", 7, [] {}},
    };
    for (const auto& c : cases) {
        p->set_property(c.name, c.value);
        EXPECT_EQ(p->get_property(c.name), c.value) << c.name;
        c.check();
    }
    // Ten sets later the map still holds nothing but the id, so the fixed names live in fields
    // alone.
    EXPECT_EQ(p->properties, Value::object({{"id", "d1"}}));
    EXPECT_EQ(p->pos_x, Value(40));
    EXPECT_EQ(p->datevalue, Value("none"));
}

// The field takes the value before the widget sees it. After a refusal get_property gives the
// refused font, while the calendar still has the old one.
TEST_F(DatePickerTest, ARefusedFixedValueStaysRecorded) {
    auto p = picker();
    EXPECT_THROW(p->set_property("text_font", "Helvetica big"), tavlo::ToolkitError);
    EXPECT_EQ(p->get_property("text_font"), Value("Helvetica big"));
    EXPECT_EQ(p->calendar->font(), Value("Helvetica 11"));
    EXPECT_THROW(p->set_property("datevalue", ""), tavlo::ValueError);  // no "day" for it here
    EXPECT_EQ(p->get_property("datevalue"), Value(""));
    EXPECT_THROW(p->set_property("back_color", "not-a-colour"), tavlo::ToolkitError);
    EXPECT_EQ(p->back_color, Value("not-a-colour"));
}

// Setting a position always goes through place, which takes the frame over from pack. A caller
// that packs or grids the picker loses that layout at the next pos_x or pos_y.
TEST_F(DatePickerTest, PositionPlacesTheFrameAgainAfterPackOrGrid) {
    auto p = picker();
    p->pack({{"side", "left"}, {"padx", 3}});
    EXPECT_EQ(manager(p->frame.path()), "pack");
    EXPECT_EQ(info("pack", p->frame.path(), "-side"), "left");
    EXPECT_EQ(info("pack", p->frame.path(), "-padx"), "3");
    p->set_property("pos_x", 40);
    EXPECT_EQ(manager(p->frame.path()), "place");
    EXPECT_EQ(info("place", p->frame.path(), "-x"), "40");

    p->grid({{"row", 1}, {"column", 2}});
    EXPECT_EQ(info("grid", p->frame.path(), "-column"), "2");
    p->place({{"x", 5}, {"y", 6}, {"width", 100}});
    EXPECT_EQ(info("place", p->frame.path(), "-width"), "100");
    EXPECT_THROW(p->place({{"bogus", 1}}), tavlo::ToolkitError);
}

// The number is recorded but not compared: even 0 puts the frame on top.
TEST_F(DatePickerTest, ZIndexRaisesTheFrameOverEverySiblingWhateverTheNumber) {
    auto p = picker();
    ask("frame", ".later");
    const auto children = [&] { return tk().call("winfo", "children", ".").elements(tk().interp()); };
    // Tk lists the topmost child last. This makes sure that the newer frame really covers the
    // picker before the raise is tested.
    ASSERT_EQ(children().back().str(), ".later");
    p->set_property("zIndex", 0);
    EXPECT_EQ(children().back().str(), p->frame.path());
    EXPECT_EQ(p->get_property("zIndex"), Value(0));
}

// "backColor" is not the fixed name "back_color". It goes to the map, is refused there, and the
// frame's colour doesn't change.
TEST_F(DatePickerTest, OtherNamesAreRecordedAndRefused) {
    auto p = picker();
    try {
        p->set_property("backColor", "#ff0000");
        FAIL() << "backColor was accepted";
    } catch (const tavlo::PropertyRefusedError& e) {
        EXPECT_STREQ(e.what(), "Property backColor is not supported");
    }
    EXPECT_EQ(p->get_property("backColor"), Value("#ff0000"));
    EXPECT_EQ(cget(p->frame.path(), "-bg"), "#ffffff");

    // Setting the id brings no error and has no effect, unlike the names that are refused.
    p->set_property("id", "other");
    EXPECT_EQ(p->get_property("id"), Value("d1"));
    EXPECT_THROW(p->get_property("never"), tavlo::MissingKeyError);
}

// The same path fails in two ways. Without a textFont record it can't be walked and the map stays
// as it was. Once the refused set has left an empty record behind, the walk succeeds, 20 is
// stored, and the refusal comes after that.
TEST_F(DatePickerTest, PathsWalkTheMapThenAreRefused) {
    auto p = picker();
    EXPECT_THROW(p->set_property("textFont/size", 20), tavlo::MissingKeyError);
    EXPECT_EQ(p->properties, Value::object({{"id", "d1"}}));

    EXPECT_THROW(p->set_property("textFont", Value::object()), tavlo::PropertyRefusedError);
    try {
        p->set_property("textFont/size", 20);
        FAIL() << "the path was accepted";
    } catch (const tavlo::PropertyRefusedError& e) {
        EXPECT_STREQ(e.what(), "Sub-property size is not supported for property textFont");
    }
    EXPECT_EQ(p->get_property("textFont/size"), Value(20));
}
