/*
 * Sets and reads a chart's properties by name and by path, and checks where each value ends up.
 * Names such as "labels" or "borderWidth" stand for entries deeper in the map c->properties, while
 * "title" goes to the figure and "value" to a holder of its own. set_property() records an
 * unsupported name and then refuses it; process_set_property() goes straight to the slot and
 * records nothing for such a name. Changing properties does not redraw the chart, which takes a
 * call of display_chart().
 */
#include "widgets/media/chart_fixture.h"

#include "tavlo/errors.h"
#include "support/deep_value.h"

#include <tuple>

namespace tavlo::testing {
namespace {

// Gives each test a fresh default chart in c, so no entry carries over from one test to the next.
class ChartProperties : public ChartTest {
protected:
    void SetUp() override {
        ChartTest::SetUp();
        c = chart();
    }
    // Passes only if the call throws PropertyRefusedError with exactly this message. Any other
    // exception goes through and fails the test.
    void expect_refused(const std::function<void()>& call, const std::string& message) {
        try {
            call();
            ADD_FAILURE() << "not refused: " << message;
        } catch (const PropertyRefusedError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
    std::unique_ptr<AppChart> c;
};

// The options kept together in the "datasets" record inside "data".
const char* const dataset_options[] = {"backgroundColor",      "borderColor",      "borderWidth",
                                       "hoverBackgroundColor", "hoverBorderColor", "hoverBorderWidth"};

TEST_F(ChartProperties, ANewChartHoldsTheDataRecordAndTheTwoAxesEmpty) {
    Value datasets = Value::object();
    for (const char* name : dataset_options) datasets[name] = nullptr;
    EXPECT_EQ(c->properties, Value({{"data", {{"labels", nullptr}, {"datasets", datasets}}},
                                    {"xAxis", nullptr},
                                    {"yAxis", nullptr}}));
    // Reading "data" gives its "datasets" entry, not the whole record with the labels.
    EXPECT_EQ(c->get_property("data"), datasets);
    for (const char* name : {"labels", "xAxis", "yAxis", "borderColor", "value"})
        EXPECT_TRUE(c->get_property(name).is_null()) << name;
}

TEST_F(ChartProperties, ARecordNameCountsTheRecordsItWritesInto) {
    // Each writes an entry, which counts one level (even the axes', written into the map
    // itself); the dataset options write into the "datasets" record of "data", one deeper.
    const std::vector<std::tuple<std::string, std::string, std::size_t>> names = {
        {"xAxis", "xAxis", 1}, {"labels", "data", 1}, {"data", "data", 1}, {"borderColor", "data", 2}};
    // With two levels, as for borderColor, a value nested max_depth - 1 deep is refused and one of
    // max_depth - 2 fits exactly, since "data" and "datasets" add the other two.
    for (const auto& [name, top, levels] : names) {
        SCOPED_TRACE(name);
        // A new chart for each name, so a deep value stored for one does not count towards the
        // next.
        c = chart();
        EXPECT_THROW(c->set_property(name, nested(value::max_depth - levels + 1)), ValueError);
        c->set_property(name, nested(value::max_depth - levels));
        EXPECT_LE(value::depth(value::at(c->properties, top)), value::max_depth);
        EXPECT_NO_THROW(value::text(c->get_property(name)));
    }
}

TEST_F(ChartProperties, EachRecordNameWritesTheEntryItReadsBack) {
    const std::vector<std::pair<std::string, std::string>> names = {
        {"labels", "data/labels"},
        {"borderWidth", "data/datasets/borderWidth"},
        {"hoverBorderColor", "data/datasets/hoverBorderColor"},
        {"xAxis", "xAxis"},
        {"yAxis", "yAxis"},
    };
    for (const auto& [name, path] : names) {
        // The name is part of the value, so an entry written to the wrong place cannot pass for
        // the right one.
        const Value v = Value::array({name, 2});
        c->set_property(name, v);
        EXPECT_EQ(c->get_property(name), v) << name;
        EXPECT_EQ(c->get_property(path), v) << name;
    }
    // Set by name, never recorded under the name itself.
    EXPECT_EQ(value::find(c->properties, "labels"), nullptr);
    EXPECT_EQ(value::find(c->properties, "borderWidth"), nullptr);
    c->set_property("borderWidth", 2);
    EXPECT_EQ(c->get_property("data/datasets/borderWidth"), 2);
}

TEST_F(ChartProperties, DataWritesTheDatasetsEntryWhichTheOptionsThenFollow) {
    Value d = {{"backgroundColor", "red"}};
    // This replaces the whole datasets entry, including the six empty options; borderColor then
    // joins the new record beside backgroundColor.
    c->set_property("data", d);
    EXPECT_EQ(c->get_property("data"), d);
    EXPECT_EQ(c->get_property("backgroundColor"), "red");
    c->set_property("borderColor", "blue");
    EXPECT_EQ(c->get_property("data/datasets"), Value({{"backgroundColor", "red"}, {"borderColor", "blue"}}));

    // Data that is no record leaves the options nowhere to go.
    c->set_property("data", Value::array({1, 2}));
    EXPECT_EQ(c->get_property("data"), Value::array({1, 2}));
    // The option is looked up inside the datasets entry, now a list, so the message gives the name
    // both as property and as sub-property.
    expect_refused([&] { c->set_property("backgroundColor", "red"); },
                   "Sub-property backgroundColor is not supported for property backgroundColor");
    EXPECT_THROW(c->get_property("backgroundColor"), MissingKeyError);
    EXPECT_EQ(c->get_property("data"), Value::array({1, 2}));
    // The drawing never follows the map.
    EXPECT_EQ(c->chart_options.data, Value::array({3, 5}));
    EXPECT_EQ(c->ax->artists().size(), 1u);
}

TEST_F(ChartProperties, PathsAreStoredAtAnyDepthAndGoNoFurther) {
    c->set_property("data/labels", Value::array({"a", "b"}));
    EXPECT_EQ(c->get_property("labels"), Value::array({"a", "b"}));
    c->set_property("data/datasets/speed", 3);  // no slot named "data" refuses it
    EXPECT_EQ(c->get_property("data/datasets/speed"), 3);
    // The axis starts as null, which cannot take entries, so it must become a record before
    // "xAxis/min" can be stored.
    c->set_property("xAxis", Value::object());
    c->set_property("xAxis/min", 0);
    EXPECT_EQ(c->get_property("xAxis"), Value({{"min", 0}}));
    // Missing records are not created along the way: the path fails at its first part and leaves
    // no trace in the map.
    EXPECT_THROW(c->set_property("nothing/here", 1), MissingKeyError);
    EXPECT_THROW(c->get_property("data/nothing"), MissingKeyError);
    EXPECT_EQ(value::find(c->properties, "nothing"), nullptr);
}

// A walk that steps into a single value or a list finds no entry there, as into a missing one.
TEST_F(ChartProperties, PathsThroughWhatIsNoRecordMissTheirEntryAndStoreNothing) {
    c->set_property("yAxis", Value::array({1, 2}));
    c->set_property("labels", "L");
    const Value before = c->properties;
    // The paths run into a null, the list in yAxis, the text in labels and an option that is null;
    // the index in "yAxis/0" does not reach into the list.
    for (const char* path : {"xAxis/min", "xAxis/min/max", "yAxis/0", "data/labels/x", "data/datasets/borderWidth/x"}) {
        SCOPED_TRACE(path);
        EXPECT_THROW(c->set_property(path, 0), MissingKeyError);
        EXPECT_EQ(c->properties, before);
        EXPECT_THROW(c->get_property(path), MissingKeyError);
    }
}

TEST_F(ChartProperties, TheTitleGoesToTheFigureOnlyAndShowsAtTheNextDrawing) {
    const auto before = shown(*c);
    c->set_property("title", "Units sold");
    EXPECT_EQ(c->fig->title(), "Units sold");
    EXPECT_THROW(c->get_property("title"), MissingKeyError);
    EXPECT_TRUE(shown(*c).rgba == before.rgba);  // not redrawn
    c->display_chart();
    const auto after = shown(*c);
    // Only the top 40 rows are compared, because display_chart() also plots the bars a second time
    // and so changes the picture elsewhere.
    std::size_t changed = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < after.width; ++x) changed += !(after.at(x, y) == before.at(x, y));
    EXPECT_GT(changed, 50u);

    c->process_set_property("title", "Direct");
    EXPECT_EQ(c->fig->title(), "Direct");
    EXPECT_THROW(c->get_property("title"), MissingKeyError);
    expect_refused([&] { c->process_set_property("title", "x", "size"); },
                   "Sub-property size is not supported for property title");
    c->process_set_property("title", "Again", "");  // an empty sub-property counts as none
    EXPECT_EQ(c->fig->title(), "Again");
}

TEST_F(ChartProperties, ValueLivesInTheValueHolder) {
    c->set_property("value", 42);
    EXPECT_EQ(c->get_property("value"), 42);
    EXPECT_EQ(c->value.get(), 42);
    // The value is kept outside the map, so it has no entry there even after being set.
    EXPECT_EQ(value::find(c->properties, "value"), nullptr);
}

TEST_F(ChartProperties, IdChangesNothingAndIsNotInTheMap) {
    c->set_property("id", "other");
    EXPECT_EQ(c->id, "c1");
    EXPECT_THROW(c->get_property("id"), MissingKeyError);
}

TEST_F(ChartProperties, AnyOtherNameIsRecordedThenRefused) {
    expect_refused([&] { c->set_property("speed", 3); }, "Property speed is not supported");
    EXPECT_EQ(c->get_property("speed"), 3);
    // The slot refuses without recording, so "speed" keeps the 3 that set_property() stored before
    // its own refusal.
    expect_refused([&] { c->process_set_property("speed", 4, "fast"); },
                   "Sub-property fast is not supported for property speed");
    EXPECT_EQ(c->get_property("speed"), 3);
}

TEST_F(ChartProperties, RecordSlotsGivenNoSubPropertyWriteTheirOwnEntryAndNeverTheMap) {
    c->process_set_property("xAxis", 7);
    EXPECT_EQ(c->get_property("xAxis"), 7);
    // Writing the axis must change one entry and not replace the map that contains it.
    EXPECT_TRUE(c->properties.contains("data"));
    // Without a sub-property the data slot writes the datasets entry and leaves the labels beside
    // it alone.
    c->process_set_property("data", Value::array({1}));
    EXPECT_EQ(c->get_property("data/datasets"), Value::array({1}));
    EXPECT_EQ(c->get_property("data/labels"), nullptr);
    c->process_set_property("labels", "L");
    EXPECT_EQ(c->get_property("labels"), "L");
    // The datasets entry is a list since the call above, so the option has no record to go into.
    expect_refused([&] { c->process_set_property("borderWidth", 1); },
                   "Sub-property borderWidth is not supported for property borderWidth");
    // With a sub-property the slot's record takes that entry.
    c->process_set_property("yAxis", "v", "extra");
    EXPECT_EQ(c->get_property("extra"), "v");
}

}  // namespace
}  // namespace tavlo::testing
