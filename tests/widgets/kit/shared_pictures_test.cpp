// Widgets given one picture at one size show one Tk photo, which lives while one of them
// shows it; another size, another file or the file changed on disk give another photo.
#include "../button/button_fixture.h"
#include "../display/display_fixture.h"

#include "tavlo/errors.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using tavlo::Value;
namespace fs = std::filesystem;

namespace {

// Each test runs on a live Tk screen with buttons from the base fixture and counts or names Tk
// photos. The member `dir` stays empty unless a test calls own_resources(), which marks the tests
// that must change files on disk.
class SharedPictures : public tavlo::testing::ButtonTest {
protected:
    void TearDown() override {
        // An empty `dir` means the test read the common resources, so only a directory
        // own_resources() made is deleted.
        if (!dir.empty()) fs::remove_all(dir);
        ButtonTest::TearDown();
    }
    std::unique_ptr<tavlo::AppLabel> label() {
        return std::make_unique<tavlo::AppLabel>(*screen, "l1", "rgba(255, 255, 0, 1)", 10, 80, 200, 50);
    }
    // A resource directory of the test's own holding `file` copied as `name`.
    void own_resources(const std::string& file, const std::string& name) {
        // The process id keeps test processes running at the same time out of each other's
        // directory. Setting `dir` before anything is created lets TearDown() clean up even if a
        // later step throws.
        dir = fs::temp_directory_path() / ("tavlo-shared-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        tavlo::shared::utils::set_resources_dir(dir.string());
        replace(file, name);
    }
    // `name` in the test's directory now holds `file`, written later than before.
    void replace(const std::string& file, const std::string& name) {
        const fs::path target = dir / name;
        const bool existed = fs::exists(target);
        // The old time has to be read before the copy overwrites the file. A first copy has none,
        // and the default value then goes unused.
        const auto before = existed ? fs::last_write_time(target) : fs::file_time_type{};
        fs::copy_file(fs::path(TAVLO_TEST_RESOURCES) / file, target, fs::copy_options::overwrite_existing);
        // Two writes in quick succession could carry the same time on a coarse file system.
        // Counting from the old stamp avoids that: a file stamped 12:00:00 becomes 12:00:02
        // however soon it is replaced.
        if (existed) fs::last_write_time(target, before + std::chrono::seconds(2));
    }
    bool photo_exists(const std::string& name) { return ask("image", "names").find(name) != std::string::npos; }
    fs::path dir;
};

}  // namespace

TEST_F(SharedPictures, WidgetsGivenOnePictureAtOneSizeShowOnePhoto) {
    const auto before = photo_count();
    const auto a = make(), b = make();
    const auto l = label();
    a->display_image("ramp.png", 24, 12, Value::array({0, 0}));
    // The position differs from the first button's on purpose: (5, 5) against (0, 0) must still
    // give the same photo.
    b->display_image("ramp.png", 24, 12, Value::array({5, 5}));
    b->display_bg_image("ramp.png", 24, 12);
    l->display_image("ramp.png", 24, 12, Value::array({0, 0}));
    EXPECT_EQ(b->image_tk.name(), a->image_tk.name());
    EXPECT_EQ(b->bg_image_tk.name(), a->image_tk.name());
    EXPECT_EQ(l->image_tk.name(), a->image_tk.name());
    // The members could agree while the canvas shows something else, so the canvas items are asked
    // too.
    EXPECT_EQ(item_option(*b, b->btn_img, "-image"), a->image_tk.name());
    EXPECT_EQ(item_option(*l, l->btn_img, "-image"), a->image_tk.name());
    // Four requests by three widgets add one photo. The count is relative because the screen may
    // hold photos already.
    EXPECT_EQ(photo_count(), before + 1);
}

TEST_F(SharedPictures, AnotherSizeOrAnotherFileGivesAnotherPhoto) {
    struct Case {
        const char* name;
        int width, height;
    };
    // Against ramp.png at 24x12, the cases swap the two sides (the same area), change the height
    // by one pixel, and change only the file.
    for (const Case c : {Case{"ramp.png", 12, 24}, Case{"ramp.png", 24, 13}, Case{"photo.jpg", 24, 12}}) {
        const auto a = make(), b = make();
        a->display_image("ramp.png", 24, 12, Value::array({0, 0}));
        b->display_image(c.name, c.width, c.height, Value::array({0, 0}));
        EXPECT_NE(b->image_tk.name(), a->image_tk.name()) << c.name << " " << c.width << "x" << c.height;
        EXPECT_EQ(ask("image", "width", b->image_tk.name()), std::to_string(c.width));
        EXPECT_EQ(ask("image", "height", b->image_tk.name()), std::to_string(c.height));
    }
}

TEST_F(SharedPictures, AFileChangedOnDiskIsLoadedAgainAndTheOldPhotoStaysWithItsUsers) {
    own_resources("ramp.png", "icon.png");
    const auto a = make(), b = make();
    a->display_image("icon.png", 16, 16, Value::array({0, 0}));
    const std::string old_photo = a->image_tk.name();
    // The pixel in the middle of the 16x16 picture stands for its content, so a photo redrawn in
    // place under its old name would be noticed.
    const std::string old_pixel = ask(old_photo, "get", 8, 8);
    replace("photo.jpg", "icon.png");
    b->display_image("icon.png", 16, 16, Value::array({0, 0}));
    EXPECT_NE(b->image_tk.name(), old_photo);
    EXPECT_NE(ask(b->image_tk.name(), "get", 8, 8), old_pixel);
    // The first button was not asked to display again, so neither the name nor the content of its
    // photo may change.
    EXPECT_EQ(a->image_tk.name(), old_photo);
    EXPECT_EQ(ask(old_photo, "get", 8, 8), old_pixel);
}

TEST_F(SharedPictures, ThePhotoGoesWithItsLastUser) {
    const auto before = photo_count();
    auto a = make(), b = make();
    auto l = label();
    a->display_image("ramp.png", 24, 12, Value::array({0, 0}));
    b->display_image("ramp.png", 24, 12, Value::array({0, 0}));
    l->display_image("ramp.png", 24, 12, Value::array({0, 0}));
    const std::string shared = a->image_tk.name();
    // The three users leave in different ways: one button is destroyed, the other shows another
    // picture, and the label is destroyed last. The photo must outlive the first two.
    a.reset();
    b->display_image("photo.jpg", 24, 12, Value::array({0, 0}));
    EXPECT_TRUE(photo_exists(shared)) << "the label still shows it";
    EXPECT_EQ(item_option(*l, l->btn_img, "-image"), shared);
    l.reset();
    EXPECT_FALSE(photo_exists(shared));
    // This button held the photo of photo.jpg, the last one above the starting count.
    b.reset();
    EXPECT_EQ(photo_count(), before);
    // Shown again after it went, it is loaded again.
    const auto c = make();
    c->display_image("ramp.png", 24, 12, Value::array({0, 0}));
    EXPECT_EQ(photo_count(), before + 1);
    EXPECT_EQ(ask("image", "width", c->image_tk.name()), "24");
}

// The photo a widget shows is no proof the file is still there or still a picture.
TEST_F(SharedPictures, AFailedLoadLeavesTheOldPictureShown) {
    own_resources("ramp.png", "icon.png");
    const auto a = make(), b = make();
    a->display_image("icon.png", 24, 12, Value::array({0, 0}));
    b->display_image("icon.png", 24, 12, Value::array({0, 0}));
    const std::string shown = a->image_tk.name();
    const auto photos = photo_count();

    // The new content carries a later time, so the request below has to read the file and cannot
    // be met by the photo already shown.
    replace("garbage.png", "icon.png");
    EXPECT_THROW(b->display_image("icon.png", 24, 12, Value::array({0, 0})), tavlo::ImageError);
    fs::remove(dir / "icon.png");
    // The width is the 24 already in use, yet setting it looks for the file again and reports that
    // it is gone.
    EXPECT_THROW(b->set_property("image/width", 24), tavlo::FileNotFoundError);

    // The failures came through the second button, but the first shares its photo, so both must be
    // unchanged.
    for (const auto* w : {a.get(), b.get()}) {
        EXPECT_EQ(w->image_tk.name(), shown);
        EXPECT_EQ(item_option(*w, w->btn_img, "-image"), shown);
    }
    EXPECT_TRUE(photo_exists(shown));
    // An equal count shows that neither failed load left a photo behind.
    EXPECT_EQ(photo_count(), photos);
}
