#include "tavlo/tk/photo.h"

#include "tavlo/errors.h"
#include "tavlo/tk/geometry.h"

#include <tk.h>

namespace tavlo::tk {

Photo::Photo(std::shared_ptr<Session> session, int width, int height, const std::uint8_t* rgba)
    : session_(std::move(session)), width_(checked_size(width, "photo width")), height_(checked_size(height, "photo height")) {
    name_ = session_->call("image", "create", "photo", "-width", width, "-height", height).str();
    Tk_PhotoHandle handle = Tk_FindPhoto(session_->interp(), name_.c_str());
    Tk_PhotoImageBlock block{};
    block.pixelPtr = const_cast<unsigned char*>(rgba);
    block.width = width;
    block.height = height;
    block.pitch = width * 4;
    block.pixelSize = 4;
    block.offset[0] = 0;
    block.offset[1] = 1;
    block.offset[2] = 2;
    block.offset[3] = 3;
    if (!handle || Tk_PhotoPutBlock(session_->interp(), handle, &block, 0, 0, width, height,
                                    TK_PHOTO_COMPOSITE_SET) != TCL_OK) {
        const std::string message = Tcl_GetStringResult(session_->interp());
        release();
        throw ToolkitError("cannot fill photo image: " + message);
    }
}

Photo::Photo(Photo&& o) noexcept
    : session_(std::move(o.session_)), name_(std::move(o.name_)), width_(o.width_), height_(o.height_) {
    o.name_.clear();
}

Photo& Photo::operator=(Photo&& o) noexcept {
    if (this != &o) {
        release();
        session_ = std::move(o.session_);
        name_ = std::move(o.name_);
        width_ = o.width_;
        height_ = o.height_;
        o.name_.clear();
    }
    return *this;
}

Photo::~Photo() { release(); }

void Photo::release() {
    if (session_ && !name_.empty()) {
        try {
            session_->call("image", "delete", name_);
        } catch (const Error&) {
        }
    }
    name_.clear();
}

}  // namespace tavlo::tk
