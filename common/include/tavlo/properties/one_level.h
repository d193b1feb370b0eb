// The one-level property map: names are plain keys or "record/entry" paths (exactly one
// "/") into a record the map holds; "id" is fixed at construction; a value is recorded
// before it is applied. A widget's own part is a table of rules, from a plain name or a
// record entry to a small handler, which process_set_property dispatches.
#pragma once

#include "tavlo/value.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tavlo {

class OneLevelPropertyMap {
public:
    // `value` is the value applied; `entry` the entry name (empty for a plain name).
    using Handler = std::function<void(const Value& value, const std::string& entry)>;

    struct Rule {
        enum class Kind { plain, entry, other_entries };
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

    OneLevelPropertyMap() = default;
    OneLevelPropertyMap(const OneLevelPropertyMap&) = delete;
    OneLevelPropertyMap& operator=(const OneLevelPropertyMap&) = delete;
    virtual ~OneLevelPropertyMap() = default;

    // Records the value (in the map, or as the entry of a record the map holds), then
    // applies it. "id" is ignored. A path with more than one "/" is a
    // WrongNumberOfValuesError, a record name the map lacks a MissingKeyError, and one that
    // holds a single value a TypeError; all three before anything is recorded.
    void set_property(const std::string& property_name, const Value& value);
    // The recorded value (a path reads a record's entry); MissingKeyError when not recorded.
    virtual Value get_property(const std::string& property_name) const;
    // Applies without recording. A true sub-property selects the record entry rules of
    // `property_name`; otherwise its plain rule. A name without a rule does nothing.
    void process_set_property(const std::string& property_name, const Value& value,
                              const Value& sub_property = nullptr);

    Value properties = Value::object();

protected:
    // The widget's table; rules are looked up in order, the first match applies.
    void set_rules(std::vector<Rule> rules) { rules_ = std::move(rules); }

private:
    std::vector<Rule> rules_;
};

}  // namespace tavlo
