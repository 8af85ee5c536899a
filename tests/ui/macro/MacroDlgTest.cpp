// The macro editor on the offscreen platform with the reference catalogue, over a macro library
// in a folder of its own, driven with real key and mouse events.
#include "catalogue/DataInit.h"
#include "catalogue/GlobalVars.h"
#include "macro/MacroFileReader.h"
#include "macro/MacroFiles.h"
#include "macro/MacroLibrary.h"
#include "macro/MacroSettings.h"
#include "platform/PlainBox.h"
#include "platform/Text.h"
#include "tests/macro/LibraryFixture.h"
#include "tests/platform/FakeTickClock.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/Screenshot.h"
#include "tests/ui/framework/ScriptedFileChooser.h"
#include "tests/ui/main/UserSteps.h"
#include "ui/controls/NumberEdit.h"
#include "ui/controls/PngBtn.h"
#include "ui/controls/SkinMenu.h"
#include "ui/controls/TreeCtrlEx.h"
#include "ui/macro/MacroDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <memory>

namespace pexon::test {
namespace {

// Short names keep the expected lists readable: P is a press, R a release and D a pause in ms.
constexpr EventKind P = EventKind::Press;
constexpr EventKind R = EventKind::Release;
constexpr EventKind D = EventKind::Delay;

// Runs the events that are pending once, so what the last step posted reaches the dialog before
// the test checks it.
void Settle() {
    QCoreApplication::processEvents();
}

// Each test gets its own data folder inside a temporary folder and the reference catalogue from
// PEXON_TEST_PROGRAM; global state is saved in SetUp and put back in TearDown.
class MacroEditorTest : public testing::Test {
protected:
    void SetUp() override {
        // gVar and hwParam are copied before DataInit changes them, so the catalogue values of one
        // test do not reach the next.
        m_saved = gVar;
        m_savedHw = hwParam;
        gVar.ProgramFolder = PEXON_TEST_PROGRAM;
        // A fatal failure here ends SetUp, and GoogleTest then skips the test body.
        ASSERT_EQ(DataInit(), 1);
        // DataFolder is set after DataInit, so every macro file the test writes lands in the
        // temporary folder.
        gVar.DataFolder = m_folder.Path() / "data";
        std::filesystem::create_directories(gVar.DataFolder);
        m_pLook = std::make_unique<CProductLook>();
        // Plain message boxes are answered with nothing so none of them blocks the test; the
        // handler that was there before comes back in TearDown.
        m_previousBox = SetPlainBoxHandler([](std::u16string_view, std::u16string_view) {});
        TheRecordingMemory() = {};
        // The library and AddMacro both draw ids from m_nextId, so every macro made in a test gets
        // a distinct id.
        library.SetIdSource([this] { return ++m_nextId; });
    }

    void TearDown() override {
        // The dialog is destroyed first, before the box handler, the look and the globals are put
        // back.
        dlg.reset();
        SetPlainBoxHandler(m_previousBox);
        m_pLook.reset();
        hwParam = m_savedHw;
        // Only the CatalogueVars part of gVar is assigned back as a whole; the two folder paths
        // are then restored one by one.
        static_cast<CatalogueVars&>(gVar) = m_saved;
        gVar.DataFolder = m_saved.DataFolder;
        gVar.ProgramFolder = m_saved.ProgramFolder;
    }

    // A macro file in the library folder, made as the library makes them.
    void AddMacro(const std::u16string& name, const std::vector<EventLine>& lines, uint32_t loopMode = kLoopCounted,
                  uint16_t count = 1) {
        // The record is made the way the library makes new macros, with a fresh id; loop mode and
        // count are set afterwards, so each test chooses how the macro plays.
        MacroRecord record = NewMacroRecord(name, ++m_nextId);
        EventLinesToRecord(lines, record, 0);
        record.dwLoopMode = loopMode;
        record.wLoopCount = count;
        // The write must report no error, which here is a false result, or the test stops.
        ASSERT_FALSE(WriteMacroFile(MacroFolder() / (Utf16ToUtf8(name) + ".mck"), record));
    }

    // Loads the library as start-up does and opens the editor over it (modeless, so the
    // test keeps the thread).
    CMacroDlg& Open() {
        // Load reads the files AddMacro wrote, so every AddMacro must come before Open.
        library.Load();
        dlg = std::make_unique<CMacroDlg>(library);
        // Waiting until the dialog is exposed means the mouse clicks that follow land on widgets
        // that are already laid out.
        dlg->Create();
        dlg->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
        Settle();
        return *dlg;
    }

    // The saved record of a macro at the library root, read back from its file.
    MacroRecord Saved(const std::u16string& name) {
        // Each call reads the file again in read-only mode, so checks see what is on disk rather
        // than the dialog's copy.
        const MacroReadResult read = ReadMacroFile(MacroFolder() / (Utf16ToUtf8(name) + ".mck"), 0xFFFFFFFF,
                                                   MacroOpenMode::ReadOnly);
        EXPECT_EQ(read.status, MacroReadStatus::Ok) << Utf16ToUtf8(name);
        return read.record;
    }

    std::vector<EventLine> SavedLines(const std::u16string& name) { return RecordToEventLines(Saved(name), 0); }

