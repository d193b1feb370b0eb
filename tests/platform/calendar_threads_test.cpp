// A calendar let go of on a worker frees no Tcl object there, whether its session has
// already ended or ends at the same moment on the Tk thread.
#include "support/tcl_frees.h"
#include "support/tk_fixture.h"

#include "tavlo/calendar/month_calendar.h"

#include <barrier>
#include <memory>
#include <thread>

using tavlo::calendar::MonthCalendar;
using CalendarThreads = tavlo::testing::ScreenTest;

namespace {
// Runs ready events until none is left. TCL_DONT_WAIT makes the call return 0 instead of blocking,
// which ends the loop.
void serve_events() {
    while (Tcl_DoOneEvent(TCL_ALL_EVENTS | TCL_DONT_WAIT)) {
    }
}
}  // namespace

TEST_F(CalendarThreads, DroppedOnAWorkerAfterTheSessionEndedFreesNoTclObjectThere) {
    for (const char* font : {"Helvetica 12 bold", "TkDefaultFont"}) {
        // The reset below leaves the screen null, so the second font needs a new one.
        if (!screen) screen = std::make_unique<tavlo::Screen>("main", "Test", 400, 300, "rgba(240, 240, 240, 1)");
        tavlo::testing::watch_tcl_frees();
        auto cal = std::make_unique<MonthCalendar>(*screen, tavlo::Value(font));
        cal->set_date("2024-02-29");
        cal->day_button(3);  // the cells' commands
        screen->update();
        screen.reset();
        // The calendar moves into the closure, so its last owner lets go on the worker; join()
        // completes that before the count is read.
        std::thread([held = std::move(cal)]() mutable { held.reset(); }).join();
        serve_events();
        EXPECT_EQ(tavlo::testing::tcl_frees_elsewhere(), 0) << font;
    }
}

TEST_F(CalendarThreads, DroppedOnAWorkerAsTheScreenGoesFreesNoTclObjectThere) {
    // Which reset comes first varies between runs, so one round would try only one interleaving.
    for (int round = 0; round < 20; ++round) {
        if (!screen) screen = std::make_unique<tavlo::Screen>("main", "Test", 400, 300, "rgba(240, 240, 240, 1)");
        tavlo::testing::watch_tcl_frees();
        auto cal = std::make_unique<MonthCalendar>(*screen, tavlo::Value("Helvetica 12"));
        cal->day_button(1);
        screen->update();
        // Neither thread passes until both arrive, so the two resets start close together.
        std::barrier together(2);
        std::thread worker([&, held = std::move(cal)]() mutable {
            together.arrive_and_wait();
            held.reset();
        });
        together.arrive_and_wait();
        screen.reset();
        // The worker holds the barrier by reference, so it must finish before the round's scope
        // ends.
        worker.join();
        serve_events();
        EXPECT_EQ(tavlo::testing::tcl_frees_elsewhere(), 0) << round;
    }
}
