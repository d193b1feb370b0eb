// A whole process: opens a window, builds a line chart and a pie chart, serves events
// until both are on screen, and exits. bench/compare-chart times it beside its Python peer.
#include "chart_options.h"

#include "tavlo/AppChart.h"
#include "tavlo/AppScreen.h"

int main() {
    tavlo::Screen screen("bench", "Charts", 1280, 800, "rgba(255, 255, 255, 1)");
    tavlo::AppChart line(screen, "line", "", bench_chart::width, bench_chart::height, "chart", 10, 10,
                         bench_chart::line_options, 1);
    tavlo::AppChart pie(screen, "pie", "", bench_chart::width, bench_chart::height, "chart", 460, 10,
                        bench_chart::pie_options, 1);
    screen.update();
    return 0;
}
