/*
 * Exercises date parsing and formatting, then the MonthCalendar widget, in a running Tk
 * interpreter. The calendar is driven from both sides: through its C++ setters, and through Tk by
 * invoking its buttons or generating pointer events on its canvas. Results are likewise read
 * twice, from the object's getters and from what the widgets report, so that stored state and
 * display cannot drift apart unnoticed. Refused or failing calls are followed by checks that the
 * earlier state still stands.
 */
#include "support/tk_fixture.h"

#include "tavlo/calendar/month_calendar.h"
#include "tavlo/errors.h"

#include <array>

using tavlo::Value;
using namespace tavlo::calendar;

TEST(Dates, ExistingDaysParseAndFormatBack) {
    // The round trip covers both ends of the range, years 1 and 9999, and the leap days of 2024
    // and 2000. For year 1 the text matches only if the year is padded back to four digits.
    for (const char* text : {"2024-02-29", "2000-02-29", "0001-01-01", "9999-12-31", "2023-12-31", "2023-04-30"})
        EXPECT_EQ(format_date(parse_date(text)), text);
    EXPECT_EQ(parse_date("2024-03-07"), (Date{2024, 3, 7}));
}

TEST(Dates, MalformedAndImpossibleDaysAreValueErrors) {
    // Some entries fail on the calendar (1900 is no leap year, April has 30 days), others on the
    // form alone. "+024-01-01" has the right length and would pass a number parser that accepts
    // signs. The last two are not strings at all and must give the same ValueError.
    const std::vector<Value> bad = {"2023-02-29", "1900-02-29", "2024-04-31", "2024-13-01", "2024-00-10",
                                    "2024-01-00", "0000-01-01", "2024-1-01",  "2024/01/01", "24-01-01",
                                    "2024-01-01 ", "+024-01-01", "",          20240101,     nullptr};
    for (const auto& text : bad) EXPECT_THROW(parse_date(text), tavlo::ValueError) << text.dump();
}

TEST(Dates, MonthLengthsFollowTheLeapYearRules) {
    EXPECT_EQ(days_in_month(2024, 2), 29);
    EXPECT_EQ(days_in_month(2023, 2), 28);
    // 1900 divides by 100 but not by 400, so February keeps 28 days; 2000 divides by 400 and gets
    // 29.
    EXPECT_EQ(days_in_month(1900, 2), 28);
    EXPECT_EQ(days_in_month(2000, 2), 29);
    EXPECT_EQ(days_in_month(2023, 9), 30);
    EXPECT_EQ(days_in_month(2023, 12), 31);
}

class CalendarTest : public tavlo::testing::ScreenTest {
protected:
    std::string text(const std::string& path) { return ask(path, "cget", "-text"); }
    std::string cget(const std::string& path, const char* option) { return ask(path, "cget", option); }
};

TEST_F(CalendarTest, ANewCalendarSelectsTodayAndShowsItsMonth) {
    MonthCalendar cal(*screen);
    EXPECT_EQ(cal.get_date(), format_date(today()));
    EXPECT_EQ(cal.shown_year(), today().year);
    EXPECT_EQ(cal.shown_month(), today().month);
    EXPECT_EQ(cget(cal.day_button(today().day), "-relief"), "sunken");
    EXPECT_EQ(ask("winfo", "class", cal.path()), "MonthCalendar");
}

TEST_F(CalendarTest, SetDateSelectsTheDayAndShowsItsMonthOnTheRightWeekday) {
    MonthCalendar cal(*screen);
    cal.set_date("2024-02-29");
    EXPECT_EQ(cal.get_date(), "2024-02-29");
    EXPECT_EQ(text(cal.title_label()), "February 2024");
    // 1 February 2024 was a Thursday: the fourth cell of the first week.
    EXPECT_EQ(cal.day_button(1), cal.path() + ".day3");
    EXPECT_EQ(text(cal.path() + ".day3"), "1");
    // Cells ahead of the first of the month stay in place, blank and disabled.
    EXPECT_EQ(text(cal.path() + ".day2"), "");
    EXPECT_EQ(cget(cal.path() + ".day2", "-state"), "disabled");
    EXPECT_EQ(text(cal.day_button(29)), "29");
    EXPECT_EQ(cget(cal.day_button(29), "-relief"), "sunken");
    EXPECT_EQ(cget(cal.day_button(28), "-relief"), "flat");
    // 1 January 2024 was a Monday, 1 September 2024 a Sunday.
    cal.set_date("2024-01-15");
    // Cells count from 0 on Monday. A month starting on Monday therefore uses .day0, and one
    // starting on Sunday still begins in the first week, in .day6.
    EXPECT_EQ(cal.day_button(1), cal.path() + ".day0");
    cal.set_date("2024-09-01");
    EXPECT_EQ(cal.day_button(1), cal.path() + ".day6");
}

