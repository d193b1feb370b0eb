/*
 * Picks at most one rule for a property or for one entry of it, and applies it. An exact match
 * wins wherever it stands in the table; otherwise the first catch-all of the right kind is used,
 * and with neither the value is ignored without an error.
 */
#include "tavlo/properties/rules.h"

namespace tavlo {

void PropertyRules::apply_rules(const std::string& property_name, const Value& value,
                                const Value& sub_property) const {
    using Kind = Rule::Kind;
    const bool is_entry = value::truthy(sub_property);
    // Every form's process_set_property comes through here before a handler copies the value.
    value::check_depth(value, is_entry ? 1 : 0, property_name);
    const std::string entry = is_entry ? value::text(sub_property) : std::string();
    const Rule* fallback = nullptr;
    for (const auto& rule : rules_) {
        if (!is_entry) {
            if (rule.kind == Kind::plain && rule.name == property_name) return rule.apply(value, {});
            // Only remembered, since an exact rule may still follow.
            if (rule.kind == Kind::other_names && !fallback) fallback = &rule;
            continue;
        }
        if (rule.name != property_name) continue;
        if (rule.kind == Kind::entry && rule.entry == entry) return rule.apply(value, entry);
        if (rule.kind == Kind::other_entries && !fallback) fallback = &rule;
    }
    // A catch-all is told which entry or property it was chosen for; an exact plain rule gets an
    // empty name.
    if (fallback) fallback->apply(value, is_entry ? entry : property_name);
}

// Table order is kept, so among equal rules the one from the earlier table wins.
std::vector<PropertyRules::Rule> join_rules(std::initializer_list<std::vector<PropertyRules::Rule>> tables) {
    std::vector<PropertyRules::Rule> joined;
    std::size_t count = 0;
    for (const auto& table : tables) count += table.size();
    joined.reserve(count);  // every widget keeps its table: no room left over
    for (const auto& table : tables) joined.insert(joined.end(), table.begin(), table.end());
    return joined;
}

}  // namespace tavlo
