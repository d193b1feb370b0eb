/*
 * Maps a session and window path to a getter for that widget's z value, and stacks sibling windows
 * by those values. A Registration owns its entry until released; zindex_of finds an entry and
 * calls its getter, and restack asks it about the siblings. The registry lock is dropped before an
 * entry's own lock is taken, so a slow getter does not block lookups of other paths.
 */
#include "tavlo/zorder.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace tavlo::zorder {

// A getter is called with its entry's lock held, which its release takes: a widget let go
// of on another thread waits for a sibling's restack reading its number.
struct Registration::Entry {
    std::mutex calling;
    bool released = false;
    Getter getter;
};

namespace {
using Key = std::pair<const tk::Session*, std::string>;
std::mutex registry_mutex;
std::map<Key, std::shared_ptr<Registration::Entry>>& registry() {
    static std::map<Key, std::shared_ptr<Registration::Entry>> r;
    return r;
}
}  // namespace

Registration::Registration(const tk::Session& session, std::string path, Getter getter)
    : session_(&session), path_(std::move(path)), entry_(std::make_shared<Entry>()) {
    entry_->getter = std::move(getter);
    std::lock_guard lock(registry_mutex);
    // A second registration of the same path takes the first one's place.
    registry()[{session_, path_}] = entry_;
}

Registration::Registration(Registration&& o) noexcept
    : session_(o.session_), path_(std::move(o.path_)), entry_(std::move(o.entry_)) {
    o.session_ = nullptr;
}

Registration& Registration::operator=(Registration&& o) noexcept {
    if (this != &o) {
        release();
        session_ = o.session_;
        path_ = std::move(o.path_);
        entry_ = std::move(o.entry_);
        o.session_ = nullptr;
    }
    return *this;
}

Registration::~Registration() { release(); }

void Registration::release() {
    if (!session_) return;
    {
        std::lock_guard lock(registry_mutex);
        auto it = registry().find({session_, path_});
        // A newer registration may hold this path by now; comparing entries keeps it in the map.
        if (it != registry().end() && it->second == entry_) registry().erase(it);
    }
    {
        std::lock_guard lock(entry_->calling);
        // A reader may have copied the entry before it left the map; the flag stops it calling the
        // getter after release.
        entry_->released = true;
    }
    session_ = nullptr;
    entry_.reset();
}

std::optional<Value> zindex_of(const tk::Session& session, const std::string& path) {
    std::shared_ptr<Registration::Entry> entry;
    {
        std::lock_guard lock(registry_mutex);
        auto it = registry().find({&session, path});
        if (it == registry().end()) return std::nullopt;
        entry = it->second;
    }
    std::lock_guard lock(entry->calling);
    if (entry->released) return std::nullopt;
    return entry->getter();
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
    // Each window goes to the very bottom, so the largest y ends lowest: with y of 0, 40 and 80, 0
    // is on top.
    for (const auto& c : children) s.call("lower", c.path);
    // Siblings with a greater value go directly below path, the largest y first, so each lands
    // above the one before. If A (y 0) and C (y 80) both exceed path B, the result from the top is
    // B, A, C.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (it->path == path) continue;
        const auto z = zindex_of(s, it->path);
        if (z && value::compare(*z, own) > 0) s.call("lower", it->path, path);
    }
}

}  // namespace tavlo::zorder
