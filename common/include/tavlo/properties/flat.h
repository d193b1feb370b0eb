// The flat property map: every name is a plain key (a "/" is part of the name), "id" is
// fixed at construction, and a value is recorded before it is applied, then applied
// through the owner's table of rules (PropertyRules).
#pragma once

#include "tavlo/properties/rules.h"
#include "tavlo/value.h"

#include <string>

namespace tavlo {

class FlatPropertyMap : public PropertyRules {
public:
    virtual ~FlatPropertyMap() = default;

    // Records the value under the name, then applies it; "id" is ignored. A value nested
    // deeper than value::max_depth is a ValueError and records nothing.
    void set_property(const std::string& property_name, const Value& value);
    // The recorded value; MissingKeyError for a name never recorded.
    Value get_property(const std::string& property_name) const;
    // Applies a value without recording it: the plain rule of the name, if any.
    virtual void process_set_property(const std::string& property_name, const Value& value) {
        apply_rules(property_name, value);
    }

    // The recorded values, in the order they were first recorded.
    Value properties = Value::object();
};

}  // namespace tavlo
