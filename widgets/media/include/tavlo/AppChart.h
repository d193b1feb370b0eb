// A line, bar, pie, scatter or histogram chart read from a JSON options text, drawn into a
// Tk canvas of width x height pixels that stands in the container given.
//
//     tavlo::AppChart sales(screen, "sales", "", 440, 300, "chart", 10, 10,
//                           R"({"type": "bar", "data": [3, 5], "xAxisLabel": "Month",
//                               "yAxisLabel": "Units", "showXAxisLabel": True,
//                               "showYAxisLabel": False})", 1);
//     sales.set_property("title", "Units sold");
//     sales.display_chart();  // shows the title; plots the data again over the first plot
//
// The options text has the six keys above. Every "True" in it becomes "true" and every
// "False" "false" before it is read, inside quoted texts too. The data: numbers for "line",
// "bar" and "histogram" (10 bins), records with "value" for "pie" (wedges labelled with
// their share, "25.0%"), records with "x" and "y" for "scatter"; any other type draws empty
// axes. The axis labels and their switches are kept, not drawn; `back_color` is not applied.
//
// Properties are nested paths. "title" goes to the figure, "value" to `value`, "data" and
// "labels" to the "datasets" and "labels" entries of the "data" record, the six dataset
// options ("backgroundColor", "borderColor", "borderWidth", "hoverBackgroundColor",
// "hoverBorderColor", "hoverBorderWidth") to that record's "datasets" record, "xAxis" and
// "yAxis" to the map; each reads back by its name. Paths are only stored; a path whose
// walk meets a missing entry or something that is no record is a MissingKeyError and
// stores nothing. Every other name is recorded and refused. Nothing here redraws or feeds
// the drawing.
//
// New data: display_chart() plots over what the subplot holds, so give the chart a fresh
// subplot first, then the new data (and, if it changes, the type) in `chart_options`:
//
//     *sales.ax = tavlo::chart::Axes();                  // empty, its colours from the first
//     sales.chart_options.data = tavlo::Value::array({4, 6, 2});
//     sales.display_chart();                             // drawn as if made with these data
//
// `ax` keeps pointing at the figure's subplot, and the figure keeps its title.
#pragma once

#include "tavlo/chart/canvas.h"
#include "tavlo/chart/figure.h"
#include "tavlo/properties/nested.h"
#include "tavlo/tk/session.h"
#include "tavlo/value.h"
#include "tavlo/value_holder.h"

#include <memory>
#include <string>

namespace tavlo {

// The six chart options as the JSON reader gave them.
class ChartOptions {
public:
    ChartOptions(Value type, Value data, Value xAxisLabel, Value yAxisLabel, Value showXAxisLabel,
                 Value showYAxisLabel);
    Value type, data, xAxisLabel, yAxisLabel, showXAxisLabel, showYAxisLabel;
};

class AppChart : public NestedPropertyMap {
public:
    // The options text must be JSON nested at most value::max_depth deep (256, the record
    // itself counted, as for any value), holding the six keys (the first
    // missing one is a MissingKeyError); width and height finite numbers of at least one
    // pixel (ValueError). On any of these errors nothing is placed. `rowCol` (column, row)
    // grids the chart instead of placing it. Data the chart type cannot take fail in
    // display_chart, which leaves the placed canvas undrawn.
    AppChart(const tk::Window& frame, const Value& id, const Value& back_color, const Value& width,
             const Value& height, const Value& type, const Value& pos_x, const Value& pos_y,
             const Value& chart_options, const Value& zIndex, const Value& rowCol = nullptr);
    AppChart(const AppChart&) = delete;
    AppChart& operator=(const AppChart&) = delete;

    // Plots chart_options.data as chart_options.type says over what the axes show, then
    // draws the canvas (unless it was destroyed). The data are checked first: values that
    // are not numbers, negative pie values, a pie total of zero or values too large to draw
    // (beyond about 1.3e303) are a ValueError, a record without its entry a
    // MissingKeyError, and nothing is plotted.
    void display_chart();
    // Destroys the canvas if it is still one of the children of `frame`.
    void destroy();
    // Restacks the canvas among the children of `frame` by this chart's zIndex. The canvas
    // keeps no number of its own for other widgets' restacking.
    void set_zindex();

    // As the nested engine's, but a record slot given no sub-property writes the entry its
    // name reads ("xAxis" the map's "xAxis", "data" the "datasets" entry), never the record.
    void process_set_property(const std::string& property_name, const Value& value,
                              const Value& sub_property = nullptr);

    const std::string& path() const { return canvas->path(); }  // the canvas

    tk::Window frame;
    Value id, back_color, width, height, type, pos_x, pos_y;
    ChartOptions chart_options{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    Value zIndex, rowCol;
    std::unique_ptr<chart::Figure> fig;  // width/100 x height/100 inches at 100 dpi
    chart::Axes* ax = nullptr;           // its one subplot
    std::unique_ptr<chart::Canvas> canvas;
    ValueHolder value;  // what the "value" property sets and reads

private:
    void set_up_properties();
};

}  // namespace tavlo
