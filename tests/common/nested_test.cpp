// The nested property engine on a probe widget without Tk: what each name and path records,
// what reaches the slots, and which error a call ends in.
#include "tavlo/errors.h"
#include "tavlo/properties/nested.h"
#include "tavlo/value_holder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using tavlo::NestedPropertyMap;
using tavlo::Value;

namespace {

// One value for each way a call can end, so that a table row can state it. Of these, refused is
// the kind whose text is compared as well.
enum class Fails { no, missing_key, type, attribute, refused };

// A widget with a field behind "pos", a slot-filled and recorded "tag", a handler-only
// "only", an empty slot "box" and a slot "live" that is a view of properties' rec/in.
class Probe : public NestedPropertyMap {
public:
    // `tweak` edits the finished default setup just before configure() takes it, so a test can
    // change the walk or the read rules and keep the same names and slots. The lambdas capture
    // `this`, so the probe has to stay at the address where it was built.
    explicit Probe(const std::function<void(Setup&)>& tweak = nullptr) {
        properties = initial();
        Setup s;
        // The flags choose the steps around a handler: fills_slot stores the value before it runs,
        // recorded and passed_on act after it has returned. "pos" is passed on but not recorded,
        // "only" has neither step, and "boom" asks for both so that its throw can be seen to skip
        // them.
        s.fixed = {
            {"pos", [this](const Value& v) { pos = v; log.push_back("pos handler"); }, Fixed::passed_on},
            {"tag", [this](const Value&) { seen_at_handler = {properties, slot_of("tag")}; },
             Fixed::fills_slot | Fixed::recorded | Fixed::passed_on},
            {"only", [this](const Value& v) { only = v; }, 0},
            {"boom", [](const Value&) { throw tavlo::ValueError("boom"); }, Fixed::recorded | Fixed::passed_on},
        };
        // A read of "pos" comes from the field, so it works although the map has no such entry;
        // "tag" reads its slot and ends in MissingAttributeError while that slot is empty.
        s.answers = {{"pos", [this] { return pos; }}, slot_answer("tag")};
        // "tag" refuses process_set_property until set_property has filled it, while "box" accepts
        // a whole value from the start. "live" stores nothing itself: its lambda looks the place
        // up in the map, and a null pointer leaves it without a slot to fill.
        s.slots = {{"pos", Slot::construction, nullptr, [this](const Value& v) { log.push_back("pos filled " + v.dump()); }},
                   {"tag", Slot::first_set},
                   {"box"},
                   {"boom"},
                   {"live", Slot::construction,
                    [this]() -> Value* { return tavlo::value::find(properties["rec"], "in"); }}};
        if (tweak) tweak(s);
        configure(std::move(s));
    }
    // The map holds "box" as {} although the slot "box" starts empty, which keeps the two stores
    // distinguishable. "pos" and "tag" are left out, so finding one of them later means that a set
    // recorded it.
    static Value initial() {
        return Value::parse(R"({"id": "p", "rec": {"in": {"x": 1}}, "num": 5, "box": {}})");
    }
    // Turns a null slot pointer into the text "<empty>", so tables can expect an empty slot as an
    // ordinary value; no case should store that very text.
    Value slot_of(const std::string& name) const {
        const Value* v = slot(name);
        return v ? *v : Value("<empty>");
    }

    Value pos = 0;
    Value only;
    std::vector<std::string> log;
    // Filled by the "tag" handler with two elements: the map as it was during the call, then the
    // slot.
    std::vector<Value> seen_at_handler;
};

// Runs `call` and tells which kind of error it ended in; the refusal's text goes to `message`.
Fails outcome(const std::function<void()>& call, std::string* message = nullptr) {
    // `message` is written for a refusal alone, so after another ending it keeps what it held
    // before. An exception of none of these kinds, such as the ValueError of "boom", passes
    // through to the test.
    try {
        call();
        return Fails::no;
    } catch (const tavlo::PropertyRefusedError& e) {
        if (message) *message = e.what();
        return Fails::refused;
    } catch (const tavlo::MissingKeyError&) {
        return Fails::missing_key;
    } catch (const tavlo::TypeError&) {
        return Fails::type;
    } catch (const tavlo::MissingAttributeError&) {
        return Fails::attribute;
    }
}

struct SetCase {
    const char* name;
    Value value;
    Fails fails;
    const char* message;  // the refusal's exact text
    // "{}" means the map is unchanged. The patch merges into nested objects, so {"rec": {"y": 2}}
    // keeps "in" beside the new "y".
    const char* patch;    // what the map gains (a JSON merge patch of the initial map)
};

void run_set_cases(const std::vector<SetCase>& cases, const std::function<void(NestedPropertyMap::Setup&)>& tweak) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new probe for each row keeps one row's stored entries out of the next. Comparing the
        // whole map afterwards also catches entries created by a walk that then failed.
        Probe p(tweak);
        std::string message;
        EXPECT_EQ(outcome([&] { p.set_property(c.name, c.value); }, &message), c.fails);
        EXPECT_EQ(message, c.message);
        Value expected = Probe::initial();
        expected.merge_patch(Value::parse(c.patch));
        EXPECT_EQ(p.properties, expected);
    }
}

