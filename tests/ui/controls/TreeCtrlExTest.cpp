// CTreeCtrlEx: a macro library of folders and macros and flat lists on real widgets. Mouse
// and keys reach the control as the window system delivers them; what the parent hears is
// checked message by message; the drawing is checked on pictures (the fills by their
// colours on a black window, the frame, the ellipsis of a long label), and the library,
// the event list and the device list are kept in <build>/screenshots.
#include "ControlsTest.h"

#include "tests/ui/Screenshot.h"
#include "ui/controls/Skin.h"
#include "ui/controls/TreeCtrlEx.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace pexon::test {
namespace {

// The control id the tree puts in wParam of every message it posts; Posted checks it.
constexpr int kTreeId = 261;
// In stage coordinates; 200 pixels high over kRow gives ten visible rows.
const QRect kTree(20, 20, 190, 200);  // ten rows of 20 pixels
constexpr int kRow = 20;
// Longer than twenty characters, so it gets a tooltip, and too wide for a row, so it is drawn with
// an ellipsis.
const char16_t kLongLabel[] = u"Sniper zoom with a long, long name";

// A window painting one picture under its controls and writing down what it is sent.
class CTreeStage : public CRecordingDialog {
public:
    // The window takes the picture's size, so shots cut by kTree always lie inside it.
    explicit CTreeStage(const QImage& background) : m_background(background) {
        setFixedSize(background.size());
    }

protected:
    // The picture is painted as the window's own background. A tree fill or a tree-drawn parent
    // background can then be told apart from it.
    void OnPaint(QPainter& dc) override { dc.drawImage(0, 0, m_background); }

private:
    QImage m_background;
};

// Drops alpha so a pixel compares to an opaque QColor.
QColor Rgb(QRgb pixel) { return QColor(qRed(pixel), qGreen(pixel), qBlue(pixel)); }

// Each channel may differ by nTolerance (default 2), enough for rounding in alpha blending but not
// for a different colour.
bool Near(QRgb pixel, QColor expected, int nTolerance = 2) {
    return std::abs(qRed(pixel) - expected.red()) <= nTolerance &&
           std::abs(qGreen(pixel) - expected.green()) <= nTolerance &&
           std::abs(qBlue(pixel) - expected.blue()) <= nTolerance;
}

// Text for failure messages only.
std::string Describe(QRgb pixel) {
    return "rgb(" + std::to_string(qRed(pixel)) + "," + std::to_string(qGreen(pixel)) + "," +
           std::to_string(qBlue(pixel)) + ")";
}

class TreeCtrlExTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // The list colours of data/Cfg.ini.
        gVar.LstBox_txt_clr_nr = MakeRgb(190, 196, 204);
        gVar.LstBox_txt_clr_dn = MakeRgb(255, 255, 255);
        gVar.LstBox_bkg_clr = MakeRgb(22, 24, 28);
        gVar.LstBox_item_clr = MakeRgb(0, 110, 100);
        // 0 makes the tree paint its own list fill; the transparency test sets 1 and puts 0 back.
        gVar.ListTrans = 0;
    }
    void TearDown() override {
        QToolTip::hideText();
        // The tree was created on the stage, so it is released first.
        tree.reset();
        stage.reset();
        ControlsTest::TearDown();
    }

    // A shown window of the given picture with the tree at kTree in it.
    void MakeStage(const QImage& background) {
        stage = std::make_unique<CTreeStage>(background);
        ASSERT_TRUE(stage->Create());
        stage->move(100, 100);
        stage->show();
        // The tree is created only once the stage is exposed, so its first paint and the pictures
        // land on a mapped window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(stage.get()));
        tree = std::make_unique<CTreeCtrlEx>(stage.get());
        tree->Create(kTree, kTreeId);
    }
    // 260 square covers kTree's right and bottom edges at 210 and 220, with margin off the tree
    // for the pointer to leave to.
    void MakeBlackStage() { MakeStage(Solid({260, 260}, Qt::black)); }

    // Each label maps to its id in ids, so labels used with Id must be unique; a repeated label
    // would overwrite the earlier entry.
    TreeItemId Add(TreeItemId under, std::u16string label, ItemType type, std::uint32_t value = 0,
                   bool bExpanded = false) {
        TreeItemInfo info;
        info.label = label;
        info.nType = type;
        info.value = value;
        info.bExpanded = bExpanded;
        const TreeItemId id = tree->InsertItem(under, std::move(info));
        EXPECT_NE(id, kNoTreeItem) << std::string(label.begin(), label.end());
        ids[label] = id;
        return id;
    }

    // The library; rows as shown:
    //   0 Games (open)   1   Jump shot   2   Shooters (closed; Burst fire inside)
    //   3 Work (closed; Copy line inside)   4 Quick save   5 the long label
    //   6.. Macro 01 .. Macro nExtra
    void FillLibrary(int nExtra) {
        const TreeItemId games = Add(kNoTreeItem, u"Games", kItemFolder, 0, true);
        Add(games, u"Jump shot", kItemMacro, 101);
        const TreeItemId shooters = Add(games, u"Shooters", kItemFolder);
        Add(shooters, u"Burst fire", kItemMacro, 102);
        const TreeItemId work = Add(kNoTreeItem, u"Work", kItemFolder);
        Add(work, u"Copy line", kItemMacro, 103);
        Add(kNoTreeItem, u"Quick save", kItemMacro, 104);
        Add(kNoTreeItem, kLongLabel, kItemMacro, 105);
        for (int n = 1; n <= nExtra; ++n) {
            // One-digit numbers get a leading zero: n = 5 gives "Macro 05", n = 12 gives "Macro
            // 12".
            const std::string name = (n < 10 ? "Macro 0" : "Macro ") + std::to_string(n);
            Add(kNoTreeItem, std::u16string(name.begin(), name.end()), kItemMacro, 200 + n);
        }
        // Insertions may post messages; draining and clearing here makes Posted see only what the
        // test itself causes.
        Drain();
        stage->received.clear();
    }

    TreeItemId Id(std::u16string_view label) const {
        // An empty label stands for no item, which lets test tables write u"" for "none". Any
        // other label must have been added, or at throws.
        if (label.empty()) return kNoTreeItem;
        return ids.at(std::u16string(label));
    }

    // A point on the label of shown row r (counted from the top of the view), in the stage.
    static QPoint OnRow(int nRow, int nX = 90) { return kTree.topLeft() + QPoint(nX, nRow * kRow + kRow / 2); }
    QWindow* Window() const { return stage->windowHandle(); }

    static void Drain() {
        // Several passes, so messages posted while earlier ones are handled also arrive before a
        // check.
        for (int n = 0; n < 3; ++n) QCoreApplication::processEvents();
    }

    // Defaulted equality lets whole expected and posted sequences be compared at once.
    struct Note {
        std::uint32_t msg;
        TreeItemId id;
        friend bool operator==(const Note&, const Note&) = default;
    };
    // What the tree posted to the stage, in order; every message carries the tree's id.
    std::vector<Note> Posted() {
        Drain();
        std::vector<Note> notes;
        for (const Received& r : stage->received) {
            // Only the tree's four notifications count; anything else the stage records is
            // ignored.
            if (r.msg == WM_TREE_ITEM_CLICK || r.msg == WM_TREE_ITEM_DBLCLK ||
                r.msg == WM_TREE_ITEM_RCLICK || r.msg == WM_TREE_DELETE_KEY) {
                EXPECT_EQ(r.wParam, std::uintptr_t(kTreeId));
                // lParam holds the item id, 0 (kNoTreeItem) when the press was on empty space.
                notes.push_back({r.msg, TreeItemId(r.lParam)});
            }
        }
        // Clearing makes each call report only what came since the previous one.
        stage->received.clear();
        return notes;
    }

    // The event goes straight to the tree at local (50, 50) with a vertical angle delta; 120 is
    // one notch, and negative scrolls down.
    void Wheel(int nDelta) {
        const QPointF at(50, 50);
        QWheelEvent event(at, tree->mapToGlobal(at), QPoint(), QPoint(0, nDelta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(tree.get(), &event);
    }

    // Cropping to kTree makes pixel coordinates tree-local: (0, 0) is the frame's top-left.
    QImage TreeShot() { return ShotOf(*stage).copy(kTree); }

    std::unique_ptr<CTreeStage> stage;
    std::unique_ptr<CTreeCtrlEx> tree;
    std::map<std::u16string, TreeItemId> ids;
};

// ---- mouse ----------------------------------------------------------------------------------

enum class Act { LeftClick, FolderBoxClick, DoubleClick, RightClick, LeftRelease, RightPress, MiddleClick };

// One row of the mouse table: starting state, one action on a shown row, and the posted messages,
// selection and visible row count expected after it.
struct MouseCase {
    const char* szName;
    bool bMouseOn;
    const char16_t* szSelected;  // selected before; u"" for none
    Act act;
    int nRow;                    // shown row under the pointer; 8 is empty space
    std::vector<std::pair<std::uint32_t, const char16_t*>> posted;  // message, item (u"" = 0)
    const char16_t* szSelectedAfter;
    // Visible rows after the action; the library starts with 6 because Shooters is closed and Work
    // is closed.
    std::size_t nRowsAfter;
};
// Prints the case by its name in gtest output.
void PrintTo(const MouseCase& c, std::ostream* pOut) { *pOut << c.szName; }

class TreeMouse : public TreeCtrlExTest, public testing::WithParamInterface<MouseCase> {};

TEST_P(TreeMouse, PostsWhatTheButtonsMean) {
    const MouseCase& c = GetParam();
    MakeBlackStage();
    FillLibrary(0);
    // 6 rows: Games, Jump shot, Shooters, Work, Quick save, the long label. Row 8 is therefore
    // below the last item.
    ASSERT_EQ(tree->GetRowCount(), 6u);
    tree->SetMouseEnabled(c.bMouseOn);
    // Selecting kNoTreeItem clears the selection and counts as success.
    ASSERT_TRUE(tree->SelectItem(Id(c.szSelected)));
    // Focus starts on the stage, so the focus check at the end shows whether the tree took it.
    stage->setFocus();

    // x 8 lands in the open/closed box left of a folder row; x 90 lands on the label.
    const QPoint at = OnRow(c.nRow, c.act == Act::FolderBoxClick ? 8 : 90);
    switch (c.act) {
    case Act::LeftClick:
    case Act::FolderBoxClick:
        QTest::mouseClick(Window(), Qt::LeftButton, {}, at);
        break;
    case Act::DoubleClick:
        QTest::mouseDClick(Window(), Qt::LeftButton, {}, at);
        break;
    case Act::RightClick:
        QTest::mouseClick(Window(), Qt::RightButton, {}, at);
        break;
    case Act::LeftRelease:
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, at);
        break;
    case Act::RightPress:
        QTest::mousePress(Window(), Qt::RightButton, {}, at);
        break;
    case Act::MiddleClick:
        QTest::mouseClick(Window(), Qt::MiddleButton, {}, at);
        break;
    }

    std::vector<Note> expected;
    for (const auto& [msg, szItem] : c.posted) expected.push_back({msg, Id(szItem)});
    EXPECT_EQ(Posted(), expected);
    EXPECT_EQ(tree->GetSelectedItem(), Id(c.szSelectedAfter));
    EXPECT_EQ(tree->GetRowCount(), c.nRowsAfter);
    // A left press the tree takes gives it the focus; nothing else does.
    const bool bTakesFocus = c.bMouseOn && (c.act == Act::LeftClick || c.act == Act::FolderBoxClick ||
                                            c.act == Act::DoubleClick);
    EXPECT_EQ(stage->focusWidget() == tree.get(), bTakesFocus);
}