TEST_F(CalendarTest, ARefusedDateKeepsTheSelectionAndTheMonthOnShow) {
    MonthCalendar cal(*screen);
    cal.set_date("2024-02-29");
    // The first text has the right form but names no existing day; the second is no date at all.
    // Both must be refused before anything changes.
    EXPECT_THROW(cal.set_date("2023-02-29"), tavlo::ValueError);
    EXPECT_THROW(cal.set_date("tomorrow"), tavlo::ValueError);
    EXPECT_EQ(cal.get_date(), "2024-02-29");
    EXPECT_EQ(text(cal.title_label()), "February 2024");
}

TEST_F(CalendarTest, ADateWhoseRedrawFailsIsNotKept) {
    MonthCalendar cal(*screen);
    cal.set_date("2024-02-29");
    // The date set next is valid, so it passes parsing and fails only when the calendar tries to
    // draw into the destroyed window. The selection and the month on show must then both go back
    // to February 2024.
    ask("destroy", cal.path());
    EXPECT_THROW(cal.set_date("2023-07-14"), tavlo::ToolkitError);
    EXPECT_EQ(cal.get_date(), "2024-02-29");
    EXPECT_EQ(cal.shown_year(), 2024);
    EXPECT_EQ(cal.shown_month(), 2);
}

TEST_F(CalendarTest, ClickingADaySelectsItInDayModeOnly) {
    MonthCalendar cal(*screen);
    cal.set_date("2024-05-10");
    ask(cal.day_button(20), "invoke");
    EXPECT_EQ(cal.get_date(), "2024-05-20");
    EXPECT_EQ(cget(cal.day_button(20), "-relief"), "sunken");
    EXPECT_EQ(cget(cal.day_button(10), "-relief"), "flat");

    // Mode "none" ignores the click but leaves the day on show and set_date working.
    cal.set_selectmode("none");
    ask(cal.day_button(21), "invoke");
    EXPECT_EQ(cal.get_date(), "2024-05-20");
    cal.set_date("2024-05-22");  // setting still works without selection by click
    EXPECT_EQ(cal.get_date(), "2024-05-22");
}

TEST_F(CalendarTest, APressAndReleaseOnOneDaySelectsItAsAButtonWould) {
    MonthCalendar cal(*screen, "Helvetica 11");
    ask("place", cal.path(), "-x", 0, "-y", 0);
    cal.set_date("2024-05-10");
    // Pending layout and drawing are finished here, before item positions are read from the
    // canvas.
    screen->update();
    const std::string canvas = cal.days_canvas();
    // The centre of the cell showing `text`, from what the canvas draws.
    const auto centre = [&](const std::string& text) {
        for (const auto& item : tk().call(canvas, "find", "all").elements(tk().interp()))
            if (ask(canvas, "type", item.str()) == "text" && ask(canvas, "itemcget", item.str(), "-text") == text) {
                // A bbox lists left, top, right, bottom: 40 60 54 76 would give the centre (47,
                // 68).
                const auto box = tk().call(canvas, "bbox", item.str()).elements(tk().interp());
                return std::pair<long long, long long>{(box[0].to_int(tk().interp()) + box[2].to_int(tk().interp())) / 2,
                                                       (box[1].to_int(tk().interp()) + box[3].to_int(tk().interp())) / 2};
            }
        // ADD_FAILURE records the failure and carries on, so the lambda still has to return a
        // point. A fatal assertion cannot be used in a function that returns a value.
        ADD_FAILURE() << "no text " << text;
        return std::pair<long long, long long>{0, 0};
    };
    const auto press = [&](std::pair<long long, long long> at) {
        ask("event", "generate", canvas, "<ButtonPress-1>", "-x", at.first, "-y", at.second);
    };
    const auto release = [&](std::pair<long long, long long> at) {
        ask("event", "generate", canvas, "<ButtonRelease-1>", "-x", at.first, "-y", at.second);
        // Anything the click has queued is carried out before the caller checks the result.
        screen->update();
    };
    press(centre("20"));
    release(centre("20"));
    EXPECT_EQ(cal.get_date(), "2024-05-20");
    EXPECT_EQ(cget(cal.day_button(20), "-relief"), "sunken");
    EXPECT_EQ(cget(cal.day_button(10), "-relief"), "flat");

    press(centre("21"));  // released on another day: no click
    release(centre("22"));
    EXPECT_EQ(cal.get_date(), "2024-05-20");
    press(centre("Mo"));  // the weekday row is no day
    release(centre("Mo"));
    EXPECT_EQ(cal.get_date(), "2024-05-20");
    cal.set_selectmode("none");
    press(centre("23"));
    release(centre("23"));
    EXPECT_EQ(cal.get_date(), "2024-05-20");
    // Tk reports an error raised in an event binding in the background, not to the code that
    // generated the event, so it would otherwise go unseen.
    EXPECT_TRUE(background_errors.empty());
}

