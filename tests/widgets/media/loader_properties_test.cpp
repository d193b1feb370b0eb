// The loader widget's nested properties: its fixed names and slots, "value", and the
// refusals every other name and path meets.
#include "loader_fixture.h"

#include "tavlo/errors.h"
#include "tavlo/zorder.h"

using tavlo::AppLoader;
using tavlo::Value;

namespace {

// Drives one loader widget through set_property, process_set_property and get_property and checks
// where each value lands: in a slot, in zIndex, in the value holder or in the properties map. A
// name outside the fixed set ends in a refusal, but the value is written first, so the tests catch
// the error and then read the value back. The widget's canvas is placed during construction, which
// lets the tests also ask Tk whether a property write moved or resized anything.
class LoaderProperties : public tavlo::testing::LoaderTest {
protected:
    // Hides the fixture's make, which returns a bare loader; this one builds the whole widget, and
    // only the z number varies between tests.
    std::unique_ptr<AppLoader> make(Value z = 1) {
        return std::make_unique<AppLoader>(*screen, "busy", "", "loader", 20, 30, 100, 100, "Ring", z);
    }
    // Passes only when f throws PropertyRefusedError with exactly this text. A call that returns
    // normally is reported as a failure, and an exception of another type escapes to the test.
    void expect_refused(const std::function<void()>& f, const std::string& message) {
        try {
            f();
            ADD_FAILURE() << "not refused: " << message;
        } catch (const tavlo::PropertyRefusedError& e) {
            EXPECT_EQ(e.what(), message);
        }
    }
};

TEST_F(LoaderProperties, TheSevenKeptNamesExistFromTheirFirstSetAndChangeNothingDrawn) {
    auto busy = make();
    for (const char* name : {"loaderStyle", "gifImage", "type", "posX", "posY", "width", "height"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(busy->get_property(name), tavlo::Error);
        // Has to run before set_property: the name is refused only while its slot is unset, and
        // the same kind of call succeeds below once 40 is stored.
        expect_refused([&] { busy->process_set_property(name, 1); }, std::string("Property ") + name + " is not supported");
        busy->set_property(name, 40);
        EXPECT_EQ(busy->get_property(name), 40);
        busy->process_set_property(name, "again");
        EXPECT_EQ(busy->get_property(name), "again");
    }
    EXPECT_EQ(busy->properties, Value::object());  // kept in slots, not in the map
    // The posX and width slots hold "again" by now, yet Tk still reports the constructor's 20 and
    // 100.
    EXPECT_EQ(info("place", busy->loader->path(), "-x"), "20");
    EXPECT_EQ(info("place", busy->loader->path(), "-width"), "100");
    EXPECT_EQ(ask(busy->loader->path(), "cget", "-width"), "100");
}

TEST_F(LoaderProperties, ASlotTakesASubPropertyOnlyWhileItHoldsARecord) {
    auto busy = make();
    expect_refused([&] { busy->process_set_property("type", 1, "k"); }, "Sub-property k is not supported for property type");
    busy->set_property("loaderStyle", "Ring");
    // The slot holds the text "Ring", which is not a record, so there is nothing to put s into.
    expect_refused([&] { busy->process_set_property("loaderStyle", 1, "s"); },
                   "Sub-property s is not supported for property loaderStyle");
    // An empty object is enough to make the slot a record, so k = 3 goes inside it; the later
    // write without a sub-property replaces the whole record with 4.
    busy->set_property("type", Value::object());
    busy->process_set_property("type", 3, "k");
    EXPECT_EQ(busy->get_property("type"), (Value{{"k", 3}}));
    busy->process_set_property("type", 4, "");  // an empty sub-property is none
    EXPECT_EQ(busy->get_property("type"), 4);
}

TEST_F(LoaderProperties, ZIndexIsTheWidgetsNumberAndCountsAtTheNextRestack) {
    auto busy = make(1);
    EXPECT_EQ(busy->get_property("zIndex"), 1);
    // The callback gives the sibling a fixed 3, so the loader's own number alone decides which of
    // the two ends on top.
    tavlo::zorder::Registration numbered(tk(), ".numbered", [] { return std::optional<Value>(3); });
    ask("frame", ".numbered");
    ask("place", ".numbered", "-x", 0, "-y", 0, "-width", 10, "-height", 10);
    screen->update();
    auto lowest_first = [&] { return words(tk().call("winfo", "children", ".")); };

    busy->set_zindex();
    EXPECT_EQ(lowest_first(), (std::vector<std::string>{".numbered", busy->loader->path()}));

    // The smaller number ends on top. With 1 against 3 the frame went below the loader; with 5
    // against 3 the loader goes below the frame, but only once set_zindex runs.
    busy->set_property("zIndex", 5);
    EXPECT_EQ(busy->zIndex, 5);
    EXPECT_EQ(busy->get_property("zIndex"), 5);
    EXPECT_EQ(lowest_first(), (std::vector<std::string>{".numbered", busy->loader->path()}));  // not yet
    busy->set_zindex();
    EXPECT_EQ(lowest_first(), (std::vector<std::string>{busy->loader->path(), ".numbered"}));

    busy->process_set_property("zIndex", 7);
    EXPECT_EQ(busy->zIndex, 7);
    expect_refused([&] { busy->process_set_property("zIndex", 1, "a"); }, "Sub-property a is not supported for property zIndex");
}

TEST_F(LoaderProperties, ValueGoesToItsHolderAndIdNowhere) {
    auto busy = make();
    busy->set_property("value", Value{{"done", 40}});
    EXPECT_EQ(busy->value.get(), (Value{{"done", 40}}));
    EXPECT_THROW(busy->get_property("value"), tavlo::MissingKeyError);
    busy->set_property("id", "other");
    EXPECT_THROW(busy->get_property("id"), tavlo::MissingKeyError);
    EXPECT_EQ(busy->properties, Value::object());
}

TEST_F(LoaderProperties, OtherNamesAndPathsAreRecordedThenRefused) {
    auto busy = make();
    expect_refused([&] { busy->set_property("backColor", "#ff0000"); }, "Property backColor is not supported");
    EXPECT_EQ(busy->get_property("backColor"), "#ff0000");

    // The map has no rec to step into, so the walk fails before anything is stored and only
    // backColor remains.
    EXPECT_THROW(busy->set_property("rec/a/b", 1), tavlo::MissingKeyError);
    EXPECT_EQ(busy->properties, (Value{{"backColor", "#ff0000"}}));

    // This refusal comes after the write, so rec with its empty a is now in the map and the next
    // path can walk through it to store b.
    expect_refused([&] { busy->set_property("rec", Value{{"a", Value::object()}}); }, "Property rec is not supported");
    expect_refused([&] { busy->set_property("rec/a/b", 1); }, "Sub-property b is not supported for property rec");
    EXPECT_EQ(busy->get_property("rec/a/b"), 1);
    // An empty last part counts as no sub-property in the message, and the same path reads the 2
    // back.
    expect_refused([&] { busy->set_property("rec/", 2); }, "Property rec is not supported");
    EXPECT_EQ(busy->get_property("rec/"), 2);
    // A path whose first part is a kept name still walks the map.
    busy->set_property("posX", 10);
    EXPECT_THROW(busy->set_property("posX/a", 1), tavlo::MissingKeyError);
    EXPECT_EQ(busy->get_property("posX"), 10);
}

}  // namespace