// Worked rows: closing Games hides Jump shot and Shooters, 6 to 4 rows, and opening Work shows
// Copy line, 6 to 7. A double click on an item posts a click and then a double click. On empty
// space with nothing selected there is no click to post, so only the double click with 0 goes out.
// With the mouse off, nothing is posted and nothing changes.
INSTANTIATE_TEST_SUITE_P(
    Buttons, TreeMouse,
    testing::Values(
        MouseCase{"left press selects a macro", true, u"", Act::LeftClick, 1,
                  {{WM_TREE_ITEM_CLICK, u"Jump shot"}}, u"Jump shot", 6},
        MouseCase{"left press on the selected item posts nothing", true, u"Jump shot", Act::LeftClick, 1,
                  {}, u"Jump shot", 6},
        MouseCase{"left press selects a folder by its label", true, u"", Act::LeftClick, 0,
                  {{WM_TREE_ITEM_CLICK, u"Games"}}, u"Games", 6},
        MouseCase{"left press on empty space clears the selection", true, u"Quick save", Act::LeftClick, 8,
                  {{WM_TREE_ITEM_CLICK, u""}}, u"", 6},
        MouseCase{"left press on empty space with nothing selected", true, u"", Act::LeftClick, 8,
                  {}, u"", 6},
        MouseCase{"press on an open folder's box closes it, selection kept", true, u"Quick save",
                  Act::FolderBoxClick, 0, {}, u"Quick save", 4},
        MouseCase{"press on a closed folder's box opens it", true, u"", Act::FolderBoxClick, 3,
                  {}, u"", 7},
        MouseCase{"double click on a folder opens it", true, u"", Act::DoubleClick, 3,
                  {{WM_TREE_ITEM_CLICK, u"Work"}, {WM_TREE_ITEM_DBLCLK, u"Work"}}, u"Work", 7},
        MouseCase{"double click on a macro", true, u"", Act::DoubleClick, 4,
                  {{WM_TREE_ITEM_CLICK, u"Quick save"}, {WM_TREE_ITEM_DBLCLK, u"Quick save"}},
                  u"Quick save", 6},
        MouseCase{"double click on empty space", true, u"", Act::DoubleClick, 8,
                  {{WM_TREE_ITEM_DBLCLK, u""}}, u"", 6},
        MouseCase{"right click selects the item first", true, u"Jump shot", Act::RightClick, 4,
                  {{WM_TREE_ITEM_RCLICK, u"Quick save"}}, u"Quick save", 6},
        MouseCase{"right click on empty space clears the selection", true, u"Jump shot", Act::RightClick, 8,
                  {{WM_TREE_ITEM_RCLICK, u""}}, u"", 6},
        MouseCase{"left release is swallowed", true, u"", Act::LeftRelease, 4, {}, u"", 6},
        MouseCase{"right press is swallowed", true, u"", Act::RightPress, 4, {}, u"", 6},
        MouseCase{"middle button is swallowed", true, u"", Act::MiddleClick, 4, {}, u"", 6},
        MouseCase{"mouse off: left press", false, u"Jump shot", Act::LeftClick, 4, {}, u"Jump shot", 6},
        MouseCase{"mouse off: folder box", false, u"", Act::FolderBoxClick, 0, {}, u"", 6},
        MouseCase{"mouse off: double click", false, u"", Act::DoubleClick, 3, {}, u"", 6},
        MouseCase{"mouse off: right click", false, u"Jump shot", Act::RightClick, 4, {}, u"Jump shot", 6}));