TEST_F(CalendarTest, FiveWindowsWhoseDayCellsAreSizedAsDayButtonsUnderTheHeader) {
    MonthCalendar cal(*screen, "Helvetica 11");
    ask("place", cal.path(), "-x", 0, "-y", 0);
    cal.set_date("2024-05-10");  // 1 May 2024 was a Wednesday
    screen->update();
    // The title, the two header buttons and the days canvas are the four children, and the
    // calendar itself is the fifth window. Days are drawn, not windows, though paths such as .day3
    // still answer cget and invoke.
    EXPECT_EQ(tk().call("winfo", "children", cal.path()).elements(tk().interp()).size(), 4u);
    EXPECT_EQ(ask("winfo", "children", cal.days_canvas()), "");

    // The face a day shows under the pointer, as an active button does, ring included:
    // left, top, right, bottom.
    const std::string canvas = cal.days_canvas();
    Tcl_Interp* interp = tk().interp();
    const auto cell = [&](const std::string& text) {
        for (const auto& item : tk().call(canvas, "find", "all").elements(interp))
            if (ask(canvas, "type", item.str()) == "text" && ask(canvas, "itemcget", item.str(), "-text") == text) {
                const auto box = tk().call(canvas, "bbox", item.str()).elements(interp);
                const long long x = (box[0].to_int(interp) + box[2].to_int(interp)) / 2;
                const long long y = (box[1].to_int(interp) + box[3].to_int(interp)) / 2;
                // The pointer is moved over the day first, because the rectangle measured below is
                // the face shown under the pointer.
                ask("event", "generate", canvas, "<Motion>", "-x", x, "-y", y);
                for (const auto& under : tk().call(canvas, "find", "overlapping", x, y, x, y).elements(interp))
                    if (ask(canvas, "type", under.str()) == "rectangle") {
                        const auto face = tk().call(canvas, "coords", under.str()).elements(interp);
                        // The rectangle is grown by one pixel on each side to take in the ring:
                        // coordinates 21 41 39 59 give a cell from 20 40 to 40 60.
                        return std::array<double, 4>{face[0].to_double(interp) - 1, face[1].to_double(interp) - 1,
                                                     face[2].to_double(interp) + 1, face[3].to_double(interp) + 1};
                    }
            }
        ADD_FAILURE() << "no cell for " << text;
        return std::array<double, 4>{};
    };
    // What one of the day buttons the calendar draws in place of would ask for.
    ask("button", ".sample", "-width", 2, "-padx", 1, "-pady", 1, "-font", "Helvetica 11", "-text", "14");
    // The requested size is known without .sample being placed on the screen.
    const double day_width = std::stod(ask("winfo", "reqwidth", ".sample"));
    const double day_height = std::stod(ask("winfo", "reqheight", ".sample"));
    // With the 1st on a Wednesday, the 7th and 14th are Tuesdays and the 13th a Monday, so the two
    // cells measured are neighbours in one row.
    const auto tuesday = cell("14");
    EXPECT_EQ(tuesday[2] - tuesday[0], day_width);
    EXPECT_EQ(tuesday[3] - tuesday[1], day_height);
    // The previous-month button is wider than a day: the Monday column widens with it.
    const auto monday = cell("13");
    EXPECT_EQ(monday[2] - monday[0], std::stod(ask("winfo", "reqwidth", cal.previous_button())));
    // Adjoining cells share an edge, with neither gap nor overlap, and start at the same height.
    EXPECT_EQ(monday[2], tuesday[0]);
    EXPECT_EQ(monday[1], tuesday[1]);
    // The active face is drawn in Tk's active background while the pointer is over a day.
    const auto active_face = [&] {
        std::string state = "none";
        for (const auto& item : tk().call(canvas, "find", "all").elements(interp))
            if (ask(canvas, "type", item.str()) == "rectangle" && ask(canvas, "itemcget", item.str(), "-fill") == "#ececec")
                state = ask(canvas, "itemcget", item.str(), "-state");
        return state;
    };
    // The last call of cell left the pointer over the 13th, so the face is showing. After <Leave>
    // the item still exists but is hidden; "none" would mean that no such rectangle was found.
    EXPECT_EQ(active_face(), "normal");
    ask("event", "generate", canvas, "<Leave>");
    EXPECT_EQ(active_face(), "hidden");
}

