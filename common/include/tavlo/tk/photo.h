// A Tk photo image owned by C++: deleted from Tk when its last handle lets it go. Widgets keep
// the photo an item shows and release the old one only after the item shows the new one.
// Handles move, and Weak::lock() gives another handle on a photo that still lives, so widgets
// showing one picture at one size can show one photo.
#pragma once

#include "tavlo/tk/session.h"

#include <cstdint>
#include <memory>

namespace tavlo::tk {

struct PhotoImage;  // the Tk photo, shared by its handles

class Photo {
public:
    Photo() = default;
    // A photo of exactly width x height holding the given 8-bit RGBA pixels, row by row.
    Photo(std::shared_ptr<Session> session, int width, int height, const std::uint8_t* rgba);
    Photo(Photo&&) noexcept = default;
    Photo& operator=(Photo&&) noexcept = default;
    Photo(const Photo&) = delete;
    Photo& operator=(const Photo&) = delete;

    // Replaces every pixel with width() x height() RGBA pixels, keeping the photo and what Tk
    // made to show it. False when Tk no longer has the photo (deleted from Tcl) or there is none.
    bool refill(const std::uint8_t* rgba) const;

    const std::string& name() const;
    int width() const;
    int height() const;
    explicit operator bool() const { return image_ != nullptr; }

    // A handle that does not keep the photo: lock() gives a handle while the photo lives,
    // an empty one after.
    class Weak {
    public:
        Weak() = default;
        Photo lock() const { return Photo(image_.lock()); }
        bool expired() const { return image_.expired(); }

    private:
        friend class Photo;
        std::weak_ptr<const PhotoImage> image_;
    };
    Weak weak() const;

private:
    explicit Photo(std::shared_ptr<const PhotoImage> image) : image_(std::move(image)) {}
    std::shared_ptr<const PhotoImage> image_;
};

}  // namespace tavlo::tk