    // A left press on the library row of that label (the tree selects it and tells the window).
    void ClickLibraryRow(const std::u16string& label) {
        CTreeCtrlEx& tree = *dlg->LibraryTree();
        // Only rows at the top of the tree are searched, so this helper cannot reach a macro
        // inside a folder.
        for (TreeItemId id : tree.GetChildren(kNoTreeItem)) {
            if (tree.GetItem(id)->label == label) {
                QTest::mouseClick(&tree, Qt::LeftButton, {}, tree.GetItemRect(id).center());
                Settle();
                return;
            }
        }
        // A missing row fails the test but lets it go on.
        ADD_FAILURE() << "no row " << Utf16ToUtf8(label);
    }

    void ClickButton(int nId) {
        Click(dlg->Button(nId));
        Settle();
    }

    // A double click on a row of the event list, which asks for the line's new value; `answer`
    // answers in the window that asks.
    void DoubleClickEventRow(std::size_t row, const std::function<void(CMsgDlg&)>& answer) {
        CTreeCtrlEx& events = *dlg->EventList();
        const QPoint at = events.GetItemRect(events.GetChildren(kNoTreeItem)[row]).center();
        // The clicks run inside WithUserSteps so the box they open can be answered by `answer`;
        // Settle lets the double click reach the list before the box is handled.
        WithUserSteps<int>(
            [&] {
                QTest::mouseClick(&events, Qt::LeftButton, {}, at);
                QTest::mouseDClick(&events, Qt::LeftButton, {}, at);
                Settle();
                return 0;
            },
            answer);
    }

    // Chooses an insert-menu action as the menu reports it.
    void Insert(std::uint32_t nAction) {
        // Builds wParam as the menu sends it, with the action in the upper 16 bits and 0x80 below:
        // action 0xF0 gives 0xF00080; the insert-menu tag goes in lParam.
        dlg->SendMessage(WM_MENU_COMMAND, (nAction << 16) | 0x80, kInsertMenuTag);
        Settle();
    }

