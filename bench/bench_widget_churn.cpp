// Pages made and dropped over and over, as a kiosk that builds its page anew does: the
// process's resident size after a warm-up and after many more rounds, per page. Run under
// a display: bench_widget_churn [rounds] (10000 by default; the warm-up is a tenth).
#include "tavlo/AppButton.h"
#include "tavlo/AppCheckBox.h"
#include "tavlo/AppLabel.h"
#include "tavlo/AppListBox.h"
#include "tavlo/AppNumericUpDown.h"
#include "tavlo/AppPanel.h"
#include "tavlo/AppProgressBar.h"
#include "tavlo/AppRadioButton.h"
#include "tavlo/AppScreen.h"
#include "tavlo/AppTextBox.h"
#include "tavlo/AppToggle.h"
#include "tavlo/AppTrackBar.h"

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

namespace {

using tavlo::Value;

// Takes the second field of statm, the resident pages; the first is read only to get past it. If
// the file cannot be read, the result is 0.
long resident_kb() {
    malloc_trim(0);  // what the allocator keeps free is not growth
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    // Pages to kB: with 4096-byte pages the factor is 4, so 500 pages give 2000.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// What one page holds; dropped in one go, the panel first, as an application drops a page.
using Page = std::vector<std::shared_ptr<void>>;

// The label and track bar are built inside the panel, so it has to exist first. It must also stay
// the first entry of the returned page, because settings_page takes it from there.
Page panel_page(tavlo::Screen& screen) {
    auto panel = std::make_shared<tavlo::AppPanel>(screen, "p", "rgba(30, 30, 30, 1)", 300, 200, "plain", 0, 0, "", 1);
    auto label = std::make_shared<tavlo::AppLabel>(*panel, "l", "rgba(255, 255, 0, 1)", 10, 10, 200, 30);
    label->display_text("Volume", Value::array({5, 5}), "Helvetica", 12, "#000000", false, false);
    auto track = std::make_shared<tavlo::AppTrackBar>(*panel, "t", "rgba(200, 200, 200, 1)", "rgba(0, 0, 255, 1)",
                                                      "Arial", 200, 30, "slider", 10, 50, 0, 100, 10, 1);
    track->draw_track_and_thumb("#000000", "#ff0000");
    // Converting to shared_ptr<void> keeps each widget's own deleter, so dropping the page still
    // runs the right destructors. The local pointers end here, leaving the page as the owner.
    return {panel, label, track};
}

Page settings_page(tavlo::Screen& screen) {
    Page page = panel_page(screen);
    // The cast from void is unchecked and holds only while panel_page puts an AppPanel first. The
    // reference outlives the temporary pointer because the page still owns the panel.
    auto& panel = *std::static_pointer_cast<tavlo::AppPanel>(page.front());
    auto button = std::make_shared<tavlo::AppButton>(panel, "ok", "rgba(0, 120, 215, 1)", "rgba(255, 255, 255, 1)", 1,
                                                     "rgba(10, 20, 30, 1)", 4, 4, 4, 4, true, "", "", "", "Helvetica",
                                                     "Center", false, 80, 30, "push", 10, 90, "OK", 1, false);
    auto check = std::make_shared<tavlo::AppCheckBox>(panel, "c", "#ffffff", 100, 90, 120, 30, "state", true);
    check->display_checkbox("Wi-Fi", Value::array({0, 0}), "Helvetica", 12, "#202020", false, false, "w");
    // The toggle gets a frame of its own inside the panel, so this frame is made before it and
    // kept in the page beside it.
    auto toggle_frame =
        std::make_shared<tavlo::AppPanel>(panel, "tf", "rgba(30, 30, 30, 1)", 70, 40, "plain", 220, 90, "", 1);
    auto toggle = std::make_shared<tavlo::AppToggle>(*toggle_frame, "s", "rgba(255, 0, 0, 1)", "rgba(0, 0, 255, 1)",
                                                     "Arial", false, "#00ff00", "#808080", "rgba(1, 2, 3, 1)", 60, 30,
                                                     "switch", 0, 0, 2);
    auto text = std::make_shared<tavlo::AppTextBox>(panel, "name", "rgba(255, 255, 0, 1)", "rgba(0, 0, 0, 1)", 1,
                                                    "rgba(1, 2, 3, 1)", 2, 2, 2, 2, true, "Arial", false, 150, 24,
                                                    "text", nullptr, 10, 130, false, "kiosk", 3);
    text->display_textbox("kiosk", Value::array({0, 0}), "Helvetica", 12, "#000000", false, false);
    auto progress = std::make_shared<tavlo::AppProgressBar>(panel, 7, "rgba(255, 0, 0, 1)", "rgba(0, 255, 0, 1)",
                                                            "Arial", 0, 40, 100, 150, 12, "bar", 170, 130, 10, 1);
    auto list = std::make_shared<tavlo::AppListBox>(panel, "lb", 100, 60, 10, 160, "#ffffff", "#102030",
                                                    Value::array({"one", "two", "three"}), "list", 1);
    auto spin = std::make_shared<tavlo::AppNumericUpDown>(panel, "n", "#ffffff", "#102030", 120, 160, 80, 24);
    spin->display_spinner(0, 10, 1, "middleright", "right", 0, ".");
    tavlo::tk::Variable group(screen.session_ptr(), "");
    auto radio = std::make_shared<tavlo::AppRadioButton>(panel, "S", "rgba(255, 255, 255, 1)", "rgba(0, 0, 0, 1)",
                                                         "Helvetica 12", 80, 24, "radio", 210, 160, true, group,
                                                         "Small", 1, "Left");
    radio->display_radiobutton();
    // Appended after the three entries of panel_page, so the panel remains first and a settings
    // page holds twelve widgets in all.
    page.insert(page.end(), {button, check, toggle_frame, toggle, text, progress, list, spin, radio});
    return page;
}

// Runs unmeasured warm-up rounds, then compares resident size and time over the measured ones.
// What the first rounds allocate once and keep is thus left out of the growth per round.
void churn(tavlo::Screen& screen, const char* name, const std::function<Page(tavlo::Screen&)>& make, int rounds) {
    // One full life of a page. The first update gets the widgets drawn, so their drawing cost
    // counts too; the second handles what dropping them left pending, so it does not pile up into
    // the next round or the memory reading.
    const auto round = [&] {
        Page page = make(screen);
        screen.update();
        page.clear();
        screen.update();
    };
    // Integer division: 10000 rounds warm up with 1000, and fewer than 10 rounds have no warm-up.
    for (int i = 0; i < rounds / 10; ++i) round();
    // Memory is read before the clock starts and again after it stops, so trimming the heap is not
    // counted in the time.
    const long before = resident_kb();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) round();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long after = resident_kb();
    // Growth can be negative, hence the forced sign. 100 kB over 10000 rounds is 102400 / 10000,
    // printed as +10 bytes a round.
    std::printf("%-10s %6d rounds: RSS %+6ld kB (%+.0f bytes a round), %.2f ms a round\n", name, rounds,
                after - before, (after - before) * 1024.0 / rounds, seconds * 1000 / rounds);
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 10000;
    tavlo::Screen screen("churn", "Churn", 800, 480, "rgba(240, 240, 240, 1)");
    churn(screen, "panel", panel_page, rounds);
    // The larger page gets a quarter of the rounds: 2500 by default, after 250 of warm-up. It runs
    // in the same process and window, but its baseline is taken after its own warm-up, so growth
    // from the panel run is not charged to it.
    churn(screen, "settings", settings_page, rounds / 4);
}
