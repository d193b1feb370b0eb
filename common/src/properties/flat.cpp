#include "tavlo/properties/flat.h"

namespace tavlo {

void FlatPropertyMap::set_property(const std::string& property_name, const Value& value) {
    // Every "/" is part of the name here, so no path adds a level.
    value::check_depth(value, 0, property_name);
    if (property_name == "id") return;
    properties[property_name] = value;
    process_set_property(property_name, value);
}

Value FlatPropertyMap::get_property(const std::string& property_name) const {
    return value::at(properties, property_name);
}

}  // namespace tavlo
