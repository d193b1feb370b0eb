// The one-level property engine on a widget without Tk: what is recorded, when, and which
// rule of the widget's table a name reaches.
#include "tavlo/errors.h"
#include "tavlo/properties/one_level.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using tavlo::OneLevelPropertyMap;
using tavlo::Value;

namespace {

// Logs every rule applied as "rule:value[:entry]", with what the map held at that moment.
class Probe : public OneLevelPropertyMap {
public:
    // Properties are written straight into the map, not through set_property, so applied is still
    // empty when a test starts and holds just what that test caused.
    Probe() {
        properties["id"] = "p";
        properties["width"] = 10;
        properties["image"] = Value::object({{"enabled", false}});
        properties["text"] = "";
        // Each handler keeps its own copy of the rule name but points back to this Probe, so a
        // copied Probe would go on logging into the original.
        auto log = [this](std::string rule) {
            return [this, rule](const Value& v, const std::string& e) {
                applied.push_back(rule + ":" + v.dump() + (e.empty() ? "" : ":" + e));
                // The snapshot is taken while the handler runs. A map written after the rule was
                // applied would still show the old value here.
                seen_recorded.push_back(properties);
            };
        };
        // The exact rule for "late" stands after the catch-all for image on purpose. The dispatch
        // test expects it to win all the same, logging "never:5:late" and not
        // "image-other:5:late".
        set_rules({plain("width", log("width")), entry("image", "enabled", log("enabled")),
                   other_entries("image", log("image-other")), entry("image", "late", log("never"))});
    }
    std::vector<std::string> applied;
    std::vector<Value> seen_recorded;
};

TEST(OneLevelMap, RecordsBeforeApplying) {
    Probe p;
    p.set_property("width", 20);
    p.set_property("image/enabled", true);
    // A fatal check, because the lines below index both snapshots.
    ASSERT_EQ(p.seen_recorded.size(), 2u);
    EXPECT_EQ(p.seen_recorded[0]["width"], 20);
    EXPECT_EQ(p.seen_recorded[1]["image"]["enabled"], true);
}

TEST(OneLevelMap, IdIsNeitherRecordedNorApplied) {
    Probe p;
    // The write is dropped without an exception, so a caller gets no sign that the id stayed "p".
    p.set_property("id", "other");
    EXPECT_EQ(p.get_property("id"), Value("p"));
    EXPECT_TRUE(p.applied.empty());
}

TEST(OneLevelMap, RefusedPathsStoreNothing) {
    struct Case {
        const char* name;
        // The pointer form of dynamic_cast gives null for another type, so an unexpected exception
        // fails the check instead of throwing again.
        bool (*is_kind)(const std::exception&);
    };
    // One case for each reason to refuse: two slashes, a parent that does not exist, a parent
    // holding a number, and a parent holding an empty string, which must not pass for an empty
    // record.
    const Case cases[] = {
        {"image/enabled/x", [](const std::exception& e) { return dynamic_cast<const tavlo::WrongNumberOfValuesError*>(&e) != nullptr; }},
        {"nope/x", [](const std::exception& e) { return dynamic_cast<const tavlo::MissingKeyError*>(&e) != nullptr; }},
        {"width/x", [](const std::exception& e) { return dynamic_cast<const tavlo::TypeError*>(&e) != nullptr; }},
        {"text/x", [](const std::exception& e) { return dynamic_cast<const tavlo::TypeError*>(&e) != nullptr; }},
    };
    for (const auto& c : cases) {
        Probe p;
        // Compared after the refusal, this also catches a parent such as "nope" being created
        // before the path is found to be bad.
        const Value before = p.properties;
        try {
            p.set_property(c.name, 1);
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const std::exception& e) {
            EXPECT_TRUE(c.is_kind(e)) << c.name << ": " << e.what();
        }
        EXPECT_EQ(p.properties, before) << c.name;
        EXPECT_TRUE(p.applied.empty()) << c.name;
        EXPECT_ANY_THROW(p.get_property(c.name)) << c.name;
    }
}

TEST(OneLevelMap, UnknownNamesAndEntriesAreRecordedAndReadBack) {
    Probe p;
    p.set_property("colour", "red");
    p.set_property("image/extra", 3);
    EXPECT_EQ(p.get_property("colour"), Value("red"));
    EXPECT_EQ(p.get_property("image/extra"), Value(3));
    EXPECT_THROW(p.get_property("never"), tavlo::MissingKeyError);
    EXPECT_THROW(p.get_property("image/never"), tavlo::MissingKeyError);
    // New names keep their arrival order after the constructor's.
    std::vector<std::string> keys;
    // "image/extra" went inside the image record, so "colour" is the one new key at the top level.
    for (const auto& [k, v] : p.properties.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "width", "image", "text", "colour"}));
}

TEST(OneLevelMap, DispatchFollowsTheTruthOfTheSubProperty) {
    struct Case {
        const char* name;
        // A Value and not a string, since null, 0 and false have to be passed as well as text. All
        // of these, like "", count as no entry and reach the plain rule.
        Value sub;
        std::vector<std::string> applied;
    };
    const std::vector<Case> cases = {
        {"width", nullptr, {"width:5"}},
        {"width", "", {"width:5"}},
        {"width", 0, {"width:5"}},
        {"width", false, {"width:5"}},
        {"width", "x", {}},  // a plain name given with an entry does nothing
        {"image", nullptr, {}},  // a record name without an entry does nothing
        {"image", "enabled", {"enabled:5:enabled"}},
        {"image", "other", {"image-other:5:other"}},
        {"image", "late", {"never:5:late"}},
        {"nothing", "enabled", {}},
    };
    for (const auto& c : cases) {
        Probe p;
        // Dispatch is called directly, without the recording step of set_property. That is why
        // width still reads 10 after a rule has been given 5.
        p.process_set_property(c.name, 5, c.sub);
        EXPECT_EQ(p.applied, c.applied) << c.name << " / " << c.sub.dump();
        EXPECT_EQ(p.get_property("width"), Value(10)) << "process_set_property records nothing";
    }
}

TEST(OneLevelMap, AnEmptyEntryNameIsRecordedAndAppliesNothing) {
    Probe p;
    // The name splits into "image" and an empty entry. The empty entry is recorded as a key, but
    // in dispatch it counts as no entry, and a record name without an entry reaches no rule.
    p.set_property("image/", 1);
    EXPECT_EQ(p.get_property("image/"), Value(1));
    EXPECT_TRUE(p.applied.empty());
}

TEST(OneLevelMap, AValueWhoseApplyingFailsStaysRecorded) {
    class Failing : public OneLevelPropertyMap {
    public:
        Failing() {
            set_rules({plain("width", [](const Value&, const std::string&) { throw tavlo::ToolkitError("refused"); })});
        }
    } f;
    // Recording comes before applying and is not rolled back, so after the exception the map holds
    // "wide" although the rule refused it.
    EXPECT_THROW(f.set_property("width", "wide"), tavlo::ToolkitError);
    EXPECT_EQ(f.get_property("width"), Value("wide"));
}

}  // namespace
