/*
 * Keeps properties as a tree of records, with some names also held in declared slots: a slot has a
 * value of its own or a view onto a place elsewhere. A write to a path walks the tree; a fixed
 * name follows its flags; other names are recorded and handed to process_set_property, which fills
 * the slot or refuses. Reads try the path, then the answers, then the slots if enabled, then the
 * tree. configure() supplies the slots and rules that all of this consults.
 */
#include "tavlo/properties/nested.h"

#include "tavlo/errors.h"

namespace tavlo {

namespace {

bool is_path(const std::string& name) { return name.find('/') != std::string::npos; }

std::string quote(const std::string& s) { return value::repr(Value(s)); }

[[noreturn]] void through_single_value(const Value& v, const std::string& key) {
    throw MissingAttributeError(value::kind_name(v) + " " + value::repr(v) +
                                " has no entries to go through (looking for " + quote(key) + ")");
}

[[noreturn]] void store_into_single_value(const Value& v, const std::string& key) {
    throw TypeError(value::kind_name(v) + " " + value::repr(v) + " holds no entries (storing " +
                    quote(key) + ")");
}

}  // namespace

// Starts the slots afresh, dropping values held by earlier ones. A slot declared since
// construction exists at once but has no value yet, so until one is put in, reading it raises
// MissingAttributeError.
void NestedPropertyMap::configure(Setup setup) {
    setup_ = std::move(setup);
    slots_.clear();
    for (auto& decl : setup_.slots) slots_.push_back({decl, decl.since == Slot::construction, std::nullopt});
}

NestedPropertyMap::SlotState* NestedPropertyMap::find_slot(const std::string& name) {
    for (auto& s : slots_)
        if (s.decl.name == name) return &s;
    return nullptr;
}

const NestedPropertyMap::SlotState* NestedPropertyMap::find_slot(const std::string& name) const {
    return const_cast<NestedPropertyMap*>(this)->find_slot(name);
}

// Null has three causes: the slot does not exist yet, its view has no place at the moment, or its
// own value was never put in. The view is asked on every call, so the pointer is for immediate
// use, not for keeping.
Value* NestedPropertyMap::place_of(SlotState& s) {
    if (!s.exists) return nullptr;
    if (s.decl.view) return s.decl.view();
    return s.value ? &*s.value : nullptr;
}

const Value* NestedPropertyMap::slot(const std::string& name) const {
    auto* self = const_cast<NestedPropertyMap*>(this);
    SlotState* s = self->find_slot(name);
    return s ? self->place_of(*s) : nullptr;
}

// Also brings the slot into existence, which process_set_property requires before it accepts a
// whole value. An undeclared name is a logic_error.
void NestedPropertyMap::put_slot(const std::string& name, const Value& value) {
    SlotState* s = find_slot(name);
    if (!s) throw std::logic_error("no slot named " + quote(name) + " was declared");
    s->exists = true;
    if (s->decl.view) {
        if (Value* place = s->decl.view()) *place = value;
    } else {
        s->value = value;
    }
}

Value NestedPropertyMap::read_slot(const std::string& name) const {
    if (const Value* v = slot(name)) return *v;
    throw MissingAttributeError("no value has been put in " + quote(name) + " yet");
}

// The value is read when the answer is called, not now. The answer holds this map's address, so it
// works only while the map lives at that address.
NestedPropertyMap::Answer NestedPropertyMap::slot_answer(const std::string& name) const {
    return {name, [this, name] { return read_slot(name); }};
}

Value NestedPropertyMap::missing(const std::string& what) const {
    if (setup_.missing_reads_absent) return nullptr;
    throw MissingKeyError(quote(what));
}

// For "a/b/c" the walk goes from properties to a, then to b, and stores the value there as c. Only
// the last entry may be new; the levels above it are looked up and never created in the tree. The
// name must contain a "/", as set_property ensures.
void NestedPropertyMap::set_path(const std::string& property_name, const Value& value) {
    const auto parts = value::split_path(property_name);
    const std::string& last = parts.back();
    Value* record = nullptr;
    if (setup_.walk != Walk::lenient) {
        const bool entries_only = setup_.walk == Walk::missing_entry;
        // value::at raises MissingKeyError for a missing entry but TypeError for a value that is
        // no record; under Walk::missing_entry both come out as MissingKeyError.
        auto step = [&](Value& from, const std::string& key) -> Value& {
            if (entries_only && !from.is_object()) throw MissingKeyError(quote(key));
            return value::at(from, key);
        };
        record = &step(properties, parts.front());
        for (std::size_t i = 1; i + 1 < parts.size(); ++i) record = &step(*record, parts[i]);
        if (!record->is_object()) {
            if (entries_only) throw MissingKeyError(quote(last));
            store_into_single_value(*record, last);
        }
        (*record)[last] = value;
    } else {
        // A missing level becomes a record that nothing refers to, so the value goes nowhere.
        Value orphan;
        // Once a level is missing, the following ones are missing in the empty orphan too, so the
        // same object serves a path of any length.
        auto step = [&](Value& from, const std::string& key) {
            Value* next = value::find(from, key);
            if (next) return next;
            orphan = Value::object();
            return &orphan;
        };
        record = step(properties, parts.front());
        for (std::size_t i = 1; i + 1 < parts.size(); ++i) {
            if (!record->is_object()) through_single_value(*record, parts[i]);
            record = step(*record, parts[i]);
        }
        if (!record->is_object()) store_into_single_value(*record, last);
        (*record)[last] = value;
    }
    // Runs after the entry is stored, so a refusal thrown from here leaves the tree already
    // changed.
    if (setup_.paths_passed_on) process_set_property(parts.front(), value, last);
}

// The walks differ in what stops them. Lenient gives null for a missing entry but raises
// MissingAttributeError on a single value in the way; missing_entry sends both cases to missing();
// otherwise a missing entry goes to missing() and a single value is the TypeError of value::find.
Value NestedPropertyMap::get_path(const std::string& property_name) const {
    const auto parts = value::split_path(property_name);
    const bool lenient = setup_.walk == Walk::lenient;
    const Value* record = &properties;
    for (const auto& part : parts) {
        if (lenient && !record->is_object()) through_single_value(*record, part);
        if (setup_.walk == Walk::missing_entry && !record->is_object()) return missing(part);
        record = value::find(*record, part);
        if (!record) {
            if (lenient) return nullptr;
            return missing(part);
        }
    }
    return *record;
}

void NestedPropertyMap::set_property(const std::string& property_name, const Value& value) {
    // The path's levels count, so a record grown one level at a time stops at the limit too.
    value::check_path_depth(value, property_name);
    if (property_name == "id") return;
    if (is_path(property_name)) return set_path(property_name, value);
    for (const auto& fixed : setup_.fixed) {
        if (fixed.name != property_name) continue;
        // Must come before the steps below: process_set_property refuses a slot that does not
        // exist yet.
        if (SlotState* s = find_slot(property_name); s && s->decl.since == Slot::first_set) s->exists = true;
        if (fixed.flags & Fixed::fills_slot) put_slot(property_name, value);
        if (fixed.handle) fixed.handle(value);
        if (fixed.flags & Fixed::recorded) properties[property_name] = value;
        if (fixed.flags & Fixed::passed_on) process_set_property(property_name, value);
        return;
    }
    properties[property_name] = value;
    process_set_property(property_name, value);
}

Value NestedPropertyMap::get_property(const std::string& property_name) const {
    if (is_path(property_name)) return get_path(property_name);
    for (const auto& answer : setup_.answers)
        if (answer.name == property_name) return answer.read();
    // A slot that exists answers even when it has no value: read_slot then raises, and the tree is
    // not tried.
    if (setup_.slots_answer_reads) {
        if (const SlotState* s = find_slot(property_name); s && s->exists) return read_slot(property_name);
    }
    if (const Value* v = value::find(properties, property_name)) return *v;
    return missing(property_name);
}

void NestedPropertyMap::process_set_property(const std::string& property_name, const Value& value,
                                             const Value& sub_property) {
    // A value going in as an entry lies one record deeper than one replacing the whole slot, so it
    // may nest one level less.
    value::check_depth(value, value::truthy(sub_property) ? 1 : 0, property_name);
    SlotState* s = find_slot(property_name);
    if (value::truthy(sub_property)) {
        const std::string entry = value::text(sub_property);
        Value* record = s ? place_of(*s) : nullptr;
        if (!record || !record->is_object())
            throw PropertyRefusedError("Sub-property " + entry + " is not supported for property " +
                                       property_name);
        (*record)[entry] = value;
        // An entry changes the slot's record in place and ends here; after_fill runs only when the
        // whole value is replaced.
        return;
    }
    if (!s || !s->exists) throw PropertyRefusedError("Property " + property_name + " is not supported");
    if (s->decl.view) {
        // A view onto a place that is not there has nothing to replace.
        Value* place = s->decl.view();
        if (!place) throw PropertyRefusedError("Property " + property_name + " is not supported");
        *place = value;
    } else {
        s->value = value;
    }
    // Called last, so the callback finds the new value already in the slot. put_slot does not call
    // it.
    if (s->decl.after_fill) s->decl.after_fill(value);
}

}  // namespace tavlo