struct GetCase {
    const char* name;
    Fails fails;
    Value expected;
};

void run_get_cases(const std::vector<GetCase>& cases, const std::function<void(NestedPropertyMap::Setup&)>& tweak) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Probe p(tweak);
        Value got;
        // When the read throws, `got` stays null, which is why failing rows expect nullptr. A
        // successful read of something absent gives null too, and the `fails` column tells the two
        // apart.
        EXPECT_EQ(outcome([&] { got = p.get_property(c.name); }), c.fails);
        EXPECT_EQ(got, c.expected);
    }
}

// A set by path first stores into the map, then passes the first and last parts on to the slots.
// "rec/in/x" therefore leaves x at 2 and is still refused, because "rec" has no slot. A failed
// walk stops before either step: "pos/x" misses its key because "pos" lives in a field, and
// "num/x" meets the number 5. An empty last part is a real key "" in the map, but for the slots it
// means the whole property.
TEST(NestedMap, SetNamesAndPathsStrictly) {
    run_set_cases(
        {
            {"id", "other", Fails::no, "", "{}"},
            {"backColor", "red", Fails::refused, "Property backColor is not supported", R"({"backColor": "red"})"},
            {"Pos", 1, Fails::refused, "Property Pos is not supported", R"({"Pos": 1})"},
            {"rec/y", 2, Fails::refused, "Sub-property y is not supported for property rec", R"({"rec": {"y": 2}})"},
            {"rec/in/x", 2, Fails::refused, "Sub-property x is not supported for property rec",
             R"({"rec": {"in": {"x": 2}}})"},
            {"id/x", 2, Fails::type, "", "{}"},
            {"rec/", 3, Fails::refused, "Property rec is not supported", R"({"rec": {"": 3}})"},
            {"box/", 3, Fails::no, "", R"({"box": {"": 3}})"},
            {"box/k", 3, Fails::refused, "Sub-property k is not supported for property box", R"({"box": {"k": 3}})"},
            {"nope/x", 1, Fails::missing_key, "", "{}"},
            {"pos/x", 1, Fails::missing_key, "", "{}"},
            {"rec/nope/x", 1, Fails::missing_key, "", "{}"},
            {"rec//x", 1, Fails::missing_key, "", "{}"},
            {"num/x", 1, Fails::type, "", "{}"},
            {"num/a/b", 1, Fails::type, "", "{}"},
            {"rec/in/x/deeper", 1, Fails::type, "", "{}"},
        },
        nullptr);
}

// The exemption covers the bare name; a path such as "id/x" is walked like others and fails on the
// text "p".
TEST(NestedMap, IdIsIgnoredEvenWhenTheMapHoldsIt) {
    Probe p;
    p.set_property("id", Value::object({{"a", 1}}));
    EXPECT_EQ(p.get_property("id"), "p");
    EXPECT_TRUE(p.log.empty());
}

// Map and slot end up different here: the map gets {"": 3} under "box", the slot the plain 3.
TEST(NestedMap, APathEndingInSlashReplacesTheWholeSlot) {
    Probe p;
    p.set_property("box/", 3);
    EXPECT_EQ(p.slot_of("box"), 3);
}

TEST(NestedMap, FixedNamesRunTheirStepsInOrder) {
    Probe p;
    p.set_property("pos", 40);
    EXPECT_EQ(p.log, (std::vector<std::string>{"pos handler", "pos filled 40"}));
    EXPECT_EQ(p.get_property("pos"), 40);
    EXPECT_EQ(p.slot_of("pos"), 40);
    EXPECT_EQ(p.properties, Probe::initial()) << "pos is not recorded";

    p.set_property("tag", "t");
    ASSERT_EQ(p.seen_at_handler.size(), 2u);
    EXPECT_EQ(p.seen_at_handler[1], "t") << "the slot is filled before the handler runs";
    EXPECT_EQ(tavlo::value::find(p.seen_at_handler[0], "tag"), nullptr) << "recorded only after it";
    EXPECT_EQ(p.properties["tag"], "t");
    EXPECT_EQ(p.get_property("tag"), "t");

    // With no flags the value reaches the handler and goes no further. Passing it on would be
    // refused, since no slot is called "only". The "tag" in the expected map is left from the step
    // above.
    p.set_property("only", 5);
    EXPECT_EQ(p.only, 5);
    EXPECT_EQ(p.properties, [] { auto v = Probe::initial(); v["tag"] = "t"; return v; }());
}

