// Nested property paths: names are plain keys or "/" paths of any depth into the records
// the map holds. A widget describes its own part as data (its fixed names, the names it
// answers itself, its extra-property slots and three switches); the engine does the rest.
//
// set_property tests, in order: "id" (ignored); a path (walked in `properties`, stored,
// then process_set_property(first, value, last) unless paths are not passed on); the
// fixed names in table order; any other name (recorded, then passed on).
// process_set_property fills a slot, or the entry of the record a slot holds, and
// otherwise refuses with "Property X is not supported" or
// "Sub-property S is not supported for property X" (PropertyRefusedError).
// Before either does anything, a value nested deeper than value::max_depth, the levels of
// its path (or the sub-property's record) counted, is a ValueError.
//
//     class AppGauge : public NestedPropertyMap {
//     public:
//         AppGauge() {
//             Setup s;
//             s.fixed = {{"value", [this](const Value& v) { move_needle(v); }, Fixed::passed_on},
//                        {"zIndex", nullptr, Fixed::fills_slot | Fixed::passed_on},
//                        {"title", [this](const Value& v) { show(v); }, Fixed::recorded}};
//             s.answers = {{"value", [this] { return value; }}, slot_answer("zIndex")};
//             s.slots = {{"value"}, {"zIndex", Slot::first_set}};
//             configure(std::move(s));
//         }
//     };
//
// A slot may also be a live view of a place the widget owns (a field, a record in
// `properties`): give it `view`, which returns that place or nullptr when there is none.
#pragma once

#include "tavlo/value.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavlo {

class NestedPropertyMap {
public:
    // One of the widget's own set-names. The steps run in this order, each only when
    // asked for: the slot of the same name takes the value, the handler runs, the value
    // is recorded in `properties`, process_set_property(name, value) is called.
    struct Fixed {
        enum Flags : unsigned { fills_slot = 1, recorded = 2, passed_on = 4 };
        Fixed(std::string name, std::function<void(const Value&)> handle, unsigned flags = 0)
            : name(std::move(name)), handle(std::move(handle)), flags(flags) {}
        std::string name;
        std::function<void(const Value&)> handle;  // may be empty
        unsigned flags;
    };

    // A name get_property answers itself, before the property map.
    struct Answer {
        std::string name;
        std::function<Value()> read;
    };

    struct Slot {
        enum Since { construction, first_set };
        Slot(std::string name, Since since = construction, std::function<Value*()> view = {},
             std::function<void(const Value&)> after_fill = {})
            : name(std::move(name)), since(since), view(std::move(view)), after_fill(std::move(after_fill)) {}
        std::string name;
        // construction: the slot exists, empty, from the start. first_set: it comes into
        // being when set_property takes the fixed name of the same name.
        Since since;
        // A live view: the slot holds whatever this place holds; nullptr means empty.
        std::function<Value*()> view;
        // The widget's own step after the slot's whole value was replaced.
        std::function<void(const Value&)> after_fill;
    };

    enum class Walk {
        // A missing level is a MissingKeyError, a level that is no record a TypeError.
        strict,
        // A missing level and a level that is no record are both a MissingKeyError: a
        // single value holds none of the entries asked for.
        missing_entry,
        // A missing level is a new record that nothing keeps (the value is lost, the call
        // goes on); going through a single value is a MissingAttributeError, storing into
        // one a TypeError.
        lenient,
    };

    struct Setup {
        std::vector<Fixed> fixed;
        std::vector<Answer> answers;
        std::vector<Slot> slots;
        Walk walk = Walk::strict;
        // Reading a name or entry that is not there gives absent instead of MissingKeyError.
        bool missing_reads_absent = false;
        // Whether a path, once stored, goes on to process_set_property.
        bool paths_passed_on = true;
        // get_property looks for a slot of the name after the answers, before the map.
        bool slots_answer_reads = false;
    };

    NestedPropertyMap() = default;
    NestedPropertyMap(const NestedPropertyMap&) = delete;
    NestedPropertyMap& operator=(const NestedPropertyMap&) = delete;
    virtual ~NestedPropertyMap() = default;

    void set_property(const std::string& property_name, const Value& value);
    Value get_property(const std::string& property_name) const;
    void process_set_property(const std::string& property_name, const Value& value,
                              const Value& sub_property = nullptr);

    Value properties = Value::object();

protected:
    void configure(Setup setup);

    // The slot's value, or nullptr when the slot is empty or does not exist.
    const Value* slot(const std::string& name) const;
    // Replaces the slot's value (creating a first_set slot); no after_fill step.
    void put_slot(const std::string& name, const Value& value);
    // The slot's value; MissingAttributeError while it is empty or does not exist.
    Value read_slot(const std::string& name) const;
    // An answer that reads the slot of that name.
    Answer slot_answer(const std::string& name) const;

private:
    struct SlotState {
        Slot decl;
        bool exists = false;
        std::optional<Value> value;
    };
    SlotState* find_slot(const std::string& name);
    const SlotState* find_slot(const std::string& name) const;
    Value* place_of(SlotState& s);

    void set_path(const std::string& property_name, const Value& value);
    Value get_path(const std::string& property_name) const;
    Value missing(const std::string& what) const;

    Setup setup_;
    std::vector<SlotState> slots_;
};

}  // namespace tavlo
