/*
 * Reads and writes named attributes; a name with "/" addresses one entry of an attribute that
 * holds a record. A write checks the depth, stores the value and then calls process_set_property,
 * which therefore runs with the value already in place. Reads and entry writes share the same
 * lookup, which throws when the attribute is missing.
 */
#include "tavlo/properties/attributes.h"

#include "tavlo/errors.h"

namespace tavlo {

std::pair<std::string, std::string> AttributeProperties::split(const std::string& property_name) const {
    return value::split_record_path(property_name);
}

bool AttributeProperties::has_attribute(const std::string& name) const {
    return attributes_.contains(name);
}

std::optional<Value> AttributeProperties::stored(const std::string& name) const {
    // Gives a copy, and takes absence as an ordinary answer where attribute throws.
    if (const Value* v = value::find(attributes_, name)) return *v;
    return std::nullopt;
}

const Value& AttributeProperties::attribute(const std::string& name) const {
    if (const Value* v = value::find(attributes_, name)) return *v;
    throw MissingAttributeError("'" + class_name_ + "' object has no attribute '" + name + "'");
}

const Value& AttributeProperties::record(const std::string& name) const {
    const Value& v = attribute(name);
    if (!v.is_object())
        throw TypeError("attribute '" + name + "' of '" + class_name_ + "' holds " +
                        value::kind_name(v) + ", not a record");
    return v;
}

Value& AttributeProperties::record(const std::string& name) {
    // The const overload does the lookup and the checks; the cast only restores the write access
    // this non-const object already has.
    return const_cast<Value&>(static_cast<const AttributeProperties*>(this)->record(name));
}

void AttributeProperties::set_property(const std::string& property_name, const Value& value) {
    value::check_path_depth(value, property_name);
    if (property_name.find('/') == std::string::npos) {
        store(property_name, value);
        process_set_property(property_name, value);
        return;
    }
    const auto [name, entry] = split(property_name);
    // The attribute must already hold a record, but the entry may be new: operator[] adds it.
    record(name)[entry] = value;
    process_set_property(name, value, entry);
}

Value AttributeProperties::get_property(const std::string& property_name) const {
    if (property_name.find('/') == std::string::npos) return attribute(property_name);
    const auto [name, entry] = split(property_name);
    return value::at(record(name), entry);
}

}  // namespace tavlo
