// The table every property form applies its values through: from a plain name, a record's
// entry, or any other name or entry, to a small handler. A widget or container fills it
// once, in its constructor; the form's process_set_property looks the rules up in order
// and applies the first that matches.
#pragma once

#include "tavlo/value.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace tavlo {

class PropertyRules {
public:
    // `value` is the value applied; `entry` the entry name for entry rules, the property
    // name for other_names, empty for a plain name.
    using Handler = std::function<void(const Value& value, const std::string& entry)>;

    struct Rule {
        enum class Kind { plain, entry, other_entries, other_names };
        Kind kind;
        std::string name;   // the plain name, or the record's name
        std::string entry;  // Kind::entry only
        Handler apply;
    };
    static Rule plain(std::string name, Handler h) { return {Rule::Kind::plain, std::move(name), {}, std::move(h)}; }
    static Rule entry(std::string record, std::string entry, Handler h) {
        return {Rule::Kind::entry, std::move(record), std::move(entry), std::move(h)};
    }
    // Every entry of the record that no Kind::entry rule names, new ones included.
    static Rule other_entries(std::string record, Handler h) {
        return {Rule::Kind::other_entries, std::move(record), {}, std::move(h)};
    }
    // Every plain name that no Kind::plain rule names.
    static Rule other_names(Handler h) { return {Rule::Kind::other_names, {}, {}, std::move(h)}; }

protected:
    void set_rules(std::vector<Rule> rules) { rules_ = std::move(rules); }
    // A true sub-property selects the entry rules of `property_name`; otherwise its plain
    // rule. A name without a rule does nothing. A value nested deeper than value::max_depth
    // (an entry counting its record) is a ValueError before any rule runs.
    void apply_rules(const std::string& property_name, const Value& value, const Value& sub_property = nullptr) const;

private:
    std::vector<Rule> rules_;
};

// A table made of several: the tables one after the other, in order.
std::vector<PropertyRules::Rule> join_rules(std::initializer_list<std::vector<PropertyRules::Rule>> tables);

}  // namespace tavlo