TEST(NestedMap, AFailingHandlerRecordsAndPassesNothing) {
    Probe p;
    EXPECT_THROW(p.set_property("boom", 1), tavlo::ValueError);
    EXPECT_EQ(p.properties, Probe::initial());
    EXPECT_EQ(p.slot_of("boom"), "<empty>");
}

// A sub-key that is absent, "" or 0 addresses the whole slot; another one needs the slot to hold
// an object already, so "k" is refused on an empty slot, on 3 and on "t". Keys are turned into
// text: 7 is stored as "7" and true is named True. For "unknown", which has no slot, the row
// checks that "box" stayed empty.
TEST(NestedMap, ProcessSetPropertyFillsSlotsOrRefuses) {
    struct Call {
        const char* name;
        Value value;
        Value sub;
    };
    struct Case {
        std::vector<Call> before;
        Call call;
        const char* message;  // empty: accepted
        const char* slot;
        Value slot_after;
    };
    const Value absent;
    const std::vector<Case> cases = {
        {{}, {"box", 4, absent}, "", "box", 4},
        {{}, {"box", 4, ""}, "", "box", 4},
        {{}, {"box", 4, 0}, "", "box", 4},
        {{}, {"box", 4, "k"}, "Sub-property k is not supported for property box", "box", "<empty>"},
        {{{"box", Value::object(), absent}}, {"box", 4, "k"}, "", "box", Value::parse(R"({"k": 4})")},
        {{{"box", 3, absent}}, {"box", 4, "k"}, "Sub-property k is not supported for property box", "box", 3},
        {{{"box", "t", absent}}, {"box", 4, "k"}, "Sub-property k is not supported for property box", "box", "t"},
        {{{"box", Value::object(), absent}}, {"box", 4, 7}, "", "box", Value::parse(R"({"7": 4})")},
        {{}, {"tag", 1, absent}, "Property tag is not supported", "tag", "<empty>"},
        {{}, {"unknown", 1, absent}, "Property unknown is not supported", "box", "<empty>"},
        {{}, {"unknown", 1, true}, "Sub-property True is not supported for property unknown", "box", "<empty>"},
        {{}, {"live", 7, "k"}, "", "live", Value::parse(R"({"x": 1, "k": 7})")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.call.name) + " " + c.call.sub.dump());
        Probe p;
        // These calls run outside outcome(), so a refusal during preparation ends the test.
        for (const auto& b : c.before) p.process_set_property(b.name, b.value, b.sub);
        std::string message;
        EXPECT_EQ(outcome([&] { p.process_set_property(c.call.name, c.call.value, c.call.sub); }, &message),
                  *c.message ? Fails::refused : Fails::no);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(p.slot_of(c.slot), c.slot_after);
    }
}

// The view is found again through the map, so replacing or erasing rec/in takes effect at once.
// With 3 there a sub-key has no object to enter; with the entry gone even a whole value is
// refused, unlike for the empty slot "box".
TEST(NestedMap, ALiveSlotFollowsItsPlaceInTheMap) {
    Probe p;
    // Refused ("rec" is no slot), but the entry is stored, and the view sees it.
    EXPECT_THROW(p.set_property("rec/in/x", 9), tavlo::PropertyRefusedError);
    EXPECT_EQ(p.slot_of("live"), Value::parse(R"({"x": 9})"));
    p.properties["rec"]["in"] = 3;
    std::string message;
    EXPECT_EQ(outcome([&] { p.process_set_property("live", 1, "x"); }, &message), Fails::refused);
    EXPECT_EQ(message, "Sub-property x is not supported for property live");
    p.properties["rec"].erase("in");
    EXPECT_EQ(outcome([&] { p.process_set_property("live", 1); }, &message), Fails::refused);
    EXPECT_EQ(message, "Property live is not supported");
}

// "tag" fails with the attribute error rather than a missing key because its answer is asked first
// and does not fall back to the map.
TEST(NestedMap, ReadsAnswersThenMapStrictly) {
    run_get_cases(
        {
            {"pos", Fails::no, 0},
            {"id", Fails::no, "p"},
            {"rec/in/x", Fails::no, 1},
            {"rec/in", Fails::no, Value::parse(R"({"x": 1})")},
            {"tag", Fails::attribute, nullptr},
            {"nope", Fails::missing_key, nullptr},
            {"rec/zz", Fails::missing_key, nullptr},
            {"nope/in/x", Fails::missing_key, nullptr},
            {"rec/in/x/y", Fails::type, nullptr},
            {"num/x", Fails::type, nullptr},
        },
        nullptr);
}

void lenient(NestedPropertyMap::Setup& s) {
    s.walk = NestedPropertyMap::Walk::lenient;
    s.missing_reads_absent = true;
}

