/*
 * Makes a Tk photo from RGBA bytes and lets handles share it through one reference-counted
 * PhotoImage. The constructor creates the image in Tk and fills it; a refill writes new pixels
 * into that same image at the size fixed then. Both go through the session's with_interp and
 * put_block, but treat a missing photo differently.
 */
#include "tavlo/tk/photo.h"

#include "tavlo/errors.h"
#include "tavlo/tk/geometry.h"

#include <tk.h>

namespace tavlo::tk {

// The Tk photo itself, deleted from Tk with the last handle.
struct PhotoImage {
    std::shared_ptr<Session> session;
    std::string name;
    int width = 0, height = 0;

    PhotoImage(std::shared_ptr<Session> s, int w, int h) : session(std::move(s)), width(w), height(h) {}
    PhotoImage(const PhotoImage&) = delete;
    PhotoImage& operator=(const PhotoImage&) = delete;
    ~PhotoImage() {
        // The name is copied because this object may be gone when the posted call runs. It is
        // empty when Tk never made the image, which leaves nothing to delete.
        if (!name.empty()) session->post([s = session.get(), n = name] { s->call("image", "delete", n); });
    }
};

namespace {

enum class Filled { yes, no_photo, refused };

// Every pixel of the photo from width x height RGBA bytes: Tk's own layout, so Tk copies rows.
Filled put_block(Tcl_Interp* interp, const std::string& name, int width, int height, const std::uint8_t* rgba) {
    Tk_PhotoHandle handle = Tk_FindPhoto(interp, name.c_str());
    if (!handle) return Filled::no_photo;
    Tk_PhotoImageBlock block{};
    block.pixelPtr = const_cast<unsigned char*>(rgba);
    block.width = width;
    block.height = height;
    // Bytes from one row to the next, without padding: a 3 x 2 image has a pitch of 12 and reads
    // 24 bytes from rgba.
    block.pitch = width * 4;
    block.pixelSize = 4;
    block.offset[0] = 0;
    block.offset[1] = 1;
    block.offset[2] = 2;
    block.offset[3] = 3;
    // SET replaces the old pixels, alpha included; an overlay would let them show through
    // transparent ones on a refill.
    if (Tk_PhotoPutBlock(interp, handle, &block, 0, 0, width, height, TK_PHOTO_COMPOSITE_SET) != TCL_OK)
        return Filled::refused;
    return Filled::yes;
}

[[noreturn]] void refuse_fill(Tcl_Interp* interp) {
    throw ToolkitError("cannot fill photo image: " + std::string(Tcl_GetStringResult(interp)));
}

}  // namespace

Photo::Photo(std::shared_ptr<Session> session, int width, int height, const std::uint8_t* rgba) {
    auto image = std::make_shared<PhotoImage>(std::move(session), checked_size(width, "photo width"),
                                              checked_size(height, "photo height"));
    Session& s = *image->session;
    // Stored before the fill, so that a throw below deletes the Tk image through ~PhotoImage.
    image->name = s.call("image", "create", "photo", "-width", width, "-height", height).str();
    Tcl_Interp* interp = nullptr;
    const Filled filled = s.with_interp([&](Tcl_Interp* i) {
        interp = i;
        return put_block(i, image->name, width, height, rgba);
    });
    if (filled != Filled::yes) refuse_fill(interp);
    image_ = std::move(image);
}

// Through the session's checks: a photo outliving its session is refused like every call.
bool Photo::refill(const std::uint8_t* rgba) const {
    if (!image_) return false;
    Tcl_Interp* interp = nullptr;
    const Filled filled = image_->session->with_interp([&](Tcl_Interp* i) {
        interp = i;
        return put_block(i, image_->name, image_->width, image_->height, rgba);
    });
    // A photo gone from Tk gives false here, where the constructor throws.
    if (filled == Filled::refused) refuse_fill(interp);
    return filled == Filled::yes;
}

const std::string& Photo::name() const {
    static const std::string none;
    return image_ ? image_->name : none;
}

int Photo::width() const { return image_ ? image_->width : 0; }
int Photo::height() const { return image_ ? image_->height : 0; }

Photo::Weak Photo::weak() const {
    Weak w;
    w.image_ = image_;
    return w;
}

}  // namespace tavlo::tk
