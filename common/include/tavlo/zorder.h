// Z-order restacking among sibling windows. Library widgets that keep a z-order number
// register their Tk window with a getter for the number's live value, so a sibling's
// restack can compare it; windows that keep none are moved by the first pass only.
#pragma once

#include "tavlo/tk/session.h"
#include "tavlo/value.h"

#include <functional>
#include <memory>
#include <optional>

namespace tavlo::zorder {

using Getter = std::function<std::optional<Value>()>;  // nullopt: keeps no number

// Registration for as long as the widget lives. Once its release has returned, on any
// thread, the getter is not running and is not called again.
class Registration {
public:
    Registration() = default;
    Registration(const tk::Session& session, std::string path, Getter getter);
    Registration(Registration&& o) noexcept;
    Registration& operator=(Registration&& o) noexcept;
    ~Registration();

    struct Entry;  // the getter, shared with the restacking that calls it

private:
    void release();
    const tk::Session* session_ = nullptr;
    std::string path_;
    std::shared_ptr<Entry> entry_;
};

// The number a window keeps, or nullopt for a window without one.
std::optional<Value> zindex_of(const tk::Session& session, const std::string& path);

// Restacks the children of `path`'s container: all lowered in ascending y (smallest y ends
// on top), then each with a number strictly greater than `own` lowered just below `path`,
// largest y first. Toplevel children are left alone. Uncomparable numbers raise
// TypeError; moves made so far stay.
void restack(tk::Session& session, const std::string& path, const Value& own);

}  // namespace tavlo::zorder