// In "nope/a/b" the value is stored nowhere, yet "nope" and "b" still go to the slots, which
// refuse them. A number fails differently by position: storing into it ("num/x") is a type error,
// looking a level up in it ("num/a/x") an attribute error.
TEST(NestedMap, LenientWalkLosesMissingLevelsAndStillPassesOn) {
    run_set_cases(
        {
            {"nope/a/b", 1, Fails::refused, "Sub-property b is not supported for property nope", "{}"},
            {"rec/zz/x", 1, Fails::refused, "Sub-property x is not supported for property rec", "{}"},
            {"rec/in/x", 2, Fails::refused, "Sub-property x is not supported for property rec",
             R"({"rec": {"in": {"x": 2}}})"},
            {"nope/", 1, Fails::refused, "Property nope is not supported", "{}"},
            {"num/x", 1, Fails::type, "", "{}"},
            {"num/a/x", 1, Fails::attribute, "", "{}"},
        },
        lenient);
}

// Leniency covers missing entries, not single values: "num/x" still fails, and so does the empty
// "tag", whose answer comes before the map.
TEST(NestedMap, LenientReadsGiveAbsentForWhatIsMissing) {
    run_get_cases({{"nope", Fails::no, nullptr},
                   {"nope/a/b", Fails::no, nullptr},
                   {"rec/in/zz", Fails::no, nullptr},
                   {"rec/in/x", Fails::no, 1},
                   {"num/x", Fails::attribute, nullptr},
                   {"tag", Fails::attribute, nullptr}},
                  lenient);
}

// Where a walk meets a single value, the entry it looks for is as missing as an absent one.
void missing_entries(NestedPropertyMap::Setup& s) { s.walk = NestedPropertyMap::Walk::missing_entry; }

// Reads keep missing_reads_absent at its default here, so "rec/zz" is an error and not null.
TEST(NestedMap, AWalkThroughASingleValueCanMissItsEntry) {
    run_set_cases(
        {
            {"num/x", 1, Fails::missing_key, "", "{}"},
            {"num/a/b", 1, Fails::missing_key, "", "{}"},
            {"id/x", 2, Fails::missing_key, "", "{}"},
            {"rec/in/x/deeper", 1, Fails::missing_key, "", "{}"},
            {"nope/x", 1, Fails::missing_key, "", "{}"},
            {"rec/in/x", 2, Fails::refused, "Sub-property x is not supported for property rec",
             R"({"rec": {"in": {"x": 2}}})"},
        },
        missing_entries);
    run_get_cases({{"num/x", Fails::missing_key, nullptr},
                   {"rec/in/x/y", Fails::missing_key, nullptr},
                   {"rec/zz", Fails::missing_key, nullptr},
                   {"rec/in/x", Fails::no, 1}},
                  missing_entries);
}

// Without passing on there is nobody to refuse, so "rec/y" succeeds; the walk itself stays strict,
// as "nope/x" shows.
TEST(NestedMap, PathsCanBeStoredWithoutBeingPassedOn) {
    run_set_cases({{"rec/y", 2, Fails::no, "", R"({"rec": {"y": 2}})"},
                   {"box/", 2, Fails::no, "", R"({"box": {"": 2}})"},
                   {"nope/x", 1, Fails::missing_key, "", "{}"}},
                  [](NestedPropertyMap::Setup& s) { s.paths_passed_on = false; });
    Probe p([](NestedPropertyMap::Setup& s) { s.paths_passed_on = false; });
    p.set_property("box/", 2);
    EXPECT_EQ(p.slot_of("box"), "<empty>");
}

// The order is answers, slots, then the map. An empty slot ends the read, even though the map
// holds {} for "box"; "num" has no slot and reaches the map.
TEST(NestedMap, SlotsCanAnswerReadsBeforeTheMap) {
    Probe p([](NestedPropertyMap::Setup& s) { s.slots_answer_reads = true; });
    EXPECT_THROW(p.get_property("box"), tavlo::MissingAttributeError) << "an empty slot";
    p.process_set_property("box", 3);
    EXPECT_EQ(p.get_property("box"), 3);
    EXPECT_EQ(p.get_property("num"), 5);
    p.properties["tag"] = 1;
    EXPECT_THROW(p.get_property("tag"), tavlo::MissingAttributeError) << "answers come first";
}

TEST(ValueHolder, KeepsTheValueExactlyAndStartsAbsent) {
    tavlo::ValueHolder h;
    EXPECT_TRUE(h.get().is_null());
    for (const Value& v : {Value(30.0), Value(30), Value("30"), Value::parse(R"({"a": [1, 2]})")}) {
        h.set(v);
        EXPECT_EQ(h.get(), v);
        // The type is compared too, so 30.0 coming back as 30 is noticed even where the two
        // compare equal.
        EXPECT_EQ(h.get().type(), v.type());
    }
}

}  // namespace
