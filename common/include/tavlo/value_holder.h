// Where a widget keeps its "value" apart from its property map: the value exactly as it
// was last set, absent until then.
#pragma once

#include "tavlo/value.h"

namespace tavlo {

class ValueHolder {
public:
    void set(const Value& value) { value_ = value; }
    const Value& get() const { return value_; }

private:
    Value value_;
};

}  // namespace tavlo