// Hovering only lights a row; the test ends by checking that no message was posted.
TEST_F(TreeCtrlExTest, PointerLightsTheRowUnderItAndLeavingClearsIt) {
    MakeBlackStage();
    FillLibrary(0);
    QTest::mouseMove(Window(), OnRow(4));
    Drain();
    EXPECT_EQ(tree->GetHotItem(), Id(u"Quick save"));
    // The hot fill: the item colour at alpha 0x64 over the list fill (0xC8 over black).
    const QImage lit = TreeShot();
    // The worked blend: the list fill is (17, 19, 22), and 0x64 of item colour (0, 110, 100) over
    // it gives 110 × 100/255 + 19 × 155/255 ≈ 55 for green, likewise 10 and 53.
    EXPECT_TRUE(Near(lit.pixel(170, 4 * kRow + 10), QColor(10, 55, 53))) << Describe(lit.pixel(170, 90));
    // The plain list fill: (22, 24, 28) at 0xC8 over black, for example 28 × 200/255 ≈ 22.
    EXPECT_TRUE(Near(lit.pixel(170, 3 * kRow + 10), QColor(17, 19, 22))) << "the row above is not lit";

    QTest::mouseMove(Window(), OnRow(1));
    Drain();
    EXPECT_EQ(tree->GetHotItem(), Id(u"Jump shot"));
    // (240, 240) is in the stage but past the tree's right edge at 210.
    QTest::mouseMove(Window(), QPoint(240, 240));  // off the tree
    Drain();
    EXPECT_EQ(tree->GetHotItem(), kNoTreeItem);
    EXPECT_TRUE(Near(TreeShot().pixel(170, 1 * kRow + 10), QColor(17, 19, 22)));
    EXPECT_TRUE(Posted().empty());
}

// ---- keys -----------------------------------------------------------------------------------

