// The rule table the property forms share: which rule a name or an entry reaches.
#include "tavlo/properties/attributes.h"
#include "tavlo/properties/flat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using tavlo::Value;

namespace {

std::vector<std::string> applied;
tavlo::PropertyRules::Handler log(std::string rule) {
    return [rule](const Value& v, const std::string& e) { applied.push_back(rule + ":" + v.dump() + ":" + e); };
}

// The attribute form, which passes record entries on with their sub-property.
class Attributes : public tavlo::AttributeProperties {
public:
    Attributes() : AttributeProperties("Attributes") {
        store("border", Value::object());
        // The catch-all comes first, so a plain rule must win wherever it stands.
        set_rules(tavlo::join_rules({{other_names(log("other")), plain("width", log("width"))},
                                     {other_entries("border", log("border*")), entry("border", "size", log("size"))}}));
    }
};

class Flat : public tavlo::FlatPropertyMap {
public:
    Flat() { set_rules({plain("title", log("title"))}); }
};

TEST(PropertyRules, EachNameAndEntryReachesItsRule) {
    struct Case {
        const char* name;
        Value value;
        std::string expected;
    };
    const Case cases[] = {
        {"width", 3, "width:3:"},
        {"height", 4, "other:4:height"},  // the catch-all is told the name
        {"border/size", 1, "size:1:size"},
        {"border/colour", "red", "border*:\"red\":colour"},
    };
    for (const auto& c : cases) {
        applied.clear();
        Attributes a;
        a.set_property(c.name, c.value);
        EXPECT_EQ(applied, std::vector<std::string>{c.expected}) << c.name;
    }
}

TEST(PropertyRules, AnEntryOfARecordWithoutRulesReachesNoPlainRule) {
    applied.clear();
    Attributes a;
    a.set_property("width", Value::object());
    applied.clear();
    a.set_property("width/x", 1);
    EXPECT_TRUE(applied.empty());
}

TEST(PropertyRules, FlatFormAppliesItsTableAndIgnoresOtherNames) {
    applied.clear();
    Flat f;
    f.set_property("title", "T");
    f.set_property("colour", "red");
    EXPECT_EQ(applied, std::vector<std::string>{"title:\"T\":"});
    EXPECT_EQ(f.get_property("colour"), "red");
}

}  // namespace
