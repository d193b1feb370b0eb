/*
 * Builds a chart from a JSON text of options, draws it on a canvas in the container, and gives
 * parts of the property map names of their own. The constructor copies its arguments, fills the
 * map and registers the names, then parses the options, makes figure, axes and canvas, places the
 * canvas and draws. The helpers ahead of the class check the input and turn JSON lists into plain
 * numbers, throwing before the axes receive a bad element. The plots read the parsed options,
 * while named properties read and write the map, whose records may be replaced at run time and so
 * are looked up afresh.
 */
#include "tavlo/AppChart.h"

#include "tavlo/errors.h"
#include "tavlo/tk/geometry.h"
#include "tavlo/zorder.h"

#include <cmath>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace tavlo {

namespace {

// One list serves three uses: the entries the "datasets" record starts with, the property names
// registered for them, and the names that get the deeper nesting check. A name added here takes
// part in all three.
constexpr const char* dataset_options[] = {"backgroundColor",      "borderColor",      "borderWidth",
                                           "hoverBackgroundColor", "hoverBorderColor", "hoverBorderWidth"};

std::string quote(const std::string& key) { return value::repr(Value(key)); }

// The search resumes behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty, since an empty text is found at every position.
void replace_all(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The nesting of a JSON text, counted over its brackets outside quoted texts before any value
// is built, as value::depth counts the value it reads to: at most value::max_depth, the one
// limit of every value, since copying or freeing one nested far deeper overflows the stack.
// (The reader's own callback would do it too, but rescans each list at every record that
// closes in it: a scatter of 10^5 points took seconds.)
void require_nesting_within_limit(const std::string& text) {
    std::size_t depth = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // A backslash skips the character after it, so an escaped quote does not end the
            // quoted text and brackets behind it stay uncounted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == '[' || c == '{') {
            // Tested before counting, so exactly max_depth open brackets pass and the next one
            // throws. For example, "[[1], [2]]" never goes above 2, because each inner list closes
            // before the next opens.
            if (depth >= value::max_depth)
                throw ValueError("chart options are nested deeper than " + std::to_string(value::max_depth) + " levels");
            ++depth;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A closing bracket with nothing open is ignored here, which keeps the unsigned count
            // from wrapping; the parser is left to reject such a text.
            --depth;
        }
    }
}

// Accepts "True" and "False" beside JSON's own spellings by rewriting them before the parse. A
// malformed text comes out as a ValueError carrying the parser's message.
Value read_json(const Value& options_text) {
    if (!options_text.is_string())
        throw TypeError("chart options must be a JSON text, got " + value::kind_name(options_text));
    std::string text = options_text.get<std::string>();
    replace_all(text, "True", "true");
    replace_all(text, "False", "false");
    require_nesting_within_limit(text);
    try {
        return Value::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw ValueError(e.what());
    }
}

// One of the six keys; a value that is no record holds none of them.
const Value& option(const Value& options, const std::string& key) {
    const Value* found = options.is_object() ? value::find(options, key) : nullptr;
    if (!found) throw MissingKeyError("the chart options lack the key " + quote(key));
    // The reference points into `options`, which must outlive its use.
    return *found;
}

// Refuses NaN, infinities and anything below 1: 0.5 throws, 1 passes. The finite test matters
// because NaN compares false with 1 and would slip through the range test alone.
double pixels(const Value& v, const char* name) {
    if (!value::is_number(v) || !std::isfinite(value::as_double(v)) || value::as_double(v) < 1)
        throw ValueError(std::string("chart ") + name + " must be a finite number of at least one pixel, got " +
                         value::repr(v));
    return value::as_double(v);
}

// The data as numbers, every element checked before any is used.
const Value& elements(const Value& data, const std::string& type) {
    if (!data.is_array()) throw ValueError("the data of a " + type + " chart must be a list, got " + value::repr(data));
    return data;
}

// Booleans are accepted as data beside numbers; a null or a text throws.
double number(const Value& v, const std::string& type) {
    if (!value::is_number(v) && !v.is_boolean())
        throw ValueError("the data of a " + type + " chart must be numbers, got " + value::repr(v));
    return value::as_double(v);
}

std::vector<double> numbers(const Value& data, const std::string& type) {
    std::vector<double> out;
    for (const Value& v : elements(data, type)) out.push_back(number(v, type));
    return out;
}

// Collects one entry from each record, in list order: [{"x": 1, "y": 2}, {"x": 3, "y": 4}] with
// key "x" gives 1, 3.
std::vector<double> entries(const Value& data, const std::string& key, const std::string& type) {
    std::vector<double> out;
    for (const Value& record : elements(data, type)) out.push_back(number(value::at(record, key), type));
    return out;
}