TEST_F(CalendarTest, TheHeaderButtonsTurnMonthsAcrossYearsAndKeepTheSelection) {
    MonthCalendar cal(*screen);
    cal.set_date("2023-12-31");
    ask(cal.next_button(), "invoke");
    EXPECT_EQ(text(cal.title_label()), "January 2024");
    EXPECT_EQ(cal.get_date(), "2023-12-31");
    // January has a 31st too, so comparing day numbers alone would wrongly mark it as selected.
    EXPECT_EQ(cget(cal.day_button(31), "-relief"), "flat");  // the selected day is in another month
    ask(cal.previous_button(), "invoke");
    // Two steps back from January 2024 pass December and cross the year again, to November 2023.
    ask(cal.previous_button(), "invoke");
    EXPECT_EQ(text(cal.title_label()), "November 2023");
    // A click selects a day of the month on show.
    ask(cal.day_button(3), "invoke");
    EXPECT_EQ(cal.get_date(), "2023-11-03");
}

TEST_F(CalendarTest, FontAndForegroundReachEveryText) {
    MonthCalendar cal(*screen, "Helvetica 15 bold", "day", "#112233");
    // One widget of each kind: title, day, header button and weekday name.
    for (const auto& part : {cal.title_label(), cal.day_button(1), cal.previous_button(), cal.path() + ".wd0"}) {
        EXPECT_EQ(cget(part, "-font"), "Helvetica 15 bold") << part;
        EXPECT_EQ(cget(part, "-foreground"), "#112233") << part;
    }
    cal.set_font("Courier 9");
    cal.set_foreground("red");
    EXPECT_EQ(cget(cal.day_button(5), "-font"), "Courier 9");
    EXPECT_EQ(cget(cal.title_label(), "-foreground"), "red");
    EXPECT_EQ(cal.font(), Value("Courier 9"));
}

TEST_F(CalendarTest, RefusedOptionsChangeNothing) {
    MonthCalendar cal(*screen, "Helvetica 12");
    // Tk itself rejects the font and the colour, hence ToolkitError; a bad select mode gives
    // ValueError.
    EXPECT_THROW(cal.set_font("Helvetica big"), tavlo::ToolkitError);
    EXPECT_THROW(cal.set_foreground("no-such-colour"), tavlo::ToolkitError);
    EXPECT_THROW(cal.set_selectmode("browse"), tavlo::ValueError);
    EXPECT_THROW(cal.set_selectmode(1), tavlo::ValueError);
    EXPECT_EQ(cal.font(), Value("Helvetica 12"));
    // The font a day shows is checked besides the stored one, since either could change without
    // the other.
    EXPECT_EQ(cget(cal.day_button(1), "-font"), "Helvetica 12");
    // No foreground was given at construction, so the option must still be empty, not hold the
    // refused colour.
    EXPECT_FALSE(cal.foreground().has_value());
    EXPECT_EQ(cal.selectmode(), Value("day"));
}

TEST_F(CalendarTest, ARefusedConstructionLeavesNoWindow) {
    const auto children = [&] { return ask("winfo", "children", "."); };
    const std::string before = children();
    EXPECT_THROW(MonthCalendar(*screen, "Helvetica 10.5"), tavlo::ToolkitError);
    EXPECT_THROW(MonthCalendar(*screen, std::nullopt, "browse"), tavlo::ValueError);
    EXPECT_THROW(MonthCalendar(*screen, std::nullopt, "day", "bogus"), tavlo::ToolkitError);
    // C++ does not run the destructor of an object whose constructor throws, so windows made
    // before the refusal must be removed during construction itself.
    EXPECT_EQ(children(), before);
}

TEST_F(CalendarTest, TheWindowGoesWithTheObjectAndSurvivesItsParentGoingFirst) {
    std::string path;
    {
        MonthCalendar cal(*screen);
        path = cal.path();
    }
    EXPECT_EQ(ask("winfo", "exists", path), "0");

    ask("frame", ".holder");
    {
        MonthCalendar cal(tavlo::tk::Window(screen->session_ptr(), ".holder"));
        // Destroying the holder takes the calendar's window with it, so the destructor then runs
        // with no window left and must cope without raising an error.
        ask("destroy", ".holder");
    }
    EXPECT_TRUE(background_errors.empty());
}
