// Windows the library made: destroyed with their object once it owns them, and before the
// variables they showed. Their names are numbered and used again: Tk keeps the last part of
// every window path it has seen for the life of the process, so fresh names would grow it
// by each window ever made.
#include "tavlo/tk/session.h"

#include <tk.h>

#include <charconv>
#include <system_error>
#include <map>
#include <mutex>
#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tavlo::tk {

namespace {
constexpr std::string_view prefix = "tavlo";
}  // namespace

struct Session::Names {
    struct Name {
        std::string path;  // the window path it was given out for
        unsigned long holders = 0;  // OwnedWindows with it in their path
    };
    std::mutex mutex;
    std::set<unsigned long> free;  // given back; the smallest goes out first
    unsigned long highest = 0;
    std::unordered_map<unsigned long, Name> out;
    // Given out and held by no OwnedWindow, by path: back once Tk has no such window.
    std::map<std::string, unsigned long> unheld;

    // The numbered names of `path` given out for it and its ancestors, each with the path
    // that ends in it.
    template <class F>
    void each_in(const std::string& path, F&& f) {
        for (std::size_t dot = path.find('.'); dot != std::string::npos;) {
            const std::size_t next = path.find('.', dot + 1);
            const std::string_view part = std::string_view(path).substr(dot + 1, next - dot - 1);
            dot = next;
            if (!part.starts_with(prefix)) continue;
            const std::string_view digits = part.substr(prefix.size());
            unsigned long n = 0;
            if (std::from_chars(digits.data(), digits.data() + digits.size(), n).ec != std::errc()) continue;
            // The path it went out for tells a name of ours from one that only looks alike.
            const auto it = out.find(n);
            if (it != out.end() && std::string_view(path).substr(0, next) == it->second.path) f(n, it->second);
        }
    }
};

std::shared_ptr<Session::Names> Session::make_names() { return std::make_shared<Names>(); }

std::string Session::child_path(const std::string& parent) {
    std::lock_guard lock(names_->mutex);
    unsigned long n = 0;
    if (names_->free.empty()) {
        n = ++names_->highest;
    } else {
        n = *names_->free.begin();
        names_->free.erase(names_->free.begin());
    }
    std::string path = (parent == "." ? std::string() : parent) + "." + std::string(prefix) + std::to_string(n);
    names_->out[n] = {path, 0};
    names_->unheld.emplace(path, n);
    return path;
}

void Session::hold_names(const std::string& path) {
    std::lock_guard lock(names_->mutex);
    names_->each_in(path, [&](unsigned long, Names::Name& name) {
        if (name.holders++ == 0) names_->unheld.erase(name.path);
    });
}

void Session::give_back_names(const std::string& path) {
    // The lock is taken inside the call: Tk runs no script in what is asked here.
    with_interp([&](Tcl_Interp* interp) {
        Names& names = *names_;
        std::lock_guard lock(names.mutex);
        // Candidates: this path and its ancestors, once no OwnedWindow holds them, and every
        // unheld window that lay under it.
        std::vector<std::map<std::string, unsigned long>::iterator> candidates;
        names.each_in(path, [&](unsigned long n, Names::Name& name) {
            if (name.holders > 0) --name.holders;
            if (name.holders == 0) candidates.push_back(names.unheld.emplace(name.path, n).first);
        });
        for (auto it = names.unheld.lower_bound(path + "."), end = names.unheld.lower_bound(path + "/"); it != end;
             ++it)
            candidates.push_back(it);
        // Only what Tk no longer has goes back: a window Tk is still destroying keeps its name.
        const Tk_Window main = Tk_MainWindow(interp);
        for (const auto it : candidates) {
            if (main && Tk_NameToWindow(interp, it->first.c_str(), main)) continue;
            names.out.erase(it->second);
            names.free.insert(it->second);
            names.unheld.erase(it);
        }
        Tcl_ResetResult(interp);
    });
}

OwnedWindow::OwnedWindow(std::shared_ptr<Session> session, std::string path)
    : Window(std::move(session), std::move(path)) {
    if (session_) session_->hold_names(path_);
}

OwnedWindow::~OwnedWindow() {
    // Not owned: a construction that failed leaves what its steps made, and the names stay
    // taken. A closed session took its windows with it.
    if (!owned_ || !session_) return;
    // Posted after every release the object made before (its members go first), so a name
    // goes back only once nothing queued for the old window can reach a new one.
    session_->post([s = session_.get(), path = path_] {
        if (s->call("winfo", "exists", path).to_bool(s->interp())) s->call("destroy", path);
        s->give_back_names(path);
        // The widget's members went first; a variable its window still showed can go now.
        s->unset_lingering();
    });
}

}  // namespace tavlo::tk