// An entry of a record of the map; a place that holds no record has no entries.
const Value& entry_of(const Value& record, const std::string& key) {
    if (!record.is_object()) throw MissingKeyError(quote(key));
    return value::at(record, key);
}

// The entry a record slot's name reads, and so the one it writes.
const char* slot_entry(const std::string& name) {
    // The one name that differs from its entry: "data" stands for the "datasets" entry inside the
    // "data" record, not for that whole record.
    if (name == "data") return "datasets";
    if (name == "labels") return "labels";
    if (name == "xAxis") return "xAxis";
    if (name == "yAxis") return "yAxis";
    for (const char* option : dataset_options)
        if (name == option) return option;
    // Null tells the caller that the name has no entry of its own and is to be handled as an
    // ordinary property.
    return nullptr;
}

// The dataset options write into the "datasets" record of the "data" record: one record
// deeper than the engine counts for an entry.
bool is_dataset_option(const std::string& name) {
    for (const char* option : dataset_options)
        if (name == option) return true;
    return false;
}

}  // namespace

ChartOptions::ChartOptions(Value type, Value data, Value xAxisLabel, Value yAxisLabel, Value showXAxisLabel,
                           Value showYAxisLabel)
    : type(std::move(type)),
      data(std::move(data)),
      xAxisLabel(std::move(xAxisLabel)),
      yAxisLabel(std::move(yAxisLabel)),
      showXAxisLabel(std::move(showXAxisLabel)),
      showYAxisLabel(std::move(showYAxisLabel)) {}

AppChart::AppChart(const tk::Window& frame, const Value& id, const Value& back_color, const Value& width,
                   const Value& height, const Value& type, const Value& pos_x, const Value& pos_y,
                   const Value& chart_options, const Value& zIndex, const Value& rowCol)
    : frame(frame) {
    // Runs before the first copy into a field, because copying is itself what an overly deep value
    // would break.
    value::check_depths(id, back_color, width, height, type, pos_x, pos_y, chart_options, zIndex, rowCol);
    this->id = id;
    this->back_color = back_color;
    this->width = width;
    this->height = height;
    this->type = type;
    this->pos_x = pos_x;
    this->pos_y = pos_y;
    this->zIndex = zIndex;
    this->rowCol = rowCol;

    // The entries exist from the start, holding null, so the record views have a place to find
    // before anything is set.
    Value datasets = Value::object();
    for (const char* name : dataset_options) datasets[name] = nullptr;
    properties = Value::object();
    properties["data"] = Value::object({{"labels", nullptr}, {"datasets", std::move(datasets)}});
    properties["xAxis"] = nullptr;
    properties["yAxis"] = nullptr;
    set_up_properties();

    // Parsed before any figure or canvas is made, so a bad text or a lacking key throws with no
    // window created. The references below point into this local, and ChartOptions takes copies of
    // them.
    const Value options = read_json(chart_options);
    const Value& chart_type = option(options, "type");
    const Value& data = option(options, "data");
    const Value& x_label = option(options, "xAxisLabel");
    const Value& y_label = option(options, "yAxisLabel");
    const Value& show_x = option(options, "showXAxisLabel");
    const Value& show_y = option(options, "showYAxisLabel");
    this->chart_options = ChartOptions(chart_type, data, x_label, y_label, show_x, show_y);

    // Sizes are divided by 100 and the same 100 is passed along: 640 x 480 pixels become 6.4 x
    // 4.8.
    fig = std::make_unique<chart::Figure>(pixels(width, "width") / 100, pixels(height, "height") / 100, 100);
    // A plain pointer into the figure, valid only as long as `fig` holds that figure.
    ax = &fig->axes();
    canvas = std::make_unique<chart::Canvas>(*fig, frame);
    // Ownership is given up while placing and drawing, which can throw, and taken back as the
    // constructor's last step.
    canvas->disown();
    tk::place_or_grid(frame.session(), canvas->path(), pos_x, pos_y, width, height, rowCol);
    display_chart();
    canvas->own();
}

