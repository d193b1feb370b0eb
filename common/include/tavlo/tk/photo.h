// A Tk photo image owned by C++: deleted from Tk when the owner lets it go. Widgets keep
// the photo an item shows and release the old one only after the item shows the new one.
#pragma once

#include "tavlo/tk/session.h"

#include <cstdint>

namespace tavlo::tk {

class Photo {
public:
    Photo() = default;
    // A photo of exactly width x height holding the given 8-bit RGBA pixels, row by row.
    Photo(std::shared_ptr<Session> session, int width, int height, const std::uint8_t* rgba);
    Photo(Photo&& o) noexcept;
    Photo& operator=(Photo&& o) noexcept;
    Photo(const Photo&) = delete;
    Photo& operator=(const Photo&) = delete;
    ~Photo();

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    explicit operator bool() const { return !name_.empty(); }

private:
    void release();
    std::shared_ptr<Session> session_;
    std::string name_;
    int width_ = 0, height_ = 0;
};

}  // namespace tavlo::tk
