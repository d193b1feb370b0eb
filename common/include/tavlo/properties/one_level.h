// The one-level property map: names are plain keys or "record/entry" paths (exactly one
// "/") into a record the map holds; "id" is fixed at construction; a value is recorded
// before it is applied. A widget's own part is a table of rules, from a plain name or a
// record entry to a small handler (PropertyRules), which process_set_property dispatches.
#pragma once

#include "tavlo/properties/rules.h"
#include "tavlo/value.h"

#include <string>

namespace tavlo {

class OneLevelPropertyMap : public PropertyRules {
public:
    OneLevelPropertyMap() = default;
    OneLevelPropertyMap(const OneLevelPropertyMap&) = delete;
    OneLevelPropertyMap& operator=(const OneLevelPropertyMap&) = delete;
    virtual ~OneLevelPropertyMap() = default;

    // Records the value (in the map, or as the entry of a record the map holds), then
    // applies it. "id" is ignored. A path with more than one "/" is a
    // WrongNumberOfValuesError, a record name the map lacks a MissingKeyError, and one that
    // holds a single value a TypeError; all three before anything is recorded. So is a
    // value nested deeper than value::max_depth, the path's record counted (ValueError).
    void set_property(const std::string& property_name, const Value& value);
    // The recorded value (a path reads a record's entry); MissingKeyError when not recorded.
    virtual Value get_property(const std::string& property_name) const;
    // Applies without recording. A true sub-property selects the record entry rules of
    // `property_name`; otherwise its plain rule. A name without a rule does nothing.
    void process_set_property(const std::string& property_name, const Value& value,
                              const Value& sub_property = nullptr);

    Value properties = Value::object();
};

}  // namespace tavlo