// Looks the type up in a table of plot functions and runs the one that matches. A type not in the
// table plots nothing, yet the canvas is still drawn.
void AppChart::display_chart() {
    const Value& chart_type = chart_options.type;
    const Value& data = chart_options.data;
    using Plot = std::function<void()>;
    // The functions capture this call's locals by reference, so they must not be kept beyond it.
    const std::pair<const char*, Plot> chart_type_to_function[] = {
        {"line", [&] { ax->plot(numbers(data, "line")); }},
        {"bar",
         [&] {
             auto heights = numbers(data, "bar");
             std::vector<double> positions(heights.size());
             // Bars stand at their list index: heights 5, 3, 8 get positions 0, 1, 2.
             for (std::size_t i = 0; i < positions.size(); ++i) positions[i] = static_cast<double>(i);
             ax->bar(std::move(positions), std::move(heights));
         }},
        {"pie", [&] { ax->pie(entries(data, "value", "pie")); }},
        {"scatter",
         [&] {
             // Both lists are complete before plotting, and they have equal length because each
             // record must supply an "x" and a "y".
             auto x = entries(data, "x", "scatter");
             auto y = entries(data, "y", "scatter");
             ax->scatter(std::move(x), std::move(y));
         }},
        {"histogram", [&] { ax->hist(numbers(data, "histogram"), 10); }},
    };
    // Guards the string access below, which is valid only for a text; a null or numeric type is
    // treated like an unknown one.
    if (chart_type.is_string())
        for (const auto& [name, plot] : chart_type_to_function)
            if (chart_type.get_ref<const std::string&>() == name) plot();
    canvas->draw();
}

// Asks Tk for the container's present children first, so a canvas window already gone is not
// destroyed a second time. The figure and canvas objects stay.
void AppChart::destroy() {
    tk::Session& s = frame.session();
    for (const auto& child : s.call("winfo", "children", frame.path()).elements(s.interp()))
        if (child.str() == canvas->path()) s.call("destroy", canvas->path());
}

void AppChart::set_zindex() { zorder::restack(frame.session(), canvas->path(), zIndex); }

// Without a sub-property, a record slot's name is given its entry before the base class records
// the value, so "data" writes "datasets" within "data". A sub-property that is given goes through
// unchanged.
void AppChart::process_set_property(const std::string& property_name, const Value& value,
                                    const Value& sub_property) {
    // Checked ahead of the base call, so a value nested too deeply is refused while the map is
    // still untouched.
    if (is_dataset_option(property_name)) value::check_depth(value, 2, property_name);
    if (!value::truthy(sub_property))
        if (const char* entry = slot_entry(property_name))
            return NestedPropertyMap::process_set_property(property_name, value, entry);
    NestedPropertyMap::process_set_property(property_name, value, sub_property);
}

// The functions made here keep `this` and run later, so they are tied to this object's address.
void AppChart::set_up_properties() {
    // Record slots are views of their places in the map, looked up at every use.
    auto data_record = [this]() -> Value* { return value::find(properties, "data"); };
    // Yields null when "data" is missing or has been replaced by something that is no record,
    // instead of looking inside it.
    auto datasets_record = [this, data_record]() -> Value* {
        Value* data = data_record();
        return data && data->is_object() ? value::find(*data, "datasets") : nullptr;
    };
    auto whole_map = [this]() -> Value* { return &properties; };

    Setup s;
    s.paths_passed_on = false;
    s.walk = Walk::missing_entry;
    // `fig` is still null when this is registered; the function reads the member when it runs,
    // after the constructor has made the figure.
    s.fixed.emplace_back("title", [this](const Value& v) { fig->suptitle(value::text(v)); });
    s.fixed.emplace_back("value", [this](const Value& v) { value.set(v); });
    s.slots.emplace_back("title", Slot::construction, nullptr, [this](const Value& v) { fig->suptitle(value::text(v)); });
    s.answers.push_back({"value", [this] { return value.get(); }});

    // Registers one name three ways: a setter that goes through process_set_property, a view of
    // the record holding the entry, and a reader. The setter copies `name`, since it outlives this
    // call.
    auto record_slot = [&](const std::string& name, std::function<Value*()> view, std::function<Value()> read) {
        s.fixed.emplace_back(name, [this, name](const Value& v) { process_set_property(name, v, slot_entry(name)); });
        s.slots.emplace_back(name, Slot::construction, std::move(view));
        s.answers.push_back({name, std::move(read)});
    };
    record_slot("data", data_record, [this] { return entry_of(value::at(properties, "data"), "datasets"); });
    record_slot("labels", data_record, [this] { return entry_of(value::at(properties, "data"), "labels"); });
    // Capturing the bare pointer is enough, as it points to a string literal. Reading throws a
    // MissingKeyError if "data" or "datasets" no longer holds a record.
    for (const char* option : dataset_options)
        record_slot(option, datasets_record, [this, option] {
            return entry_of(entry_of(value::at(properties, "data"), "datasets"), option);
        });
    // The axes sit at the top level of the map, so their view is the map itself rather than a
    // record inside it.
    for (const char* axis : {"xAxis", "yAxis"})
        record_slot(axis, whole_map, [this, axis] { return value::at(properties, axis); });
    configure(std::move(s));
}

}  // namespace tavlo