struct KeyCase {
    const char* szName;
    const char16_t* szSelected;
    std::vector<Qt::Key> keys;
    const char16_t* szSelectedAfter;
    std::vector<std::pair<std::uint32_t, const char16_t*>> posted;
    std::size_t nRowsAfter;
    // Index of the first visible row after the keys.
    std::size_t nTopRowAfter;
};
void PrintTo(const KeyCase& c, std::ostream* pOut) { *pOut << c.szName; }

class TreeKeys : public TreeCtrlExTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(TreeKeys, MoveTheSelectionAndPostIt) {
    const KeyCase& c = GetParam();
    MakeBlackStage();
    // 6 library rows plus Macro 01 to Macro 12 make 18, so the top row can go from 0 to 8.
    FillLibrary(12);  // 18 rows, 10 in view
    ASSERT_TRUE(tree->SelectItem(Id(c.szSelected)));
    // Keys go straight to the tree widget, so the focus does not matter here.
    for (Qt::Key key : c.keys) QTest::keyClick(tree.get(), key);

    std::vector<Note> expected;
    for (const auto& [msg, szItem] : c.posted) expected.push_back({msg, Id(szItem)});
    EXPECT_EQ(Posted(), expected);
    EXPECT_EQ(tree->GetSelectedItem(), Id(c.szSelectedAfter));
    EXPECT_EQ(tree->GetRowCount(), c.nRowsAfter);
    EXPECT_EQ(tree->GetTopRow(), c.nTopRowAfter);
}

// Worked rows: End goes to row 17, Macro 12, and the top becomes 17 − 9 = 8. Page Down from row 0
// moves ten rows to row 10 (Macro 05), and the top becomes 1 so that row 10 is the last one
// visible. Closing Games takes 18 to 16 rows, and opening Work takes 18 to 19.
INSTANTIATE_TEST_SUITE_P(
    Keys, TreeKeys,
    testing::Values(
        KeyCase{"Down from nothing selects the first row", u"", {Qt::Key_Down}, u"Games",
                {{WM_TREE_ITEM_CLICK, u"Games"}}, 18, 0},
        KeyCase{"Down twice walks into the open folder", u"Games", {Qt::Key_Down, Qt::Key_Down}, u"Shooters",
                {{WM_TREE_ITEM_CLICK, u"Jump shot"}, {WM_TREE_ITEM_CLICK, u"Shooters"}}, 18, 0},
        KeyCase{"Up on the first row stays and posts nothing", u"Games", {Qt::Key_Up}, u"Games", {}, 18, 0},
        KeyCase{"End selects the last row and scrolls to it", u"Games", {Qt::Key_End}, u"Macro 12",
                {{WM_TREE_ITEM_CLICK, u"Macro 12"}}, 18, 8},
        KeyCase{"Home from the last row", u"Macro 12", {Qt::Key_Home}, u"Games",
                {{WM_TREE_ITEM_CLICK, u"Games"}}, 18, 0},
        KeyCase{"Page Down moves a page and scrolls", u"Games", {Qt::Key_PageDown}, u"Macro 05",
                {{WM_TREE_ITEM_CLICK, u"Macro 05"}}, 18, 1},
        KeyCase{"Left on a line selects its folder", u"Jump shot", {Qt::Key_Left}, u"Games",
                {{WM_TREE_ITEM_CLICK, u"Games"}}, 18, 0},
        KeyCase{"Left on an open folder closes it", u"Games", {Qt::Key_Left}, u"Games", {}, 16, 0},
        KeyCase{"Right on a closed folder opens it", u"Work", {Qt::Key_Right}, u"Work", {}, 19, 0},
        KeyCase{"Right on an open folder selects its first child", u"Games", {Qt::Key_Right}, u"Jump shot",
                {{WM_TREE_ITEM_CLICK, u"Jump shot"}}, 18, 0},
        KeyCase{"Delete posts the selected item", u"Quick save", {Qt::Key_Delete}, u"Quick save",
                {{WM_TREE_DELETE_KEY, u"Quick save"}}, 18, 0},
        KeyCase{"Delete with nothing selected", u"", {Qt::Key_Delete}, u"", {{WM_TREE_DELETE_KEY, u""}}, 18, 0}));

// ---- scrolling ----------------------------------------------------------------------------

TEST_F(TreeCtrlExTest, WheelScrollsThreeRowsANotchAndClicksFollow) {
    MakeBlackStage();
    FillLibrary(12);  // 18 rows, 10 in view: the top row goes from 0 to 8
    auto* pBar = tree->findChild<QScrollBar*>();
    ASSERT_NE(pBar, nullptr);
    ASSERT_TRUE(tree->HasScrollBar());
    Drain();
    EXPECT_TRUE(pBar->isVisible());

    QTest::mouseMove(Window(), OnRow(0));
    Drain();
    EXPECT_EQ(tree->GetHotItem(), Id(u"Games"));

    const struct {
        int nDelta;
        std::size_t nTop;
    } steps[] = {{-120, 3}, {-120, 6}, {-120, 8}, {240, 2}, {60, 2}, {60, 0}};
    for (const auto& step : steps) {
        Wheel(step.nDelta);
        EXPECT_EQ(tree->GetTopRow(), step.nTop) << "after " << step.nDelta;
        // The scroll bar's value follows the top row.
        EXPECT_EQ(pBar->value(), int(step.nTop));
    }

    // This notch takes the top from 0 to 3.
    Wheel(-120);
    // The row under the still pointer lights up, and a click there reaches it.
    EXPECT_EQ(tree->GetHotItem(), Id(u"Work"));
    QTest::mouseClick(Window(), Qt::LeftButton, {}, OnRow(1));
    // Visible row 1 is row 4, Quick save.
    EXPECT_EQ(Posted(), (std::vector<Note>{{WM_TREE_ITEM_CLICK, Id(u"Quick save")}}));

    // Dragging the bar scrolls the rows too.
    pBar->setValue(8);
    EXPECT_EQ(tree->GetTopRow(), 8u);
    // HitTest takes tree-local points. With the top at 8, visible row 0 is row 8: Macro 01 is at
    // 6, so row 8 is Macro 03.
    EXPECT_EQ(tree->HitTest(QPoint(90, 10)), Id(u"Macro 03"));
}

