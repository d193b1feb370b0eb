// The picture box's construction, its printed line, its display steps and set_zindex.
#include "display_fixture.h"

#include "tavlo/AppButton.h"
#include "tavlo/errors.h"

using tavlo::Value;
using tavlo::testing::PictureBoxArgs;
using PictureBox = tavlo::testing::DisplayTest;

// The printed line is x, y, width and height, the same four numbers that place receives.
TEST_F(PictureBox, WithoutAGridCellItPrintsItsPlaceOnceAndStandsThere) {
    const auto p = picture_box();
    EXPECT_EQ(printed, "10 20 300 200\n");
    EXPECT_EQ(manager(p->btn_frame.path()), "place");
    EXPECT_EQ(info("place", p->btn_frame.path(), "-x"), "10");
    EXPECT_EQ(info("place", p->btn_frame.path(), "-y"), "20");
    EXPECT_EQ(info("place", p->btn_frame.path(), "-width"), "300");
    EXPECT_EQ(info("place", p->btn_frame.path(), "-height"), "200");
}

// Whole numbers print without a decimal point and fractions keep theirs; a negative position is
// taken as it is.
TEST_F(PictureBox, ThePrintedLineHoldsEachValuesTextForm) {
    PictureBoxArgs a;
    a.pos_x = -5;
    a.pos_y = 2.5;
    // The returned box is dropped at once. The printed text lives in the fixture, so it can still
    // be checked.
    picture_box(a);
    EXPECT_EQ(printed, "-5 2.5 300 200\n");
}

// rowCol holds the column first and the row second, whatever its name suggests: {2, 5} is column
// 2, row 5. A gridded box prints no line.
TEST_F(PictureBox, WithAGridCellItPrintsNothingAndIsGridded) {
    PictureBoxArgs a;
    a.rowCol = Value::array({2, 5});
    const auto p = picture_box(a);
    EXPECT_EQ(printed, "");
    EXPECT_EQ(manager(p->btn_frame.path()), "grid");
    EXPECT_EQ(info("grid", p->btn_frame.path(), "-column"), "2");
    EXPECT_EQ(info("grid", p->btn_frame.path(), "-row"), "5");
}

// The canvas is the one child of the holder frame and is packed inside it. Placing and stacking
// therefore concern btn_frame, while drawing goes to the box's own path.
TEST_F(PictureBox, TheSunkenCanvasIsPackedInTheFrameAndShows) {
    const auto p = picture_box();
    EXPECT_EQ(manager(p->path()), "pack");
    EXPECT_EQ(info("pack", p->path(), "-in"), p->btn_frame.path());
    EXPECT_EQ(option(*p, "-relief"), "sunken");
    EXPECT_EQ(option(*p, "-width"), "300");
    EXPECT_EQ(option(*p, "-height"), "200");
    EXPECT_EQ(option(*p, "-bg"), "#0000ff");
    EXPECT_EQ(option(p->btn_frame, "-bg"), "#0000ff");
    EXPECT_EQ(words(ask("winfo", "children", p->btn_frame.path())), std::vector<std::string>{p->path()});
    // Tk maps windows and works out their sizes in its event loop, so ismapped and width mean
    // nothing before this update.
    screen->update();
    EXPECT_EQ(ask("winfo", "ismapped", p->path()), "1");
    EXPECT_EQ(ask("winfo", "width", p->path()), "300");
}

// The dump is compared as text, so the order of the keys counts too. The map holds the colour as
// it was passed, while the back_color field holds the converted form; fore_color is not converted
// at all.
TEST_F(PictureBox, TheMapKeepsTheColourAsGivenAndStartsWithoutABackgroundPicture) {
    const auto p = picture_box();
    EXPECT_EQ(p->properties.dump(),
              R"j({"id":"p1","width":300,"height":200,"backColor":"rgba(0, 0, 255, 1)","posX":10,"posY":20,)j"
              R"("image":{"enabled":false,"imageName":"","imageAlign":"","width":300,"height":200},)"
              R"("background":false,"bgImageName":""})");
    EXPECT_EQ(p->back_color, Value("#0000ff"));
    // The field keeps the name given to the constructor although the map's entry starts empty and
    // the item shows no picture.
    EXPECT_EQ(p->bgImageName, Value("photo.jpg"));
    EXPECT_EQ(p->fore_color, Value("rgba(1, 2, 3, 1)"));
    EXPECT_EQ(item_option(*p, p->bg_image, "-image"), "");
    EXPECT_EQ(ask(p->path(), "find", "all"), p->bg_image + " " + p->btn_img) << "the background lies below";
}

// display_image puts the item on the given point itself. It records "MiddleCenter" but doesn't run
// the alignment lookup, which would otherwise have used the answer prepared here and moved the
// item to it.
TEST_F(PictureBox, DisplayImageStaysOnItsPointWithItsAnchor) {
    const auto p = picture_box();
    answer_coords(Value::array({0, 0}), "nw");
    p->display_image("ramp.png", 24, 12, Value::array({10, 20}));
    EXPECT_EQ(numbers(p->path(), "coords", p->btn_img), (std::vector<double>{10, 20}));
    EXPECT_EQ(item_option(*p, p->btn_img, "-anchor"), "center");
    EXPECT_EQ(p->get_property("image").dump(),
              R"({"enabled":true,"imageName":"ramp.png","imageAlign":"MiddleCenter","width":24,"height":12})");
    EXPECT_TRUE(coords_calls.empty()) << "nothing aligns it afterwards";
    // With anchor nw the point is the top left corner, so 24 x 12 at (10, 20) covers 10 to 34
    // across and 20 to 32 down. With the default anchor the same point is the centre.
    p->display_image("ramp.png", 24, 12, Value::array({10, 20}), "nw");
    EXPECT_EQ(numbers(p->path(), "bbox", p->btn_img), (std::vector<double>{10, 20, 34, 32}));
}

