/*
 * Keeps properties in a map where a name with "/" reaches one entry of a record and no deeper.
 * Each accepted write is stored first and then handed to process_set_property, which here runs the
 * rules for that name and entry.
 */
#include "tavlo/properties/one_level.h"

#include "tavlo/errors.h"

namespace tavlo {

namespace {

bool is_path(const std::string& name) { return name.find('/') != std::string::npos; }

// A template, so that one check serves both the const map of a read and the writable map of a set.
template <class Map>
auto& record_of(Map& properties, const std::string& name) {
    auto& record = value::at(properties, name);
    if (!record.is_object())
        throw TypeError("property \"" + name + "\" holds " + value::kind_name(record) + " " +
                        value::repr(record) + ", not a record");
    return record;
}

}  // namespace

void OneLevelPropertyMap::set_property(const std::string& property_name, const Value& value) {
    value::check_path_depth(value, property_name);
    // Setting "id" does nothing and raises no error, though its value has passed the depth check
    // by then.
    if (property_name == "id") return;
    if (!is_path(property_name)) {
        properties[property_name] = value;
        process_set_property(property_name, value);
        return;
    }
    const auto [name, entry] = value::split_record_path(property_name);
    // The record must be there already; the entry is added if it is new.
    record_of(properties, name)[entry] = value;
    process_set_property(name, value, entry);
}

Value OneLevelPropertyMap::get_property(const std::string& property_name) const {
    if (!is_path(property_name)) return value::at(properties, property_name);
    const auto [name, entry] = value::split_record_path(property_name);
    return value::at(record_of(properties, name), entry);
}

void OneLevelPropertyMap::process_set_property(const std::string& property_name, const Value& value,
                                               const Value& sub_property) {
    apply_rules(property_name, value, sub_property);
}

}  // namespace tavlo
