// The flat property map: every name is a plain key (a "/" is part of the name), "id" is
// fixed at construction, and a value is recorded before it is applied.
#pragma once

#include "tavlo/value.h"

#include <string>

namespace tavlo {

class FlatPropertyMap {
public:
    virtual ~FlatPropertyMap() = default;

    // Records the value under the name, then applies it; "id" is ignored.
    void set_property(const std::string& property_name, const Value& value);
    // The recorded value; MissingKeyError for a name never recorded.
    Value get_property(const std::string& property_name) const;
    // Applies a value without recording it.
    virtual void process_set_property(const std::string& property_name, const Value& value) = 0;

    // The recorded values, in the order they were first recorded.
    Value properties = Value::object();
};

}  // namespace tavlo
