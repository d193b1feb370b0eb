/*
 * Keeps a process-wide map from session and window path to a getter for that window's stacking
 * value, and orders sibling windows by it. A Registration enters its getter when built and removes
 * it when released; a moved-from one has a null session and removes nothing. restack first orders
 * the siblings by position, then asks zindex_of which of them belong beneath the given window.
 */
#include "tavlo/zorder.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace tavlo::zorder {

namespace {
using Key = std::pair<const tk::Session*, std::string>;
std::mutex registry_mutex;
std::map<Key, Getter>& registry() {
    // Created on first use, so a registration made during static initialization finds it ready.
    static std::map<Key, Getter> r;
    return r;
}
}  // namespace

Registration::Registration(const tk::Session& session, std::string path, Getter getter)
    : session_(&session), path_(std::move(path)) {
    std::lock_guard lock(registry_mutex);
    registry()[{session_, path_}] = std::move(getter);
}

Registration::Registration(Registration&& o) noexcept : session_(o.session_), path_(std::move(o.path_)) {
    o.session_ = nullptr;
}

Registration& Registration::operator=(Registration&& o) noexcept {
    if (this != &o) {
        // Drops the entry held so far, which would otherwise stay in the map with no owner.
        release();
        session_ = o.session_;
        path_ = std::move(o.path_);
        o.session_ = nullptr;
    }
    return *this;
}

Registration::~Registration() { release(); }

void Registration::release() {
    if (!session_) return;
    std::lock_guard lock(registry_mutex);
    registry().erase({session_, path_});
    session_ = nullptr;
}

std::optional<Value> zindex_of(const tk::Session& session, const std::string& path) {
    Getter getter;
    {
        std::lock_guard lock(registry_mutex);
        auto it = registry().find({&session, path});
        if (it == registry().end()) return std::nullopt;
        // Copied so that it runs after the lock is released: a getter that itself uses the
        // registry would otherwise block on the mutex.
        getter = it->second;
    }
    return getter();
}

void restack(tk::Session& s, const std::string& path, const Value& own) {
    Tcl_Interp* interp = s.interp();
    const std::string parent = s.call("winfo", "parent", path).str();
    struct Child {
        std::string path;
        long long y;
    };
    std::vector<Child> children;
    for (const auto& c : s.call("winfo", "children", parent).elements(interp)) {
        const std::string p = c.str();
        // A toplevel (a dialog, a menu) stacks among the screen's windows, not its
        // parent's children: lowering it would hide it behind the main window.
        if (s.call("winfo", "toplevel", p).str() == p) continue;
        children.push_back({p, s.call("winfo", "y", p).to_int(interp)});
    }
    std::stable_sort(children.begin(), children.end(),
                     [](const Child& a, const Child& b) { return a.y < b.y; });
    // Each call sends a window to the bottom, so the last one ends lowest: y of 10, 50 and 90
    // leaves 10 on top and 90 at the bottom.
    for (const auto& c : children) s.call("lower", c.path);
    // Each window lowered here lands directly beneath path, above those placed before it. Going
    // from the largest y keeps the order just made. Siblings without a registered value stay where
    // they are.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (it->path == path) continue;
        const auto z = zindex_of(s, it->path);
        if (z && value::compare(*z, own) > 0) s.call("lower", it->path, path);
    }
}

}  // namespace tavlo::zorder
