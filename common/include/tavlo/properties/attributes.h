// Attribute properties: every property is an attribute of the widget, kept in a table
// beside the Tk widget (so no name can clobber the widget itself). A path "name/entry"
// addresses one entry of a record attribute; exactly one "/" is accepted. Values are
// applied through the owner's table of rules (PropertyRules).
#pragma once

#include "tavlo/properties/rules.h"
#include "tavlo/value.h"

#include <optional>
#include <string>

namespace tavlo {

class AttributeProperties : public PropertyRules {
public:
    explicit AttributeProperties(std::string class_name) : class_name_(std::move(class_name)) {}
    virtual ~AttributeProperties() = default;

    // Stores the value as an attribute (or record entry), then applies it. A value nested
    // deeper than value::max_depth, the record counted, is a ValueError and stores nothing.
    virtual void set_property(const std::string& property_name, const Value& value);
    Value get_property(const std::string& property_name) const;
    // Applies without storing: the rule of the name (or, with a sub-property, of the entry).
    virtual void process_set_property(const std::string& property_name, const Value& value,
                                      const Value& sub_property = nullptr) {
        apply_rules(property_name, value, sub_property);
    }

    bool has_attribute(const std::string& name) const;
    // The attribute's value, or nullopt when it was never stored.
    std::optional<Value> stored(const std::string& name) const;
    // MissingAttributeError when the attribute was never stored.
    const Value& attribute(const std::string& name) const;
    // All attributes in the order they were first stored.
    const Value& attributes() const { return attributes_; }

protected:
    void store(const std::string& name, const Value& value) { attributes_[name] = value; }

private:
    // Splits a path into attribute and entry; WrongNumberOfValuesError for more than one "/".
    std::pair<std::string, std::string> split(const std::string& property_name) const;
    const Value& record(const std::string& name) const;
    Value& record(const std::string& name);

    std::string class_name_;
    Value attributes_ = Value::object();
};

}  // namespace tavlo