TEST_F(TreeCtrlExTest, ShortListHasNoScrollBarAndLabelsReachFurther) {
    MakeBlackStage();
    FillLibrary(0);
    Drain();
    // 6 rows fit in the 10 visible, so no bar.
    EXPECT_FALSE(tree->HasScrollBar());
    EXPECT_FALSE(tree->findChild<QScrollBar*>()->isVisible());
    // Without a bar, rows run to the frame: a press 5 pixels from the right edge still hits.
    EXPECT_EQ(tree->HitTest(QPoint(kTree.width() - 5, 4 * kRow + 10)), Id(u"Quick save"));
}

// ---- tooltip --------------------------------------------------------------------------------

TEST_F(TreeCtrlExTest, OnlyLabelsLongerThanTwentyCharactersShowATip) {
    MakeBlackStage();
    FillLibrary(0);
    const QString longLabel = QString::fromUtf16(kLongLabel);
    ASSERT_GT(longLabel.size(), 20);
    struct {
        int nRow;
        QString tip;  // empty: none
    } rows[] = {{4, {}}, {8, {}}, {5, longLabel}};  // a shown tip fades out, so it comes last
    for (const auto& row : rows) {
        const QPoint local(90, row.nRow * kRow + 10);
        QHelpEvent help(QEvent::ToolTip, local, tree->mapToGlobal(local));
        // The help event is sent straight to the tree at the label's local point, as the window
        // system would send it after a hover.
        QCoreApplication::sendEvent(tree.get(), &help);
        if (row.tip.isEmpty()) {
            EXPECT_FALSE(QToolTip::isVisible()) << "row " << row.nRow;
        } else {
            EXPECT_TRUE(QToolTip::isVisible());
            EXPECT_EQ(QToolTip::text(), row.tip);
        }
    }
}

// ---- items ----------------------------------------------------------------------------------

TEST_F(TreeCtrlExTest, RenameAndDeleteLeaveNoStaleItemBehind) {
    MakeBlackStage();
    // Rows: 0 Games, 1 Jump shot, 2 Shooters, 3 Work, 4 Quick save, 5 the long label, 6 to 8 Macro
    // 01 to 03.
    FillLibrary(3);
    const TreeItemId jump = Id(u"Jump shot");
    const TreeItemId games = Id(u"Games");
    const TreeItemId burst = Id(u"Burst fire");
    QTest::mouseClick(Window(), Qt::LeftButton, {}, OnRow(1));
    ASSERT_EQ(Posted(), (std::vector<Note>{{WM_TREE_ITEM_CLICK, jump}}));
    QTest::mouseMove(Window(), OnRow(2));
    Drain();
    ASSERT_EQ(tree->GetHotItem(), Id(u"Shooters"));

    // Rename the macro below the folder, then delete the folder that holds the selection
    // and the hot row.
    ASSERT_TRUE(tree->SetItemText(Id(u"Quick save"), u"Quick load"));
    // Deleting a folder takes its whole subtree, here four items, and with them the selected and
    // the hot item.
    ASSERT_TRUE(tree->DeleteItem(games));
    EXPECT_EQ(tree->GetSelectedItem(), kNoTreeItem);
    EXPECT_EQ(tree->GetHotItem(), kNoTreeItem);
    // Each call with a deleted id fails or returns an empty rect instead of acting on another
    // item.
    for (TreeItemId gone : {games, jump, burst, Id(u"Shooters")}) {
        EXPECT_FALSE(tree->GetItem(gone)) << gone;
        EXPECT_FALSE(tree->SelectItem(gone));
        EXPECT_FALSE(tree->DeleteItem(gone));
        EXPECT_FALSE(tree->SetItemText(gone, u"x"));
        EXPECT_FALSE(tree->Expand(gone, true));
        EXPECT_FALSE(tree->EnsureVisible(gone));
        EXPECT_EQ(tree->GetItemRect(gone), QRect());
    }
    // 11 items less the 4 gone.
    EXPECT_EQ(tree->GetCount(), 7u);  // Work, Copy line, Quick load, the long one, three macros
    // Removing the selection this way posts no click.
    EXPECT_TRUE(Posted().empty());

    // Rows moved up: the clicks reach the items now shown there.
    QTest::mouseClick(Window(), Qt::LeftButton, {}, OnRow(1));
    QTest::mouseClick(Window(), Qt::RightButton, {}, OnRow(0));
    QTest::mouseDClick(Window(), Qt::LeftButton, {}, OnRow(3));
    // Renaming kept the item's id, which ids still holds under its old label.
    const TreeItemId quick = Id(u"Quick save");
    EXPECT_EQ(tree->GetItem(quick)->label, u"Quick load");
    // The value set at insertion is kept through the rename.
    EXPECT_EQ(tree->GetItem(quick)->value, 104u);
    EXPECT_EQ(Posted(), (std::vector<Note>{{WM_TREE_ITEM_CLICK, quick},
                                           {WM_TREE_ITEM_RCLICK, Id(u"Work")},
                                           {WM_TREE_ITEM_CLICK, Id(u"Macro 01")},
                                           {WM_TREE_ITEM_DBLCLK, Id(u"Macro 01")}}));

    // An owner that fills the tree again from its own data after a change gets new ids;
    // the old ones are not found and never come back.
    const std::map<std::u16string, TreeItemId> old = ids;
    tree->DeleteAllItems();
    EXPECT_EQ(tree->GetCount(), 0u);
    FillLibrary(3);
    for (const auto& [label, id] : old) {
        EXPECT_FALSE(tree->GetItem(id));
        EXPECT_NE(Id(label), id);
    }
    QTest::mouseClick(Window(), Qt::LeftButton, {}, OnRow(4));
    // The fresh Quick save is at row 4 again and gets the click under its new id.
    EXPECT_EQ(Posted(), (std::vector<Note>{{WM_TREE_ITEM_CLICK, Id(u"Quick save")}}));
}

