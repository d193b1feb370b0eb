// Event bindings that sit beside the others on their event and take only themselves out.
#include "tavlo/tk/session.h"

#include <string_view>

namespace tavlo::tk {

namespace {

// The binding's script without one line that is exactly `own`: Tk joins the scripts added
// with "+" by newlines.
std::string without_line(std::string_view script, std::string_view own) {
    std::string kept;
    bool removed = false;
    while (true) {
        const auto end = script.find('\n');
        const std::string_view line = script.substr(0, end);
        if (!removed && line == own) {
            removed = true;
        } else {
            if (!kept.empty()) kept += '\n';
            kept += line;
        }
        if (end == std::string_view::npos) break;
        script.remove_prefix(end + 1);
    }
    return kept;
}

}  // namespace

Binding::Binding(std::shared_ptr<Session> session, std::string path, std::string sequence,
                 std::function<void(const Event&)> fn)
    : session_(std::move(session)), path_(std::move(path)), sequence_(std::move(sequence)) {
    command_ = Command(session_, [fn = std::move(fn)](Args args) {
        // Events without a pointer position (<Destroy>, <Configure>...) give "??": 0 then.
        auto coordinate = [](Tcl_Obj* o) {
            int n = 0;
            return Tcl_GetIntFromObj(nullptr, o, &n) == TCL_OK ? n : 0;
        };
        Event e;
        if (args.size() >= 3) {
            e.x = coordinate(args[0]);
            e.y = coordinate(args[1]);
            e.widget = Obj(args[2]).str();
        }
        fn(e);
        return Obj();
    });
    // The script is a list: our command name and Tk's own substitutions, nothing else. The
    // leading "+" is Tk's word for "beside what is bound already".
    script_ = Obj::list({command_.name(), "%x", "%y", "%W"}).str();
    session_->call("bind", path_, sequence_, "+" + script_);
}

Binding& Binding::operator=(Binding&& o) noexcept {
    if (this != &o) {
        release();
        session_ = std::move(o.session_);
        path_ = std::move(o.path_);
        sequence_ = std::move(o.sequence_);
        script_ = std::move(o.script_);
        command_ = std::move(o.command_);
    }
    return *this;
}

Binding::~Binding() { release(); }

void Binding::release() {
    if (session_ && command_) {
        session_->post([s = session_.get(), path = path_, sequence = sequence_, script = script_] {
            // A window's bindings go with it; a tag that names no window (`all`, a class)
            // keeps them until they are taken out.
            if (path.starts_with('.') && !s->call("winfo", "exists", path).to_bool(s->interp())) return;
            const std::string bound = s->call("bind", path, sequence).str();
            const std::string kept = without_line(bound, script);
            if (kept != bound) s->call("bind", path, sequence, kept);
        });
    }
    command_ = Command();
}

}  // namespace tavlo::tk
