// Values nested to a given depth, built by moving each level into the next so that
// building one never copies it (a copy of a very deep value is what overflows the stack).
#pragma once

#include "tavlo/value.h"

#include <cstddef>

namespace tavlo::testing {

// `depth` lists (or one-entry records) around an empty one of the same kind: depth 1 is
// [] or {}, depth 2 is [[]] or {"k": {}}.
inline Value nested(std::size_t depth, bool records = false) {
    Value v = records ? Value::object() : Value::array();
    for (std::size_t i = 1; i < depth; ++i) {
        Value outer = records ? Value::object() : Value::array();
        if (records)
            outer["k"] = std::move(v);
        else
            outer.push_back(std::move(v));
        v = std::move(outer);
    }
    return v;
}

}  // namespace tavlo::testing