// The odd width shows that the halves are not rounded: 101 / 2 gives 50.5. Unlike setting
// bgImageName, this call also turns "background" on.
TEST_F(PictureBox, DisplayBgImageCentresThePictureOnHalfTheGivenSize) {
    const auto p = picture_box();
    p->display_bg_image("photo.jpg", 101, 60);
    EXPECT_EQ(numbers(p->path(), "coords", p->bg_image), (std::vector<double>{50.5, 30.0}));
    EXPECT_EQ(item_option(*p, p->bg_image, "-image"), p->bg_image_tk.name());
    EXPECT_EQ(p->bg_image_tk.width(), 101);
    EXPECT_EQ(p->get_property("background"), Value(true));
    EXPECT_EQ(p->get_property("bgImageName"), Value("photo.jpg"));
    EXPECT_EQ(item_option(*p, p->btn_img, "-image"), "") << "the foreground stays empty";
}

// The third call names a picture that exists but gives a point of three numbers. It too must leave
// no picture behind, so the point has to be checked before anything is kept.
TEST_F(PictureBox, AFailedDisplayChangesNothing) {
    const auto p = picture_box();
    const Value before = p->properties;
    EXPECT_THROW(p->display_image("missing.png", 8, 8, Value::array({1, 1})), tavlo::ImageError);
    EXPECT_THROW(p->display_bg_image("missing.png", 8, 8), tavlo::ImageError);
    EXPECT_THROW(p->display_image("ramp.png", 8, 8, Value::array({1, 2, 3})), tavlo::WrongNumberOfValuesError);
    EXPECT_EQ(p->properties, before);
    EXPECT_FALSE(p->image_tk);
    EXPECT_FALSE(p->bg_image_tk);
}

namespace {

// Picture boxes and buttons in a frame of their own, so no other child interferes.
class PictureBoxZOrder : public tavlo::testing::DisplayTest {
protected:
    // The base SetUp comes first because it provides the screen that the frame and the holder are
    // made on.
    void SetUp() override {
        DisplayTest::SetUp();
        const std::string path = tk().child_path(".");
        ask("frame", path, "-width", 400, "-height", 300);
        ask("place", path, "-x", 0, "-y", 0, "-width", 400, "-height", 300);
        holder = std::make_unique<tavlo::tk::Window>(screen->session_ptr(), path);
    }
    // Adds a 50 x 30 box at height y. The reference stays valid when later calls make the vector
    // grow, since the vector holds pointers and the boxes themselves don't move.
    tavlo::AppPictureBox& at(double y, Value z) {
        PictureBoxArgs a;
        a.pos_y = y;
        a.zIndex = std::move(z);
        a.width = 50;
        a.height = 30;
        boxes.push_back(picture_box(a, holder.get()));
        return *boxes.back();
    }
    // Tk lists children in stacking order from the lowest up, so the list is reversed.
    std::vector<std::string> top_to_bottom() {
        auto lowest_first = words(ask("winfo", "children", holder->path()));
        return {lowest_first.rbegin(), lowest_first.rend()};
    }
    std::unique_ptr<tavlo::tk::Window> holder;
    // Declared after holder and so destroyed before it: the boxes go while their container's
    // wrapper still exists.
    std::vector<std::unique_ptr<tavlo::AppPictureBox>> boxes;
};

// The box that restacks ends on top even though its 2 is less than 5, and the others follow by
// number, 5 above 1. Creation order alone would have left the last one made, bottom, on top.
TEST_F(PictureBoxZOrder, TheHolderFrameIsRestackedAmongTheContainersChildren) {
    auto& top = at(10, 5);
    auto& self = at(50, 2);
    auto& bottom = at(90, 1);
    screen->update();
    self.set_zindex();
    EXPECT_EQ(top_to_bottom(),
              (std::vector<std::string>{self.btn_frame.path(), top.btn_frame.path(), bottom.btn_frame.path()}));
    self.zIndex = 9;  // the number is read live
    top.set_zindex();
    EXPECT_EQ(top_to_bottom(),
              (std::vector<std::string>{top.btn_frame.path(), self.btn_frame.path(), bottom.btn_frame.path()}));
}

// Buttons and picture boxes share one stacking order within a container. The picture box appears
// in it by its holder frame, because the canvas is that frame's child and not the container's.
TEST_F(PictureBoxZOrder, AButtonsRestackCountsAPictureBoxesNumber) {
    auto& box = at(10, 5);
    tavlo::AppButton button(*holder, "b", "rgba(0, 0, 0, 1)", "rgba(255, 255, 255, 1)", 0, "rgba(0, 0, 0, 1)", 0,
                            0, 0, 0, false, "", "", "", "Helvetica", "Center", false, 40, 20, "push", 0, 50, "B",
                            2, false);
    screen->update();
    button.set_zindex();
    EXPECT_EQ(top_to_bottom(), (std::vector<std::string>{button.path(), box.btn_frame.path()}));
}

}  // namespace
