// The list box: construction, its attributes, rows from a "list_items" text, restacking.
#include "support/tk_fixture.h"

#include "tavlo/AppListBox.h"
#include "tavlo/errors.h"

#include <memory>

using tavlo::AppListBox;
using tavlo::Value;

namespace {

// Each test overrides only the fields it is about, and make() hands them to the constructor in its
// own order. list_items repeats "one" so that merged duplicates would show up. A null rowCol leads
// to the placer, a pair to the grid.
struct ListBoxArgs {
    Value id = "lb1", width = 160, height = 120, pos_x = 10, pos_y = 20, back_color = "#ffffff",
          fore_color = "#102030", list_items = Value::array({"one", "two", "one"}), type = "list", zIndex = 1,
          rowCol = nullptr;
};

class ListBox : public tavlo::testing::ScreenTest {
protected:
    // Without a parent the box goes straight onto the fixture's screen. The restacking test passes
    // its own window, to get a set of siblings nothing else can join.
    std::unique_ptr<AppListBox> make(const ListBoxArgs& a = {}, const tavlo::tk::Window* parent = nullptr) {
        return std::make_unique<AppListBox>(parent ? *parent : *screen, a.id, a.width, a.height, a.pos_x, a.pos_y,
                                            a.back_color, a.fore_color, a.list_items, a.type, a.zIndex, a.rowCol);
    }
    // Asks the widget, not the recorded attribute, so a test can tell the two apart. Splitting the
    // reply as a Tcl list keeps empty rows and rows with spaces whole.
    std::vector<std::string> rows(const AppListBox& l) {
        std::vector<std::string> out;
        for (const auto& row : tk().call(l.path(), "get", 0, "end").elements(tk().interp())) out.push_back(row.str());
        return out;
    }
    std::string option(const AppListBox& l, const char* name) { return ask(l.path(), "cget", name); }
    // Gives the names in the map's own order, so comparing them checks the order of the attributes
    // as well as their presence.
    std::vector<std::string> keys(const AppListBox& l) {
        std::vector<std::string> out;
        for (const auto& [k, v] : l.attributes().items()) out.push_back(k);
        return out;
    }
};

using Rows = std::vector<std::string>;

TEST_F(ListBox, IsAListboxWithTheColoursAsGivenItsRowsInOrderAndPlaced) {
    ListBoxArgs a;
    a.back_color = "navy";
    const auto l = make(a);
    EXPECT_EQ(ask("winfo", "class", l->path()), "Listbox");
    EXPECT_EQ(ask("winfo", "parent", l->path()), screen->path());
    EXPECT_EQ(option(*l, "-bg"), "navy");
    EXPECT_EQ(option(*l, "-fg"), "#102030");
    // A listbox counts -width in characters and -height in lines, and 20 by 10 are Tk's defaults.
    // The 160 by 120 pixels are given to the placer instead, as checked below.
    EXPECT_EQ(option(*l, "-width"), "20") << "Tk's own size in characters stays";
    EXPECT_EQ(option(*l, "-height"), "10");
    EXPECT_EQ(rows(*l), (Rows{"one", "two", "one"}));
    EXPECT_EQ(manager(l->path()), "place");
    EXPECT_EQ(info("place", l->path(), "-x"), "10");
    EXPECT_EQ(info("place", l->path(), "-y"), "20");
    EXPECT_EQ(info("place", l->path(), "-width"), "160");
    EXPECT_EQ(info("place", l->path(), "-height"), "120");
    // The last four names are no constructor arguments: the box adds them itself, and the two read
    // below start as empty maps.
    EXPECT_EQ(keys(*l), (Rows{"id", "back_color", "fore_color", "list_items", "type", "zIndex", "rowCol", "width",
                              "height", "pos_x", "pos_y", "border", "image", "textFont", "chartOptions"}));
    EXPECT_EQ(l->get_property("list_items"), Value::array({"one", "two", "one"}));
    EXPECT_EQ(l->get_property("border"), Value::object());
    EXPECT_EQ(l->get_property("chartOptions"), Value::object());
}

TEST_F(ListBox, AnEmptyListGivesNoRows) {
    ListBoxArgs a;
    a.list_items = Value::array();
    EXPECT_EQ(rows(*make(a)), Rows{});
}

TEST_F(ListBox, AGridCellGridsItAtTksDefaultSize) {
    ListBoxArgs a;
    // The column comes first in rowCol, so {3, 2} means column 3, row 2.
    a.rowCol = Value::array({3, 2});
    const auto l = make(a);
    EXPECT_EQ(manager(l->path()), "grid");
    EXPECT_EQ(info("grid", l->path(), "-column"), "3");
    EXPECT_EQ(info("grid", l->path(), "-row"), "2");
    // Tk computes the real size only when its pending layout work runs; before that, the width
    // asked for below would not be the final one.
    screen->update();
    // Equal actual and requested widths show that the grid left the box at its natural size. The
    // 160 given to the constructor is still recorded but has no effect on the layout.
    EXPECT_EQ(ask("winfo", "width", l->path()), ask("winfo", "reqwidth", l->path()));
    EXPECT_EQ(l->get_property("width"), Value(160));
}

TEST_F(ListBox, AColourTkRefusesFailsTheConstructor) {
    ListBoxArgs a;
    // Tk has no rgba() notation, and the list box passes colours on without converting them, so
    // the refusal comes from Tk itself.
    a.fore_color = "rgba(0, 0, 0, 1)";
    EXPECT_THROW(make(a), tavlo::ToolkitError);
}

TEST_F(ListBox, ItemsThatAreNoListFailBeforeTheListBoxIsPlaced) {
    // Text with line breaks is refused here although set_property takes it: the constructor wants
    // a list.
    for (const Value& items : {Value(5), Value("one\ntwo"), Value(nullptr)}) {
        ListBoxArgs a;
        a.list_items = items;
        EXPECT_THROW(make(a), tavlo::TypeError) << items.dump();
    }
    // An empty slaves list after three failed constructions shows that the items are checked
    // before the placer is called.
    EXPECT_EQ(ask("place", "slaves", screen->path()), "");
}

TEST_F(ListBox, AListItemsTextGivesOneRowPerLineAndRecordsThemJoined) {
    struct Case {
        const char* text;
        const char* recorded;
        Rows rows;
    };
    // Only "\n" splits. "one\ntwo, three\n" gives "one", "two, three" and an empty row after the
    // last break, and joining these with ", " records "one, two, three, ". Commas, spaces and "\r"
    // stay in their rows. Empty text still gives one empty row, unlike an empty array, which gives
    // none.
    const Case cases[] = {
        {"alone", "alone", {"alone"}},
        {"a\nb\nc", "a, b, c", {"a", "b", "c"}},
        {"", "", {""}},
        {"one\ntwo, three\n", "one, two, three, ", {"one", "two, three", ""}},
        {"a\n\nb", "a, , b", {"a", "", "b"}},
        {" a \r\nb", " a \r, b", {" a \r", "b"}},
    };
    // One box serves all the cases, so each of them also proves that the rows of the case before
    // are gone.
    const auto l = make();
    for (const auto& c : cases) {
        l->set_property("list_items", c.text);
        EXPECT_EQ(l->get_property("list_items"), Value(c.recorded)) << c.text;
        EXPECT_EQ(rows(*l), c.rows) << c.text;
    }
}

TEST_F(ListBox, AListItemsValueThatIsNoTextChangesNothing) {
    const auto l = make();
    // Moves the box away from its constructor rows first, so that the checks below can't pass by a
    // reset to the initial state.
    l->set_property("list_items", "one\ntwo, three\n");
    // An array is refused here, the reverse of the constructor and process_set_property, which
    // take a list and no text.
    for (const Value& v : {Value(5), Value::array({"x", "y"}), Value(nullptr)}) {
        EXPECT_THROW(l->set_property("list_items", v), tavlo::TypeError) << v.dump();
        EXPECT_EQ(l->get_property("list_items"), Value("one, two, three, "));
        EXPECT_EQ(rows(*l), (Rows{"one", "two, three", ""}));
    }
}

TEST_F(ListBox, ProcessSetPropertyReplacesTheRowsFromAListWithoutRecording) {
    const auto l = make();
    // The number 7 becomes the row "7"; items need not be strings.
    l->process_set_property("list_items", Value::array({"x", 7, "y"}));
    EXPECT_EQ(rows(*l), (Rows{"x", "7", "y"}));
    // The record still holds the constructor's list, so after this call the attribute and the
    // visible rows differ.
    EXPECT_EQ(l->get_property("list_items"), Value::array({"one", "two", "one"}));
    // The type has to be checked before the old rows are deleted, or a wrong value would leave the
    // box empty.
    EXPECT_THROW(l->process_set_property("list_items", "z"), tavlo::TypeError);
    EXPECT_EQ(rows(*l), (Rows{"x", "7", "y"})) << "no row is lost to a wrong value";
}

TEST_F(ListBox, ColoursReachTkAsGivenAndARefusedOneStaysRecorded) {
    const auto l = make();
    l->set_property("back_color", "#00ff00");
    l->set_property("fore_color", "red");
    EXPECT_EQ(option(*l, "-bg"), "#00ff00");
    EXPECT_EQ(option(*l, "-fg"), "red");
    // The value is recorded before Tk is asked, so a refusal leaves the record with the new colour
    // and the widget with the old one.
    EXPECT_THROW(l->set_property("back_color", "rgba(0, 0, 0, 1)"), tavlo::ToolkitError);
    EXPECT_EQ(l->get_property("back_color"), Value("rgba(0, 0, 0, 1)"));
    EXPECT_EQ(option(*l, "-bg"), "#00ff00");
}

TEST_F(ListBox, OtherNamesAndPathsAreRecordedOnly) {
    const auto l = make();
    for (const char* name : {"width", "height", "pos_x", "pos_y", "rowCol", "id", "type", "extra"})
        l->set_property(name, 77);
    // A path is a map's name and a key in it. The key need not exist yet: textFont starts empty
    // and gains "size".
    l->set_property("textFont/size", 20);
    l->set_property("border/borderColor", "#123456");
    for (const char* name : {"width", "height", "pos_x", "pos_y", "rowCol", "id", "type", "extra"})
        EXPECT_EQ(l->get_property(name), Value(77)) << name;
    EXPECT_EQ(l->get_property("textFont/size"), Value(20));
    EXPECT_EQ(l->get_property("border"), Value({{"borderColor", "#123456"}}));
    // Recording 77 for the position, size and rowCol neither moves, resizes nor grids the widget.
    EXPECT_EQ(manager(l->path()), "place");
    EXPECT_EQ(info("place", l->path(), "-x"), "10");
    EXPECT_EQ(info("place", l->path(), "-width"), "160");
    EXPECT_EQ(option(*l, "-width"), "20");
}

TEST_F(ListBox, BadPathsAndNamesFailBeforeAnythingIsRecorded) {
    const auto l = make();
    // Three separate failures: a path with too many parts, a parent that is a list and not a map,
    // and a parent that does not exist.
    EXPECT_THROW(l->set_property("textFont/a/b", 1), tavlo::WrongNumberOfValuesError);
    EXPECT_THROW(l->set_property("list_items/x", 1), tavlo::TypeError);
    EXPECT_THROW(l->set_property("nothing/x", 1), tavlo::MissingAttributeError);
    EXPECT_EQ(l->get_property("textFont"), Value::object());
    EXPECT_EQ(l->get_property("list_items"), Value::array({"one", "two", "one"}));
    EXPECT_THROW(l->get_property("nothing"), tavlo::MissingAttributeError);
    // An unknown top-level name and an unknown key in an existing map raise different errors.
    EXPECT_THROW(l->get_property("image/imageName"), tavlo::MissingKeyError);
}

TEST_F(ListBox, SetZindexPutsASiblingWithAGreaterNumberJustBelowIt) {
    // A frame of its own keeps the children list down to the two boxes compared below.
    const std::string holder_path = tk().child_path(".");
    ask("frame", holder_path);
    ask("place", holder_path, "-x", 0, "-y", 0, "-width", 400, "-height", 400);
    const tavlo::tk::Window holder(screen->session_ptr(), holder_path);
    ListBoxArgs a;
    a.pos_y = 10;
    a.zIndex = 5;
    const auto above = make(a, &holder);
    a.pos_y = 50;
    a.zIndex = 2;
    const auto self = make(a, &holder);
    screen->update();
    // Tk lists children in stacking order with the lowest first, so the list is reversed to read
    // from the top down.
    auto top_to_bottom = [&] {
        auto lowest_first = tk().call("winfo", "children", holder_path).elements(tk().interp());
        std::vector<std::string> out;
        for (auto it = lowest_first.rbegin(); it != lowest_first.rend(); ++it) out.push_back(it->str());
        return out;
    };
    // The sibling's 5 is greater than 2, so it goes under self, despite the variable's name.
    self->set_zindex();
    EXPECT_EQ(top_to_bottom(), (Rows{self->path(), above->path()}));
    above->set_property("zIndex", 1);  // no longer greater: the smaller y stays on top
    // Now 1 stands against 2, and y decides: 10 is less than 50. The order has to turn round here,
    // which shows that the call really restacks.
    self->set_zindex();
    EXPECT_EQ(top_to_bottom(), (Rows{above->path(), self->path()}));
}

}  // namespace
