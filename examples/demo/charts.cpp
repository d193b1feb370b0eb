// Charts: a line and a pie read from JSON options texts, each titled through its
// properties. A title shows at the canvas's next drawing; display_chart would also plot the
// data a second time over the first, so only the canvas is drawn again.
#include "showcase.h"

#include "tavlo/AppChart.h"
#include "tavlo/AppLabel.h"
#include "tavlo/AppLayout.h"

namespace showcase {

void add_charts(tavlo::Screen& screen, Keep& keep) {
    using tavlo::Value;
    auto& heading = keep.make<tavlo::AppLabel>(screen, "charts-heading", "rgba(244, 246, 250, 1)", 564, 488, 440, 30);
    heading.display_text("Charts", Value::array({0, 0}), "Helvetica", 20, "rgba(32, 56, 100, 1)", true, false, "nw",
                         "Left");

    auto& area = keep.make<tavlo::AppLayout>(screen, "charts", 440, 270, 564, 522);
    area.set_property("back_color", "#f4f6fa");

    auto& line = keep.make<tavlo::AppChart>(area, "temperature", "", 216, 270, "chart", 0, 0,
                                            R"({"type": "line", "data": [14, 15.5, 17, 21, 19, 22.5, 24, 23],
                                                "xAxisLabel": "Hour", "yAxisLabel": "Degrees",
                                                "showXAxisLabel": True, "showYAxisLabel": True})",
                                            1);
    line.set_property("title", "Temperature");
    line.canvas->draw();

    auto& pie = keep.make<tavlo::AppChart>(area, "energy", "", 216, 270, "chart", 224, 0,
                                           R"({"type": "pie",
                                               "data": [{"value": 45}, {"value": 30}, {"value": 15}, {"value": 10}],
                                               "xAxisLabel": "", "yAxisLabel": "",
                                               "showXAxisLabel": False, "showYAxisLabel": False})",
                                           1);
    pie.set_property("title", "Energy use");
    pie.canvas->draw();
}

}  // namespace showcase