    // Members are destroyed in reverse order, so the temporary folder outlives the dialog, the
    // library and the list that use files inside it.
    TempFolder m_folder{"macroeditor"};
    MacroList list;
    RecordingMessages messages;
    // The library takes list and messages, which are declared above it so that they are built
    // first.
    CMacroLibrary library{list, messages};
    std::unique_ptr<CMacroDlg> dlg;

private:
    GlobalVars m_saved;
    HwParam m_savedHw;
    PlainBoxHandler m_previousBox;
    std::unique_ptr<CProductLook> m_pLook;
    uint32_t m_nextId = 0x100;
};

// ---- recording ------------------------------------------------------------------------------

TEST_F(MacroEditorTest, RecordsACombinationWithItsPausesUntilStopped) {
    // Each clock.Advance becomes the pause recorded before the next event: the 120 ms advance
    // between the Ctrl press and the C press gives {D, 120}.
    CFakeTickClock clock;
    AddMacro(u"copy", {});
    Open();
    ClickLibraryRow(u"copy");
    // A recording goes into the selected macro, so its row is clicked first.
    ClickButton(IDC_MACRO_RECORD);
    ASSERT_TRUE(dlg->IsRecording());
    QWidget* pFocus = QApplication::focusWidget();
    ASSERT_NE(pFocus, nullptr);
    PlayKeys(pFocus, "+LCtrl");
    clock.Advance(120);
    // The two repeats of C add no lines: the expected list has a single press of C.
    PlayKeys(pFocus, "+C *C *C");  // a held key repeats its press
    clock.Advance(80);
    PlayKeys(pFocus, "-C");
    clock.Advance(40);
    PlayKeys(pFocus, "-LCtrl");
    ClickButton(IDC_MACRO_RECORD);
    EXPECT_FALSE(dlg->IsRecording());

    const std::vector<EventLine> expected{{P, 0x11}, {D, 120}, {P, 'C'}, {D, 80}, {R, 'C'}, {D, 40}, {R, 0x11}};
    EXPECT_EQ(dlg->ShownLines(), expected);
    EXPECT_EQ(SavedLines(u"copy"), expected);
    // The pauses were kept, so the saved record has auto-delay set.
    EXPECT_EQ(Saved(u"copy").bAutoDelay, 1);
}

// A key event as the window system gives it, with its time stamp.
void SendStampedKey(QWidget* pTarget, Qt::Key key, quint32 nNativeCode, bool bPress, ulong stamp,
                    bool bAutoRepeat = false) {
    QKeyEvent event(bPress ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::NoModifier, nNativeCode, 0, 0, QString(),
                    bAutoRepeat);
    event.setTimestamp(stamp);
    QApplication::sendEvent(pTarget, &event);
}

// X11 repeats a held key as release/press pairs with one time stamp, and Qt marks only some
// of them as repeats: the key is recorded once, with the pauses as they were.
TEST_F(MacroEditorTest, AKeyHeldOnX11IsRecordedOnce) {
    constexpr quint32 kA = 30 + 8, kB = 48 + 8;
    CFakeTickClock clock;
    AddMacro(u"held", {});
    Open();
    ClickLibraryRow(u"held");
    ClickButton(IDC_MACRO_RECORD);
    QWidget* pFocus = QApplication::focusWidget();
    ASSERT_NE(pFocus, nullptr);
    // The first press of A carries stamp 1000; the clock then moves 500 ms to the first unmarked
    // pair.
    SendStampedKey(pFocus, Qt::Key_A, kA, true, 1000);
    clock.Advance(500);
    // Each pair is a release and a press with one stamp; the recorder must drop them even though
    // Qt did not mark them as repeats.
    for (ulong stamp : {1500ul, 1533ul}) {  // pairs Qt did not mark
        SendStampedKey(pFocus, Qt::Key_A, kA, false, stamp);
        SendStampedKey(pFocus, Qt::Key_A, kA, true, stamp);
        clock.Advance(33);
    }
    SendStampedKey(pFocus, Qt::Key_A, kA, false, 1566, true);  // a pair Qt marked
    SendStampedKey(pFocus, Qt::Key_A, kA, true, 1566, true);
    clock.Advance(40);
    // The real release of A comes 500 + 33 + 33 + 40 = 606 ms after the press by the clock, and
    // 1606 - 1000 by the stamps, which is the single {D, 606} line.
    SendStampedKey(pFocus, Qt::Key_A, kA, false, 1606);
    clock.Advance(300);
    // B is pressed 300 ms after A's release and released 50 ms later, giving {D, 300} and {D, 50}.
    SendStampedKey(pFocus, Qt::Key_B, kB, true, 1906);
    clock.Advance(50);
    SendStampedKey(pFocus, Qt::Key_B, kB, false, 1956);
    clock.Advance(700);
    // The 700 ms that pass before the stop add no pause after B's release.
    ClickButton(IDC_MACRO_RECORD);  // B's release is recorded as it came, not at the stop
    ASSERT_FALSE(dlg->IsRecording());
    const std::vector<EventLine> expected{{P, 'A'}, {D, 606}, {R, 'A'}, {D, 300}, {P, 'B'}, {D, 50}, {R, 'B'}};
    EXPECT_EQ(dlg->ShownLines(), expected);
    EXPECT_EQ(SavedLines(u"held"), expected);
}

TEST_F(MacroEditorTest, ARecordingGoesIntoTheEditedMacroAndStopCleansItOnce) {
    CFakeTickClock clock;
    AddMacro(u"rec", {{P, 'Z'}, {R, 'Z'}});
    Open();
    ClickLibraryRow(u"rec");
    ClickButton(IDC_MACRO_RECORD);
    QWidget* pFocus = QApplication::focusWidget();
    ASSERT_NE(pFocus, nullptr);
    // A release of X with no press before it is recorded as it comes, and only removed when the
    // recording stops.
    PlayKeys(pFocus, "-X");  // held when the recording started
    clock.Advance(30);
    PlayKeys(pFocus, "+A");
    clock.Advance(90);
    // The release of A and the press of B come with no clock advance between them, so no pause
    // line stands between them.
    PlayKeys(pFocus, "-A +B");
    clock.Advance(60);
    PlayKeys(pFocus, "-B");
    const std::vector<EventLine> recorded{{R, 'X'}, {D, 30}, {P, 'A'}, {D, 90}, {R, 'A'}, {P, 'B'}, {D, 60}, {R, 'B'}};
    // While recording, the model and the list show every event, but the file keeps its old lines
    // until the stop.
    EXPECT_EQ(dlg->EditModel().Lines(), recorded);
    EXPECT_EQ(dlg->ShownLines(), recorded);
    EXPECT_EQ(SavedLines(u"rec"), (std::vector<EventLine>{{P, 'Z'}, {R, 'Z'}})) << "saved when it stops";

    // The stop removes the leading release of X and the pause after it, and saves the result.
    ClickButton(IDC_MACRO_RECORD);
    const std::vector<EventLine> cleaned{{P, 'A'}, {D, 90}, {R, 'A'}, {P, 'B'}, {D, 60}, {R, 'B'}};
    EXPECT_EQ(dlg->EditModel().Lines(), cleaned);
    EXPECT_EQ(dlg->ShownLines(), cleaned);
    EXPECT_EQ(SavedLines(u"rec"), cleaned);
}

TEST_F(MacroEditorTest, EscapeIsRecordedAndTheWindowStaysOpen) {
    AddMacro(u"esc", {});
    Open();
    ClickLibraryRow(u"esc");
    // With auto-delay turned off no pause lines are recorded, so the expected list holds key lines
    // only.
    Click(dlg->Button(IDC_MACRO_AUTO_DELAY));  // no pauses
    ClickButton(IDC_MACRO_RECORD);
    // Esc and Enter go into the recording; neither closes nor accepts the dialog.
    PlayKeys(QApplication::focusWidget(), "+Esc -Esc +Enter -Enter");
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(dlg->GetSafeHwnd());
    ClickButton(IDC_MACRO_RECORD);
    EXPECT_EQ(SavedLines(u"esc"), (std::vector<EventLine>{{P, 0x1B}, {R, 0x1B}, {P, 0x0D}, {R, 0x0D}}));
}

TEST_F(MacroEditorTest, ClosingWhileRecordingKeepsTheRecording) {
    AddMacro(u"kept", {});
    Open();
    ClickLibraryRow(u"kept");
    Click(dlg->Button(IDC_MACRO_AUTO_DELAY));
    ClickButton(IDC_MACRO_RECORD);
    PlayKeys(QApplication::focusWidget(), "+RCtrl +A -A -RCtrl");
    // Exit closes the window in the middle of a recording, and what was recorded must still be
    // saved.
    ClickButton(IDC_MACRO_EXIT);
    EXPECT_FALSE(dlg->GetSafeHwnd());
    EXPECT_EQ(SavedLines(u"kept"), (std::vector<EventLine>{{P, 0xA3}, {P, 'A'}, {R, 'A'}, {R, 0xA3}}));
}

TEST_F(MacroEditorTest, RecordingStopsTakingKeysAtTheEventLimitAndSaysSo) {
    // The limit comes from the reference catalogue; the key count below is chosen against it.
    ASSERT_EQ(hwParam.nMaxEvents, 32) << "the reference mouse holds 32 events";
    AddMacro(u"long", {});
    Open();
    ClickLibraryRow(u"long");
    Click(dlg->Button(IDC_MACRO_AUTO_DELAY));
    ClickButton(IDC_MACRO_RECORD);
    QWidget* pFocus = QApplication::focusWidget();
    // 17 taps of two events each make 34 events, two over the limit; odd i taps A and even i taps
    // B.
    for (int i = 0; i < 17; ++i) PlayKeys(pFocus, i % 2 ? "+A -A" : "+B -B");  // 34 key events
    bool bTold = false;
    // The box that reports the limit is answered inside WithUserSteps while Settle runs the
    // pending events.
    WithUserSteps<int>(
        [] {
            Settle();
            return 0;
        },
        [&](CMsgDlg& box) {
            bTold = box.GetMessage() == Text("tc_macro_msg24");
            box.EndDialog(IDOK);
        });
    EXPECT_TRUE(bTold);
    ClickButton(IDC_MACRO_RECORD);
    // The list and the file both stop at exactly 32 events.
    EXPECT_EQ(dlg->ShownLines().size(), 32u);
    EXPECT_EQ(MacroEventCount(Saved(u"long")), 32u);
}

// ---- the event list always shows the selected macro -----------------------------------------

TEST_F(MacroEditorTest, ArrowKeysShowTheNextMacroAndAnInsertChangesOnlyThatOne) {
    // Every mouse action is allowed, so the wheel can be inserted.
    gVar.MacroHasMsKey = 0x7F;  // every mouse action
    AddMacro(u"first", {{P, 'A'}, {R, 'A'}});
    AddMacro(u"second", {{P, 'B'}, {R, 'B'}});
    Open();
    ClickLibraryRow(u"first");
    EXPECT_EQ(dlg->ShownLines(), (std::vector<EventLine>{{P, 'A'}, {R, 'A'}}));
    // The down arrow moves the tree's selection to the next row, and the event list must follow
    // it.
    PlayKeys(dlg->LibraryTree(), "+Down -Down");
    Settle();
    EXPECT_EQ(dlg->ShownLines(), (std::vector<EventLine>{{P, 'B'}, {R, 'B'}})) << "the list follows the selection";
    // The insert goes only to the macro now selected, "second".
    Insert(kWheelDownCode);
    EXPECT_EQ(SavedLines(u"first"), (std::vector<EventLine>{{P, 'A'}, {R, 'A'}})) << "the other macro is untouched";
    EXPECT_EQ(SavedLines(u"second"), (std::vector<EventLine>{{P, 'B'}, {R, 'B'}, {P, kWheelDownCode}}));
}

TEST_F(MacroEditorTest, AClickOnEmptySpaceClearsListAndSelectionSoNothingIsOverwritten) {
    AddMacro(u"only", {{P, 'A'}, {R, 'A'}});
    Open();
    ClickLibraryRow(u"only");
    CTreeCtrlEx& tree = *dlg->LibraryTree();
    // Clicks near the bottom edge of the tree, below the only row.
    QTest::mouseClick(&tree, Qt::LeftButton, {}, QPoint(20, tree.height() - 10));
    Settle();
    EXPECT_TRUE(dlg->ShownLines().empty());
    EXPECT_EQ(tree.GetSelectedItem(), kNoTreeItem);
    bool bTold = false;
    // With no macro selected, the insert button shows a box instead of changing anything.
    WithUserSteps<int>(
        [this] {
            Click(dlg->Button(IDC_MACRO_INSERT));
            return 0;
        },
        [&](CMsgDlg& box) {
            bTold = box.GetMessage() == Text("tc_macro_msg1");
            box.EndDialog(IDOK);
        });
    EXPECT_TRUE(bTold);
    // An insert command sent straight to the dialog must also leave the file as it was.
    Insert(0xF0);
    EXPECT_EQ(SavedLines(u"only"), (std::vector<EventLine>{{P, 'A'}, {R, 'A'}}));
}

// The held macro is visited first, then options are changed on the counted one; the held macro's
// file must keep kLoopThird.
TEST_F(MacroEditorTest, ModeOneIsKeptOnlyForTheMacroThatHasIt) {
    AddMacro(u"held", {{P, 'A'}, {R, 'A'}}, kLoopThird);
    AddMacro(u"counted", {{P, 'B'}, {R, 'B'}}, kLoopCounted, 3);
    Open();
    ClickLibraryRow(u"held");
    ClickLibraryRow(u"counted");
    Click(dlg->Button(IDC_MACRO_AUTO_DELAY));  // an option change saves the options
    Settle();
    EXPECT_EQ(Saved(u"counted").dwLoopMode, kLoopCounted);
    EXPECT_EQ(Saved(u"counted").wLoopCount, 3);
    EXPECT_EQ(Saved(u"held").dwLoopMode, kLoopThird);
}

// What each play mode of a file shows, and that editing only the events, then only the
// options, saves the mode the file had.
TEST_F(MacroEditorTest, EachPlayModeOpensOnItsRadioAndIsKeptByEdits) {
    gVar.MacroHasMsKey = 0x7F;
    struct ModeCase {
        const char16_t* name;
        uint32_t mode;
        bool bHeldTicked, bCountTicked;
    };
    // Mode 0 ticks the count radio and shows the count box, mode 2 ticks the held radio, and mode
    // 1 ticks neither and hides the box.
    const ModeCase cases[] = {
        {u"counted", 0, false, true},
        {u"third", 1, false, false},
        {u"while held", 2, true, false},
    };
    for (const ModeCase& c : cases) AddMacro(c.name, {{P, 'A'}, {R, 'A'}}, c.mode, 4);
    Open();
    for (const ModeCase& c : cases) {
        const std::string name = Utf16ToUtf8(c.name);
        ClickLibraryRow(c.name);
        EXPECT_EQ(dlg->Button(IDC_MACRO_PLAY_HELD)->IsTicked(), c.bHeldTicked) << name;
        EXPECT_EQ(dlg->Button(IDC_MACRO_PLAY_COUNT)->IsTicked(), c.bCountTicked) << name;
        EXPECT_EQ(dlg->CountBox()->isVisible(), c.bCountTicked) << name;
        // The left click adds a press, a 50 ms pause and a release, so 2 + 3 = 5 saved lines.
        Insert(0xF0);
        EXPECT_EQ(SavedLines(c.name).size(), 5u) << name << ": the click was not saved";
        EXPECT_EQ(Saved(c.name).dwLoopMode, c.mode) << name << " after an event edit";
        // Turning auto-delay off saves the options; the mode and the count of 4 must come through
        // unchanged.
        ClickButton(IDC_MACRO_AUTO_DELAY);
        EXPECT_EQ(Saved(c.name).bAutoDelay, 0u) << name;
        EXPECT_EQ(Saved(c.name).dwLoopMode, c.mode) << name << " after an option edit";
        EXPECT_EQ(Saved(c.name).wLoopCount, 4) << name;
    }
    // Choosing "while held" on the third-mode macro stores the held mode, and it opens so.
    ClickLibraryRow(u"third");
    // Choosing the held radio stores mode 2 in the file.
    ClickButton(IDC_MACRO_PLAY_HELD);
    EXPECT_EQ(Saved(u"third").dwLoopMode, 2u);
    // Leaving the macro and coming back shows the radio as it now opens.
    ClickLibraryRow(u"counted");
    ClickLibraryRow(u"third");
    EXPECT_TRUE(dlg->Button(IDC_MACRO_PLAY_HELD)->IsTicked());
}

// ---- inserting ------------------------------------------------------------------------------

TEST_F(MacroEditorTest, InsertsMouseButtonsWheelStepsAndKeys) {
    gVar.MacroHasMsKey = 0x7F;
    AddMacro(u"mixed", {{P, 'A'}, {R, 'A'}});
    AddMacro(u"buttons only", {});
    Open();
    // Where the catalogue allows no wheel, the wheel is not inserted (nor offered).
    gVar.MacroHasMsKey = 0x07;
    ClickLibraryRow(u"buttons only");
    Insert(kWheelUpCode);
    EXPECT_TRUE(SavedLines(u"buttons only").empty());
    gVar.MacroHasMsKey = 0x7F;
    ClickLibraryRow(u"mixed");
    Insert(0xF0);  // a left click, held 50 ms with auto-delay on
    // Each wheel step stays its own line: the expected list holds three release lines of 0xF5 and
    // then three press lines of 0xF6.
    for (int i = 0; i < 3; ++i) Insert(kWheelUpCode);
    for (int i = 0; i < 3; ++i) Insert(kWheelDownCode);
    // A key press captured from the right Ctrl alone.
    WithUserSteps<int>(
        [this] {
            // Opens a capture box; the right Ctrl pressed in it becomes {P, 0xA3}.
            Insert(0xF7);
            return 0;
        },
        [](CMsgDlg& capture) {
            PlayKeys(capture.GetEditBox(), "+RCtrl -RCtrl");
            Click(capture.GetButton(kMsgFirstButtonId));
        });
    const std::vector<EventLine> expected{{P, 'A'},   {R, 'A'},   {P, 0xF0},  {D, 50},    {R, 0xF0},  {R, 0xF5},
                                          {R, 0xF5},  {R, 0xF5},  {P, 0xF6},  {P, 0xF6},  {P, 0xF6},  {P, 0xA3}};
    EXPECT_EQ(dlg->ShownLines(), expected);
    EXPECT_EQ(SavedLines(u"mixed"), expected) << "wheel steps are never merged";
}

TEST_F(MacroEditorTest, InsertedLinesFollowTheSelectedLine) {
    AddMacro(u"m", {{P, 'A'}, {R, 'A'}});
    Open();
    ClickLibraryRow(u"m");
    CTreeCtrlEx& events = *dlg->EventList();
    // Selects the first line, the press of A, so inserts go after it.
    QTest::mouseClick(&events, Qt::LeftButton, {}, events.GetItemRect(events.GetChildren(kNoTreeItem)[0]).center());
    WithUserSteps<int>(
        [this] {
            Insert(0xF9);
            return 0;
        },
        [](CMsgDlg& number) {
            // 99999 is more than the mouse allows, so the pause saved is hwParam.nMaxDelay.
            QTest::keyClicks(number.GetEditBox(), "99999");
            Click(number.GetButton(kMsgFirstButtonId));
        });
    // The pause is limited to the mouse's longest one and goes after the selected press.
    EXPECT_EQ(SavedLines(u"m"), (std::vector<EventLine>{{P, 'A'}, {D, uint32_t(hwParam.nMaxDelay)}, {R, 'A'}}));
    ASSERT_TRUE(events.GetSelectedItem() != kNoTreeItem);
    // The new pause becomes the selected line, so a later insert goes after it.
    EXPECT_EQ(events.GetItem(events.GetSelectedItem())->nKind, uint8_t(EventKind::Delay));
}

TEST_F(MacroEditorTest, ANewMacroFromItsButtonAndAPauseChangedByADoubleClick) {
    AddMacro(u"base", {{P, 'A'}, {D, 100}, {R, 'A'}});
    Open();
    ClickLibraryRow(u"base");
    WithUserSteps<int>(
        [this] {
            Click(dlg->Button(IDC_MACRO_NEW));
            return 0;
        },
        [](CMsgDlg& name) {
            QTest::keyClicks(name.GetEditBox(), "fresh");
            Click(name.GetButton(kMsgFirstButtonId));
        });
    Settle();
    // A macro was selected, so the new one goes to the root; it is shown, empty.
    ASSERT_TRUE(std::filesystem::exists(MacroFolder() / "fresh.mck"));
    CTreeCtrlEx& tree = *dlg->LibraryTree();
    EXPECT_EQ(tree.GetItem(tree.GetSelectedItem())->label, u"fresh");
    EXPECT_TRUE(dlg->ShownLines().empty());

    // Modify with no line selected says so.
    std::u16string told;
    // Modify with no event line selected answers with a box instead of an edit.
    WithUserSteps<int>(
        [this] {
            Click(dlg->Button(IDC_MACRO_MODIFY_LINE));
            return 0;
        },
        [&](CMsgDlg& box) {
            told = box.GetMessage();
            box.EndDialog(IDOK);
        });
    EXPECT_EQ(told, Text("tc_macro_msg23"));

    ClickLibraryRow(u"base");
    // Row 1 is the 100 ms pause; the number typed replaces it.
    DoubleClickEventRow(1, [](CMsgDlg& number) {
        QTest::keyClicks(number.GetEditBox(), "250");
        Click(number.GetButton(kMsgFirstButtonId));
    });
    EXPECT_EQ(SavedLines(u"base"), (std::vector<EventLine>{{P, 'A'}, {D, 250}, {R, 'A'}}));
}

// Changing a Shift line to the right Ctrl (chosen by pressing it) moves the whole key press:
// the line's partner follows, and the other Shift tap stays as it was.
TEST_F(MacroEditorTest, AChangedKeyLineTakesItsPartnerAlong) {
    constexpr uint32_t kShift = 0xA0, kRightCtrl = 0xA3;
    const std::vector<EventLine> before{{P, kShift}, {P, 'A'}, {R, 'A'}, {R, kShift}, {P, kShift}, {R, kShift}};
    const std::vector<EventLine> after{{P, kRightCtrl}, {P, 'A'}, {R, 'A'}, {R, kRightCtrl}, {P, kShift}, {R, kShift}};
    struct Change {
        const char16_t* name;
        std::size_t row;
    };
    // Row 0 is the first Shift press and row 3 its release; from either end the pair moves
    // together, and rows 4 and 5 stay Shift.
    const Change changes[] = {{u"by its press", 0}, {u"by its release", 3}};
    for (const Change& c : changes) AddMacro(c.name, before);
    Open();
    for (const Change& c : changes) {
        ClickLibraryRow(c.name);
        DoubleClickEventRow(c.row, [](CMsgDlg& capture) {
            PlayKeys(capture.GetEditBox(), "+RCtrl -RCtrl");
            Click(capture.GetButton(kMsgFirstButtonId));
        });
        EXPECT_EQ(dlg->ShownLines(), after) << Utf16ToUtf8(c.name);
        EXPECT_EQ(SavedLines(c.name), after) << Utf16ToUtf8(c.name);
    }
}

TEST_F(MacroEditorTest, TheDeleteKeyGoesOnDeletingFromTheSelectedLine) {
    AddMacro(u"cut", {{P, 'A'}, {D, 100}, {R, 'A'}, {P, 'B'}, {R, 'B'}});
    Open();
    ClickLibraryRow(u"cut");
    CTreeCtrlEx& events = *dlg->EventList();
    // Row 2 is the release of A.
    QTest::mouseClick(&events, Qt::LeftButton, {}, events.GetItemRect(events.GetChildren(kNoTreeItem)[2]).center());
    // The first Delete removes the release of A and selects the press of B; the second removes
    // that, leaving the release of B selected.
    PlayKeys(&events, "+Delete -Delete +Delete -Delete");
    Settle();
    const std::vector<EventLine> left{{P, 'A'}, {D, 100}, {R, 'B'}};
    EXPECT_EQ(dlg->EditModel().Lines(), left);
    EXPECT_EQ(dlg->ShownLines(), left);
    EXPECT_EQ(SavedLines(u"cut"), left);
    ASSERT_NE(events.GetSelectedItem(), kNoTreeItem);
    EXPECT_EQ(events.GetItem(events.GetSelectedItem())->value, uint32_t('B'));
}

// ---- options --------------------------------------------------------------------------------

TEST_F(MacroEditorTest, TheCountBoxKeepsItsRange) {
    AddMacro(u"loop", {{P, 'A'}, {R, 'A'}}, kLoopCounted, 5);
    Open();
    ClickLibraryRow(u"loop");
    CNumberEdit& count = *dlg->CountBox();
    ASSERT_TRUE(count.isVisible());
    EXPECT_EQ(count.text(), "5");
    struct Typed {
        const char* keys;
        const char* shown;
        uint16_t saved;
    };
    // 70000 is cut to 65535 and 0 raised to 1; an empty box stays empty but saves 1; 42 is kept.
    for (const Typed& t : {Typed{"70000", "65535", 65535}, Typed{"0", "1", 1}, Typed{"", "", 1}, Typed{"42", "42", 42}}) {
        count.setFocus();
        count.selectAll();
        // Backspace after select-all empties the box before typing, so the old value never joins
        // the new digits.
        QTest::keyClick(&count, Qt::Key_Backspace);
        QTest::keyClicks(&count, t.keys);
        Settle();
        EXPECT_EQ(count.text().toStdString(), t.shown) << t.keys;
        EXPECT_EQ(Saved(u"loop").wLoopCount, t.saved) << t.keys;
    }
    // Play while held hides the count box and saves mode 2.
    ClickButton(IDC_MACRO_PLAY_HELD);
    EXPECT_FALSE(count.isVisible());
    EXPECT_EQ(Saved(u"loop").dwLoopMode, 2u) << "play while held";
}

// ---- the library ----------------------------------------------------------------------------

TEST_F(MacroEditorTest, ExportThenImportGivesTheSameMacroShownAsSaved) {
    gVar.MacroHasMsKey = 0x7F;
    AddMacro(u"trip", {{P, 'A'}, {D, 300}, {R, 'A'}, {R, kWheelUpCode}}, kLoopCounted, 7);
    Open();
    ClickLibraryRow(u"trip");
    const MacroRecord before = Saved(u"trip");
    // Answers are used in order: the first goes to the export's save dialog, the second to the
    // import's open dialog.
    CScriptedFileChooser chooser;
    const auto exported = m_folder.Path() / "out" / "trip.mck";
    std::filesystem::create_directories(exported.parent_path());
    chooser.Answer(exported);
    // The command goes in wParam and the set of commands of the library menu in lParam.
    dlg->SendMessage(WM_MENU_COMMAND, kMacroCmdExport, kMacroCmdExport | kMacroCmdDelete | kMacroCmdRename);
    ASSERT_TRUE(std::filesystem::exists(exported));

    // Delete asks for confirmation through messages, which is set to say yes.
    messages.confirm = true;
    dlg->SendMessage(WM_MENU_COMMAND, kMacroCmdDelete, kMacroCmdExport | kMacroCmdDelete | kMacroCmdRename);
    EXPECT_FALSE(std::filesystem::exists(MacroFolder() / "trip.mck"));
    chooser.Answer(exported);
    // The import reads the exported file back, under its file name "trip".
    dlg->SendMessage(WM_MENU_COMMAND, kMacroCmdImport, kMacroCmdNewMacro | kMacroCmdImport);
    Settle();

    const MacroRecord after = Saved(u"trip");
    EXPECT_EQ(RecordToEventLines(after, 0), RecordToEventLines(before, 0));
    EXPECT_EQ(after.wLoopCount, 7);
    // The list must match the saved record read with the mouse's event limit.
    EXPECT_EQ(dlg->ShownLines(), RecordToEventLines(before, hwParam.nMaxEvents));
}

TEST_F(MacroEditorTest, AnImportedMacroIsShownAsItIsSaved) {
    // A file from elsewhere whose list starts with a release: saved without it, and shown so.
    MacroRecord outside = NewMacroRecord(u"outside", 0x77);
    // The list starts with a release of Q that has no press; importing saves it without that line.
    SetMacroEventAt(outside, 0, {'Q', 0, 0});
    SetMacroEventAt(outside, 1, {'B', 1, 0});
    SetMacroEventAt(outside, 2, {'B', 0, 0});
    const auto file = m_folder.Path() / "outside.mck";
    ASSERT_FALSE(WriteMacroFile(file, outside));
    Open();
    CScriptedFileChooser chooser;
    chooser.Answer(file);
    dlg->SendMessage(WM_MENU_COMMAND, kMacroCmdImport, kMacroCmdNewMacro | kMacroCmdImport);
    Settle();
    const std::vector<EventLine> cleaned{{P, 'B'}, {R, 'B'}};
    EXPECT_EQ(dlg->ShownLines(), cleaned);
    EXPECT_EQ(SavedLines(u"outside"), cleaned);
}

TEST_F(MacroEditorTest, AnAssignedMacroIsNotDeleted) {
    AddMacro(u"used", {{P, 'A'}, {R, 'A'}});
    Open();
    // Every macro is reported as assigned, so Delete must keep the file and show tc_macro_msg18
    // through messages.
    dlg->SetAssignedCheck([](uint32_t) { return true; });
    ClickLibraryRow(u"used");
    PlayKeys(dlg->LibraryTree(), "+Delete -Delete");
    Settle();
    EXPECT_TRUE(std::filesystem::exists(MacroFolder() / "used.mck"));
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown.back(), Text("tc_macro_msg18"));
}

// ---- pictures -------------------------------------------------------------------------------

TEST_F(MacroEditorTest, Screenshots) {
    // The skin menu is loaded so the menus can be drawn, and it is unloaded at the end.
    ASSERT_TRUE(LoadSkinmenu(PEXON_TEST_SKINMENU));
    gVar.MacroHasMsKey = 0x7F;
    AddMacro(u"Reload", {});
    AddMacro(u"Combo: jump and fire", {{P, 0x20}, {D, 30}, {P, 0xF0}, {D, 50}, {R, 0xF0}, {R, 0x20},
                                        {D, 2500}, {R, kWheelUpCode}, {R, kWheelUpCode}, {P, kWheelDownCode},
                                        {P, 0xA2}, {P, 'C'}, {D, 12000}, {R, 'C'}, {R, 0xA2}});
    AddMacro(u"Sprint", {{P, 0xA0}, {D, 1000}, {R, 0xA0}});
    Open();
    const QImage empty = ShotOf(*dlg);
    KeepScreenshot(empty, "macro_editor_empty");
    // The background and the record button are drawn, and the titles are in light text.
    EXPECT_GT(ShownFraction(empty, CSkin::Instance().Image(u"recbtn_nr.png"), dlg->Layout().record.topLeft()), 0.8);
    EXPECT_GT(LightPixels(empty, dlg->Layout().libraryTitle), 20);
    EXPECT_GT(LightPixels(empty, dlg->Layout().radioCountText), 20);

    ClickLibraryRow(u"Combo: jump and fire");
    const QImage mixed = ShotOf(*dlg);
    KeepScreenshot(mixed, "macro_editor_mixed");
    // More than 300 pixels must differ in the event area once the combo's lines are listed.
    EXPECT_GT(DifferentPixels(empty, mixed, dlg->Layout().events), 300) << "the lines are drawn";
    EXPECT_GT(LightPixels(mixed, dlg->Layout().countRange), 10) << "1 ~ n beside the count box";

    // The dialog's screen origin is taken once, to place each popup on the shot.
    const QPoint origin = dlg->mapToGlobal(QPoint(0, 0));
    Click(dlg->Button(IDC_MACRO_INSERT));
    Settle();
    // If no popup opens, the test fails but goes on to the other shots.
    if (QWidget* pMenu = QApplication::activePopupWidget()) {
        KeepScreenshot(WithPopup(mixed, origin, *pMenu), "macro_editor_insert_menu");
        pMenu->close();
    } else {
        ADD_FAILURE() << "the insert menu did not open";
    }
    CTreeCtrlEx& tree = *dlg->LibraryTree();
    const TreeItemId combo = tree.GetSelectedItem();
    // The pointer is moved onto the row before the right click on it.
    QCursor::setPos(tree.mapToGlobal(tree.GetItemRect(combo).center()));
    QTest::mouseClick(&tree, Qt::RightButton, {}, tree.GetItemRect(combo).center());
    Settle();
    if (QWidget* pMenu = QApplication::activePopupWidget()) {
        KeepScreenshot(WithPopup(ShotOf(*dlg), origin, *pMenu), "macro_editor_context_menu");
        pMenu->close();
    } else {
        ADD_FAILURE() << "the library menu did not open";
    }

    ClickLibraryRow(u"Reload");
    ClickButton(IDC_MACRO_RECORD);
    // F5 is pressed and not released when the shot of the recording is taken.
    PlayKeys(QApplication::focusWidget(), "+LShift +A -A -LShift +F5");
    Settle();
    KeepScreenshot(ShotOf(*dlg), "macro_editor_recording");
    ClickButton(IDC_MACRO_RECORD);
    UnloadSkinmenu();
}

}  // namespace
}  // namespace pexon::test