TEST_F(TreeCtrlExTest, InsertKeepsOrderAndTheFolderLimits) {
    MakeBlackStage();
    const TreeItemId a = Add(kNoTreeItem, u"A", kItemMacro, 1);
    const TreeItemId c = Add(kNoTreeItem, u"C", kItemMacro, 3);
    TreeItemInfo b;
    b.label = u"B";
    b.value = 2;
    // Inserting after a known sibling puts B right behind A.
    const TreeItemId bId = tree->InsertItemAfter(kNoTreeItem, a, b);
    TreeItemInfo first;
    first.label = u"First";
    // With kNoTreeItem as the item to follow, the new item goes first.
    const TreeItemId firstId = tree->InsertItemAfter(kNoTreeItem, kNoTreeItem, first);
    EXPECT_EQ(tree->GetChildren(kNoTreeItem), (std::vector<TreeItemId>{firstId, a, bId, c}));
    EXPECT_EQ(tree->GetNextSiblingItem(a), bId);
    EXPECT_EQ(tree->GetPrevSiblingItem(a), firstId);
    EXPECT_EQ(tree->GetNextSiblingItem(c), kNoTreeItem);
    EXPECT_EQ(tree->InsertItemAfter(kNoTreeItem, 9999, b), kNoTreeItem) << "after an unknown item";
    // A macro cannot take children, so inserting under A fails.
    EXPECT_EQ(tree->InsertItem(a, b), kNoTreeItem) << "a line holds no items";

    // Folders nest at most six deep; the deepest still takes macros.
    TreeItemId deepest = kNoTreeItem;
    for (int nLevel = 0; nLevel < 6; ++nLevel) {
        TreeItemInfo folder;
        folder.label = u"level";
        folder.nType = kItemFolder;
        deepest = tree->InsertItem(deepest, folder);
        ASSERT_NE(deepest, kNoTreeItem) << "level " << nLevel;
    }
    TreeItemInfo seventh;
    seventh.nType = kItemFolder;
    // A folder under the sixth level is refused.
    EXPECT_EQ(tree->InsertItem(deepest, seventh), kNoTreeItem);
    const TreeItemId macro = tree->InsertItem(deepest, b);
    EXPECT_NE(macro, kNoTreeItem);
    EXPECT_EQ(tree->GetParentItem(macro), deepest);

    // Showing an item deep inside closed folders opens them.
    ASSERT_TRUE(tree->EnsureVisible(macro));
    EXPECT_FALSE(tree->GetItemRect(macro).isEmpty());
    // 11 rows after EnsureVisible opened all six closed folders: First, A, B and C, the six
    // folders (the first of them at the top level), and the macro.
    EXPECT_EQ(tree->GetRowCount(), 4u + 6u + 1u);
    // Opening folders this way posts nothing.
    EXPECT_TRUE(Posted().empty());
}

// ---- drawing --------------------------------------------------------------------------------

TEST_F(TreeCtrlExTest, FillsFrameAndSelectionColoursOnABlackWindow) {
    MakeBlackStage();
    FillLibrary(0);
    tree->SelectItem(Id(u"Jump shot"));
    const QImage picture = TreeShot();
    const int nRight = kTree.width() - 1;
    const int nBottom = kTree.height() - 1;
    // The frame, one pixel, all round.
    for (const QPoint at : {QPoint(0, 50), QPoint(nRight, 50), QPoint(95, 0), QPoint(95, nBottom),
                            QPoint(0, 0), QPoint(nRight, nBottom)}) {
        // Exact equality: the frame is drawn opaque, corners included.
        EXPECT_EQ(Rgb(picture.pixel(at)), QColor(100, 100, 100)) << at.x() << "," << at.y();
    }
    // Inside: the list fill at alpha 0xC8 over black, the selected row in the item colour
    // at alpha 0xC8 over that, across the whole row.
    EXPECT_TRUE(Near(picture.pixel(170, 8 * kRow + 10), QColor(17, 19, 22))) << Describe(picture.pixel(170, 170));
    for (int x : {1, 8, 170, nRight - 1}) {
        // The worked blend for the selection: item colour (0, 110, 100) at 0xC8 over (17, 19, 22)
        // gives 110 × 200/255 + 19 × 55/255 ≈ 90 for green, likewise 4 and 83. It holds from the
        // column next to the frame, through the folder box at x 8, to the column before the right
        // edge.
        EXPECT_TRUE(Near(picture.pixel(x, kRow + 10), QColor(4, 90, 83))) << x << " " << Describe(picture.pixel(x, 30));
    }
    // The selected label in white, the others in the normal text colour.
    EXPECT_GT(CountPixels(picture, QRect(60, kRow, 100, kRow), [](QRgb p) { return Near(p, Qt::white, 8); }), 20);
    EXPECT_EQ(CountPixels(picture, QRect(40, 4 * kRow, 120, kRow), [](QRgb p) { return Near(p, Qt::white, 8); }), 0);
    // The Quick save row still has text brighter than 150 in every channel, so its label is drawn,
    // just not in white.
    EXPECT_GT(LightPixels(picture, QRect(40, 4 * kRow, 120, kRow), 150), 20);
}

TEST_F(TreeCtrlExTest, WithListTransTheParentsBackgroundShowsInsteadOfTheFill) {
    QImage pattern(260, 260, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < pattern.height(); ++y) {
        for (int x = 0; x < pattern.width(); ++x) pattern.setPixel(x, y, qRgb(x, y, 128));
    }
    gVar.ListTrans = 1;
    // The stage is created after ListTrans is set to 1.
    MakeBlackStage();  // the window itself is black: the pattern can only come from the tree
    tree->SetParentBackground(pattern);
    const QImage picture = TreeShot();
    for (const QPoint at : {QPoint(5, 5), QPoint(150, 120), QPoint(100, 190)}) {
        // Exact match with the pattern at the tree's stage position. For example, tree-local (5,
        // 5) is stage (25, 25), giving (25, 25, 128), with no fill blended over it.
        EXPECT_EQ(Rgb(picture.pixel(at)), QColor(kTree.left() + at.x(), kTree.top() + at.y(), 128));
    }
    gVar.ListTrans = 0;
    // The setting is read again when the tree repaints: after this, the list fill is back.
    tree->update();
    EXPECT_TRUE(Near(TreeShot().pixel(150, 120), QColor(17, 19, 22)));
}

// Where light text pixels lie in the columns [nLeft, nRight] of row r of a tree picture.
QRect LitBox(const QImage& picture, int nRow, int nLeft, int nRight) {
    // Collects every pixel brighter than 150 in all three channels of the row. Columns are
    // inclusive; an empty QRect means no light pixel.
    QRect box;
    for (int y = nRow * kRow; y < (nRow + 1) * kRow; ++y) {
        for (int x = nLeft; x <= nRight; ++x) {
            const QRgb p = picture.pixel(x, y);
            if (qRed(p) > 150 && qGreen(p) > 150 && qBlue(p) > 150) box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// The long label ends in an ellipsis before the 5-pixel gap: its last lit columns are dots
// on the base line, not the full-height glyphs a clipped text would leave there.
void ExpectEllipsis(const QImage& picture, int nRow, int nRowRight) {
    // The last column text may use: one pixel inside the row's right edge, then the gap.
    const int nTextRight = nRowRight - 1 - CTreeCtrlEx::kTextRightGap;
    EXPECT_TRUE(LitBox(picture, nRow, nTextRight + 1, nRowRight - 1).isEmpty()) << "text in the gap";
    const QRect text = LitBox(picture, nRow, 0, nTextRight);
    ASSERT_FALSE(text.isEmpty());
    // Text ending more than 12 columns before the limit means the label was shortened rather than
    // elided.
    EXPECT_GT(text.right(), nTextRight - 12) << "the label was cut short, not elided";
    const QRect tail = LitBox(picture, nRow, text.right() - 9, text.right());
    // The last ten lit columns span at most three pixel rows, as dots on the base line do.
    EXPECT_LE(tail.height(), 3) << "the end is not an ellipsis";
    EXPECT_GE(text.height(), 9) << "the label's glyphs";
}

// ---- pictures -------------------------------------------------------------------------------

class TreeScreenshot : public TreeCtrlExTest {
protected:
    void SetUp() override {
        TreeCtrlExTest::SetUp();
        // The look object lives from before the tree is made until after it is gone.
        m_pLook = std::make_unique<CProductLook>();
    }
    void TearDown() override {
        m_pLook.reset();
        TreeCtrlExTest::TearDown();
    }
    // A piece of the main window's background, as the macro editor and pickers sit on it.
    static QImage SkinStage(QSize size) {
        // Pictures are cut from the main window's skin image at (300, 40), so the tree is shown
        // over the program's own background.
        const QImage main = CSkin::Instance().Image(u"main_nr.png");
        EXPECT_FALSE(main.isNull()) << "main_nr.png";
        return main.copy(QRect(QPoint(300, 40), size));
    }
    static QImage Skin(std::u16string_view name) {
        const QImage image = CSkin::Instance().Image(name);
        // A missing skin image fails the test but still returns the null image, so the rest of the
        // test runs.
        EXPECT_FALSE(image.isNull()) << std::string(name.begin(), name.end());
        return image;
    }

private:
    std::unique_ptr<CProductLook> m_pLook;
};

TEST_F(TreeScreenshot, Library) {
    MakeStage(SkinStage({230, 240}));
    FillLibrary(12);
    const TreeItemId games = Id(u"Games");
    tree->SetItemIcon(games, Skin(u"kb.png"));  // a folder with an icon of its own
    // With Shooters open, the rows are 0 Games, 1 Jump shot, 2 Shooters, 3 Burst fire, 4 Work, 5
    // Quick save, 6 the long label.
    tree->Expand(Id(u"Shooters"), true);
    tree->SelectItem(Id(u"Burst fire"));
    QTest::mouseMove(Window(), OnRow(5));
    Drain();
    ASSERT_EQ(tree->GetHotItem(), Id(u"Quick save"));
    const QImage picture = ShotOf(*stage);
    KeepScreenshot(picture, "tree-library");

    const QImage inTree = picture.copy(kTree);
    // 19 rows need the bar, so rows end left of it; this is the last row column inside the frame.
    const int nRowRight = kTree.width() - 1 - CTreeCtrlEx::kScrollBarWidth;
    // Rows: Games, Jump shot, Shooters, Burst fire (selected), Work, Quick save (hot), long.
    const QRgb selected = inTree.pixel(nRowRight - 2, 3 * kRow + 10);
    EXPECT_GT(qGreen(selected), qRed(selected) + 50) << "the selected row's teal fill " << Describe(selected);
    const QRgb hot = inTree.pixel(nRowRight - 2, 5 * kRow + 10);
    EXPECT_GT(qGreen(hot), qRed(hot) + 20) << "the hot row's fill " << Describe(hot);
    // The hot fill uses a lower alpha than the selection, so less of the item colour's green
    // shows.
    EXPECT_LT(qGreen(hot), qGreen(selected)) << "the hot fill is lighter than the selection";
    EXPECT_EQ(Rgb(inTree.pixel(0, 100)), QColor(100, 100, 100));
    // The frame's top-right corner is at the tree's edge, not the bar's.
    EXPECT_EQ(Rgb(inTree.pixel(kTree.width() - 1, 0)), QColor(100, 100, 100));
    // Open and closed folder images in the box left of each folder row; the folder's icon.
    EXPECT_GT(ShownFraction(inTree, Skin(u"open.png"), QPoint(0, 2)), 0.6) << "Games is open";
    EXPECT_GT(ShownFraction(inTree, Skin(u"close.png"), QPoint(0, 4 * kRow + 2)), 0.6) << "Work is closed";
    // A folder's own icon is drawn right of its box, at x 16.
    EXPECT_GT(ShownFraction(inTree, Skin(u"kb.png"), QPoint(16, 1)), 0.6) << "the folder's icon";
    ExpectEllipsis(inTree, 6, nRowRight);
    EXPECT_TRUE(tree->findChild<QScrollBar*>()->isVisible());
}

TEST_F(TreeScreenshot, FlatEventList) {
    MakeStage(SkinStage({230, 240}));
    const QImage press = Skin(u"DN_N.png");
    const QImage release = Skin(u"UP_N.png");
    const QImage pause = Skin(u"TM_N.png");
    // Each key becomes three lines in turn, press, 50 ms pause and release: 18 lines, plus the
    // long one.
    const char16_t* const keys[] = {u"A", u"Left Shift", u"Space", u"Num 5", u"F12", u"Left click"};
    for (const char16_t* key : keys) {
        TreeItemInfo line;
        line.label = key;
        line.icon = press;
        line.nKind = 1;
        tree->InsertItem(kNoTreeItem, line);
        line.label = u"50 ms";
        line.icon = pause;
        line.nKind = 2;
        tree->InsertItem(kNoTreeItem, line);
        line.label = key;
        line.icon = release;
        line.nKind = 0;
        tree->InsertItem(kNoTreeItem, line);
    }
    TreeItemInfo longLine;
    longLine.label = kLongLabel;
    longLine.icon = press;
    // The long line goes after the first release, so it is row 3.
    tree->InsertItemAfter(kNoTreeItem, tree->GetChildren(kNoTreeItem)[2], longLine);
    // Child 1 is the first "50 ms" pause line.
    tree->SelectItem(tree->GetChildren(kNoTreeItem)[1]);
    QTest::mouseMove(Window(), OnRow(4));
    Drain();
    const QImage picture = ShotOf(*stage);
    KeepScreenshot(picture, "tree-flat-list");

    const QImage inTree = picture.copy(kTree);
    const int nRowRight = kTree.width() - 1 - CTreeCtrlEx::kScrollBarWidth;
    // Line icons are drawn at x 16, one per row, one pixel below the row's top.
    EXPECT_GT(ShownFraction(inTree, press, QPoint(16, 1)), 0.8);
    EXPECT_GT(ShownFraction(inTree, pause, QPoint(16, kRow + 1)), 0.8);
    EXPECT_GT(ShownFraction(inTree, release, QPoint(16, 2 * kRow + 1)), 0.8);
    const QRgb selected = inTree.pixel(nRowRight - 2, kRow + 10);
    EXPECT_GT(qGreen(selected), qRed(selected) + 50) << Describe(selected);
    ExpectEllipsis(inTree, 3, nRowRight);
    EXPECT_EQ(Rgb(inTree.pixel(kTree.width() - 1, 150)), QColor(100, 100, 100));
    EXPECT_TRUE(tree->findChild<QScrollBar*>()->isVisible());
}

TEST_F(TreeScreenshot, DeviceListWithTallRows) {
    // 80 pixels high, so three 26-pixel rows (78) fit without a scroll bar.
    const QRect rc(20, 20, 180, 80);
    MakeStage(SkinStage({220, 120}));
    tree->setGeometry(rc);
    tree->SetItemHeight(26);
    const std::pair<const char16_t*, const char16_t*> devices[] = {
        {u"Mouse", u"ms.png"}, {u"Keyboard", u"kb.png"}, {u"Mouse pad", u"pad.png"}};
    for (const auto& [szName, szIcon] : devices) {
        TreeItemInfo device;
        device.label = szName;
        device.icon = Skin(szIcon);
        tree->InsertItem(kNoTreeItem, device);
    }
    tree->SelectItem(tree->GetChildren(kNoTreeItem).front());
    Drain();
    const QImage picture = ShotOf(*stage);
    KeepScreenshot(picture, "tree-device-list");

    const QImage inList = picture.copy(rc);
    EXPECT_FALSE(tree->HasScrollBar());
    // 26-pixel rows: each icon 18 high, centred 4 pixels down its row.
    EXPECT_GT(ShownFraction(inList, Skin(u"kb.png"), QPoint(16, 26 + 4)), 0.8);
    EXPECT_GT(ShownFraction(inList, Skin(u"pad.png"), QPoint(16, 52 + 4)), 0.8);
    // x 170 and y 13 lie mid-way along the first 26-pixel row.
    const QRgb selected = inList.pixel(170, 13);
    EXPECT_GT(qGreen(selected), qRed(selected) + 50) << Describe(selected);
    // y 60 divided by 26 gives row 2, the third device.
    EXPECT_EQ(tree->HitTest(QPoint(90, 60)), tree->GetChildren(kNoTreeItem)[2]);
}

}  // namespace
}  // namespace pexon::test
