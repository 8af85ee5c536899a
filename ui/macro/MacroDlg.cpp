/*
 * Runs the macro editor window: the library tree, the selected macro's event list, and buttons for
 * recording, inserting, play options and library operations. Every edit goes through m_model,
 * which holds the loaded record's lines, is then shown through CEventListView, and is saved into
 * the selected MacroRecord, which the library flushes. While m_bRecording is set,
 * PreTranslateMessage sends every key to the recorder, most commands are refused, and the option
 * buttons are put back as they were. Library operations take the control's selection and open
 * folders, run in CMacroLibrary, then rebuild the tree and show its selection.
 */
#include "ui/macro/MacroDlg.h"

#include "app/Log.h"
#include "app/TextTable.h"
#include "catalogue/GlobalVars.h"
#include "macro/MacroLibrary.h"
#include "macro/MacroRecord.h"
#include "platform/Text.h"
#include "ui/controls/NumberEdit.h"
#include "ui/controls/PngBtn.h"
#include "ui/controls/Skin.h"
#include "ui/controls/SkinMenu.h"
#include "ui/controls/TextFormat.h"
#include "ui/controls/TreeCtrlEx.h"
#include "ui/framework/FileChooser.h"
#include "ui/framework/KeyMapping.h"
#include "ui/framework/MessageParams.h"
#include "ui/framework/VirtualKeys.h"
#include "ui/macro/EventListView.h"
#include "ui/macro/LibraryTreeView.h"
#include "ui/main/MessageBoxes.h"
#include "ui/main/MsgDlg.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace pexon {
namespace {

constexpr int kMenuItemHeight = 25;
constexpr int kContextMenuWidth = 150;
constexpr int kCountDigits = 5;  // the count is 16 bits: at most 65535
constexpr std::uint32_t kLargestCount = 0xFFFF;
// A mouse button inserted with auto-delay on is held this long.
constexpr std::uint32_t kInsertedClickMs = 50;
// Posted to itself: a recording reached the macro's limit (told once the key is handled).
constexpr std::uint32_t WM_MACRO_FULL = WM_USER + 0x161;
// A release the recorder holds back is recorded this long after it when no key came: the
// release and press of a repeated key arrive together, and the list shows the release soon.
constexpr int kHeldReleaseMs = 40;

}  // namespace

// Key messages carry no time; this notes the window system's time of each key event before
// the key routing turns it into the message the editor records (installed on the
// application after the routing, so it sees every key first).
class CKeyTimes final : public QObject {
public:
    // Each recording makes a new instance; resetting m_pKeyTimes destroys it, and Qt drops the
    // filter with it.
    CKeyTimes() { qApp->installEventFilter(this); }
    // The time of the key event being handled, once; 0 when there was none.
    std::uint64_t Take() { return std::exchange(m_stamp, 0); }

protected:
    bool eventFilter(QObject*, QEvent* pEvent) override {
        if (pEvent->type() == QEvent::KeyPress || pEvent->type() == QEvent::KeyRelease) {
            // Only key events stamp, and the last one before Take wins.
            m_stamp = static_cast<QKeyEvent*>(pEvent)->timestamp();
        }
        // Returning false lets every event go on to its target unchanged.
        return false;
    }

private:
    std::uint64_t m_stamp = 0;
};

namespace {

bool IsKeyMessage(std::uint32_t msg) {
    // System key messages, such as keys with Alt held, count like plain ones.
    return msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP;
}

bool IsRelease(std::uint32_t msg) {
    return msg == WM_KEYUP || msg == WM_SYSKEYUP;
}

// The count a play-count box allows: nMaxLoop, within what the record's 16 bits hold.
std::uint32_t LargestCount() {
    // An nMaxLoop of 0 or less means no configured limit; e.g. nMaxLoop 99999 still gives 65535,
    // and 200 gives 200.
    return hwParam.nMaxLoop > 0 ? std::min<std::uint32_t>(std::uint32_t(hwParam.nMaxLoop), kLargestCount)
                                : kLargestCount;
}

// The insert menu's actions, each with its text and the MacroHasMsKey bit that offers it
// (0: always offered).
struct InsertAction {
    std::uint32_t nAction;
    const char* text;
    int nMouseBit;
};
// These values are what OnInsert switches on; the insert menu packs them into bits 16 to 23 of
// each item's command.
constexpr InsertAction kInsertActions[] = {
    {0xF7, "tc_macro_msg14", 0},    {0xF8, "tc_macro_msg15", 0},   {0xF9, "tc_macro_msg16", 0},
    {0xF0, "tc_click", 0x01},       {0xF1, "tc_menu", 0x02},       {0xF2, "tc_middle", 0x04},
    {0xF3, "tc_forward", 0x08},     {0xF4, "tc_back", 0x10},       {0xF5, "tc_scrollup", 0x20},
    {0xF6, "tc_scrolldown", 0x40},
};

// Whether the insert menu offers the action: a mouse action the configuration does not allow
// would make the macro unreadable at the next start.
bool IsOffered(std::uint32_t nAction) {
    for (const InsertAction& action : kInsertActions) {
        // A value not in the table is never offered, so OnInsert's check also drops it.
        if (action.nAction == nAction) return action.nMouseBit == 0 || (gVar.MacroHasMsKey & action.nMouseBit) != 0;
    }
    return false;
}

// The context-menu commands in the order the menu shows them, with their texts.
struct ContextItem {
    std::uint32_t nCommand;
    const char* text;
};
// The entries are tested against a command mask with &, so each command constant must be its own
// bit.
constexpr ContextItem kContextItems[] = {
    {kMacroCmdNewMacro, "tc_macro_msg5"},      {kMacroCmdNewFolder, "tc_macro_msg6"},
    {kMacroCmdExport, "tc_macro_msg4"},        {kMacroCmdRename, "tc_macro_msg20"},
    {kMacroCmdModifyLine, "tc_macro_msg7"},    {kMacroCmdDelete, "tc_macro_msg10"},
    {kMacroCmdDeleteLine, "tc_macro_msg10"},   {kMacroCmdImport, "tc_macro_msg3"},
    {kMacroCmdImportFolder, "tc_macro_msg21"}, {kMacroCmdExportFolder, "tc_macro_msg22"},
};

void ShowMenu(HWND hOwner, int nWidth, QPoint at, std::uint32_t nTag, const std::vector<MenuItem>& items) {
    const TextColors colors = CSkin::Instance().MenuText();
    // nTag is what OnMenuCommand later checks the chosen command against: the insert menu's tag,
    // or the context menu's command mask.
    ShowSkinmenu(hOwner, kMenuItemHeight, nWidth, at, colors.normal, colors.over, colors.down, int(nTag), items);
}

void ShowContextMenu(HWND hOwner, QPoint at, std::uint32_t nCommands) {
    std::vector<MenuItem> items;
    for (const ContextItem& item : kContextItems) {
        if (nCommands & item.nCommand) items.push_back({kMenuTopLevel, item.nCommand, Text(item.text)});
    }
    // The mask itself is the tag, so a command outside it is ignored when it comes back.
    ShowMenu(hOwner, kContextMenuWidth, at, nCommands, items);
}

const std::vector<FileFilter>& MacroFileFilters() {
    // Built once on first use and shared by import and export.
    static const std::vector<FileFilter> filters{{u"mck", u"*.mck"}};
    return filters;
}

}  // namespace

CMacroDlg::CMacroDlg(CMacroLibrary& library) : m_library(library), m_font(CSkin::Instance().Font()) {
    // Recording and the editor's keys see every key before the control with the focus.
    EnableKeyRouting();
}

CMacroDlg::~CMacroDlg() {
    // Finish guards itself, so after WM_DESTROY has run it this does nothing more.
    Finish();
}

CPngBtn* CMacroDlg::Button(int nId) const {
    for (CPngBtn* pButton : m_buttons) {
        // Linear search by control id; nullptr when that button was not made, e.g. the operation
        // buttons when MacOperBtn is 0.
        if (pButton->GetDlgCtrlID() == nId) return pButton;
    }
    return nullptr;
}

std::vector<EventLine> CMacroDlg::ShownLines() const {
    // Before the controls exist there are no lines.
    return m_pEvents ? m_pEvents->ShownLines() : std::vector<EventLine>{};
}

// ---- opening and closing --------------------------------------------------------------------

bool CMacroDlg::OnInitDialog() {
    m_background = CSkin::Instance().Image(u"macro_nr.png");
    // Without the background the window has no size or look; returning false makes WindowProc end
    // the dialog.
    if (m_background.isNull()) {
        LogWrite("Macro editor: no background image");
        return false;
    }
    setFixedSize(m_background.size());
    CSkin::CentreOnOwner(*this, GetOwner());
    SetWindowText(kTopWindowTitle);
    m_layout = MakeMacroDlgLayout(size(), gVar.rcMacroList, gVar.rcKeyList, gVar.Macro_Opt_X);
    // This must come before the filling below, because m_pLibraryView and m_pEvents are made here.
    CreateControls();

    m_library.SetEditor(this);
    m_library.ReloadTree();
    m_pLibraryView->Rebuild();
    ClearEventList();
    m_pLibraryTree->setFocus();
    return true;
}

CTreeCtrlEx* CMacroDlg::CreateTree(const QRect& rc, int nId) {
    // Parented to the dialog, which owns and deletes it.
    auto* pTree = new CTreeCtrlEx(this);
    // The tree paints over the dialog's background, so m_background must be loaded first.
    pTree->SetParentBackground(m_background);
    pTree->Create(rc, nId);
    return pTree;
}

CPngBtn* CMacroDlg::CreateButton(const BtnDesc& desc) {
    auto* pButton = new CPngBtn(this);
    BtnDesc withLook = desc;
    // Every button draws on the dialog's background; when the skin wants tips, the tip repeats the
    // button's text.
    withLook.pParentBkg = &m_background;
    withLook.bTip = CSkin::Instance().ButtonTips();
    if (withLook.bTip) withLook.tip = withLook.text;
    pButton->Create(withLook);
    // Button() finds buttons only through this list.
    m_buttons.push_back(pButton);
    return pButton;
}

void CMacroDlg::CreateControls() {
    const MacroDlgLayout& l = m_layout;
    m_pLibraryTree = CreateTree(l.library, IDC_MACRO_TREE);
    m_pEventList = CreateTree(l.events, IDC_EVENT_TREE);
    m_pLibraryView = std::make_unique<CLibraryTreeView>(m_library.Tree(), *m_pLibraryTree);
    m_pEvents = std::make_unique<CEventListView>(*m_pEventList);

    CreateButton({.normal = u"exit_nr.png", .over = u"exit_ov.png", .down = u"exit_ov.png", .nId = IDC_MACRO_EXIT,
                  .rc = l.exit});
    CreateButton({.normal = u"recbtn_nr.png", .over = u"recbtn_nr.png", .down = u"recbtn_dn.png",
                  .nId = IDC_MACRO_RECORD, .text = Text("tc_macro_start"), .rc = l.record});
    CPngBtn* pAutoDelay = CreateButton({.normal = u"check_nr.png", .over = u"check_ov.png", .down = u"check_dn.png",
                                        .kind = BtnKind::Check, .nId = IDC_MACRO_AUTO_DELAY, .rc = l.autoDelay});
    // Auto-delay starts ticked and toggles itself on a click; RestoreOptionButtons can undo that
    // toggle while recording.
    pAutoDelay->SetAutoToggle(true);
    pAutoDelay->SetTicked(true);
    CreateButton({.normal = u"radio_nr.png", .over = u"radio_ov.png", .down = u"radio_dn.png", .kind = BtnKind::Radio,
                  .nGroup = 1, .nId = IDC_MACRO_PLAY_HELD, .rc = l.radioHeld});
    CreateButton({.normal = u"radio_nr.png", .over = u"radio_ov.png", .down = u"radio_dn.png", .kind = BtnKind::Radio,
                  .nGroup = 1, .nId = IDC_MACRO_PLAY_COUNT, .rc = l.radioCount});
    CreateButton({.normal = u"combo2_nr.png", .over = u"combo2_ov.png", .down = u"combo2_ov.png",
                  .nId = IDC_MACRO_INSERT, .text = Text("tc_macro_insert"), .rc = l.insert});
    // The four operation buttons exist only when MacOperBtn is set; otherwise OnPaint draws a
    // hint, and the context menus still offer these commands.
    if (gVar.MacOperBtn != 0) {
        const auto operation = [this](int nId, const char* text, const QRect& rc) {
            CreateButton({.normal = u"button3_nr.png", .over = u"button3_ov.png", .down = u"button3_nr.png",
                          .nId = nId, .text = Text(text), .rc = rc});
        };
        operation(IDC_MACRO_NEW, "tc_macro_msg5", l.newMacro);
        operation(IDC_MACRO_DELETE, "tc_macro_msg10", l.deleteMacro);
        operation(IDC_MACRO_MODIFY_LINE, "tc_macro_msg7", l.modifyLine);
        operation(IDC_MACRO_DELETE_LINE, "tc_macro_msg10", l.deleteLine);
    }

    // Five digits hold 65535, and also let OnCountChanged see values up to 99999 so it can pull
    // them down.
    m_pCount = new CNumberEdit(kCountDigits, this);
    m_pCount->setObjectName(QString::number(IDC_LOOP_COUNT));
    m_pCount->setGeometry(l.count);
    m_pCount->setStyleSheet(QStringLiteral("QLineEdit { color: #c8c8c8; background: #141414; border: 1px solid #646464; }"));
    m_pCount->setFont(m_font);
    // Hidden until a counted macro is shown or the count radio is picked.
    m_pCount->hide();
    // Every text change reaches OnCountChanged, the dialog's own setText calls included;
    // m_bShowing silences those.
    connect(m_pCount, &QLineEdit::textChanged, this, [this] { OnCountChanged(); });
    m_pHeldRelease = new QTimer(this);
    // Single shot: OnRecordedKey restarts it for each held-back release and stops it for any other
    // result.
    m_pHeldRelease->setSingleShot(true);
    m_pHeldRelease->setInterval(kHeldReleaseMs);
    connect(m_pHeldRelease, &QTimer::timeout, this, [this] { FlushHeldRelease(); });
    // The first ticks become the ones a refused click returns to.
    RestoreOptionButtons();
}

void CMacroDlg::Finish() {
    // Runs once, from WM_DESTROY or from the destructor, whichever comes first.
    if (m_bFinished) return;
    m_bFinished = true;
    // Stopping saves the recording before the library forgets the editor and flushes.
    if (m_bRecording) StopRecording();
    m_library.SetEditor(nullptr);
    // A failure is only logged, since the window is going.
    if (!m_library.FlushAll()) LogWrite("Macro editor: a changed macro could not be saved when it closed");
}

// ---- showing and saving ---------------------------------------------------------------------

void CMacroDlg::ClearEventList() {
    m_model.Clear();
    if (m_pEvents) m_pEvents->Clear();
    // The third play mode belongs to the shown macro, so it goes with it.
    m_bThirdMode = false;
}

void CMacroDlg::ShowMacro(const MacroRecord& record) {
    if (!m_pEvents) return;
    // m_bShowing keeps OnCountChanged from saving while the count box is filled from the record.
    m_bShowing = true;
    Button(IDC_MACRO_AUTO_DELAY)->SetTicked(record.bAutoDelay != 0);
    m_pCount->clear();
    CPngBtn* pHeld = Button(IDC_MACRO_PLAY_HELD);
    CPngBtn* pCount = Button(IDC_MACRO_PLAY_COUNT);
    // The third mode has no button of its own; it is kept only for the macro that has it.
    m_bThirdMode = record.dwLoopMode == kLoopThird;
    switch (record.dwLoopMode) {
        case kLoopCounted:
            pCount->SetTicked(true);
            pHeld->SetTicked(false);
            m_pCount->setText(QString::number(record.wLoopCount));
            SetCountVisible(true);
            break;
        case kLoopSecond:
            pHeld->SetTicked(true);
            pCount->SetTicked(false);
            SetCountVisible(false);
            break;
        case kLoopThird:
            pHeld->SetTicked(false);
            pCount->SetTicked(false);
            SetCountVisible(false);
            break;
        // Other loop modes leave the buttons as they were.
        default:
            break;
    }
    m_bShowing = false;
    // The ticks just set are what a refused click returns to.
    RestoreOptionButtons();
    // The model takes the record with the configured event limit, and the list shows its lines
    // with no selection.
    m_model.Load(record, hwParam.nMaxEvents);
    m_pEvents->SetLines(m_model.Lines());
}

void CMacroDlg::SetCountVisible(bool bVisible) {
    m_pCount->setVisible(bVisible);
    update();  // the "1 ~ n" text goes with the box
}

MacroRecord* CMacroDlg::SelectedRecord() {
    const CTreeItem* item = m_library.Tree().GetSelectedItem();
    // Folders and an empty selection have no record; a macro whose id the list lacks also gives
    // nullptr.
    if (!item || !item->IsMacro()) return nullptr;
    return m_library.List().FindById(item->data.value);
}

// What the event list shows is always the library's selection: a macro's lines, or nothing.
void CMacroDlg::ShowSelection() {
    // The library's selection first follows the control's, so this shows what was just clicked.
    const CTreeItem* item = m_pLibraryView->TakeSelection();
    if (item && item->IsMacro()) {
        if (const MacroRecord* record = SelectedRecord()) {
            ShowMacro(*record);
            return;
        }
        // A macro item without a record is logged, and the list is left empty.
        LogWrite("Macro editor: the macro %s is not loaded", Utf16ToUtf8(item->data.label).c_str());
    }
    ClearEventList();
}

void CMacroDlg::OptionsToModel() {
    m_model.SetAutoDelay(Button(IDC_MACRO_AUTO_DELAY)->IsTicked());
    // Held wins over the third mode, which wins over counted; clicking either radio clears
    // m_bThirdMode in OnCommand.
    if (Button(IDC_MACRO_PLAY_HELD)->IsTicked()) {
        m_model.SetPlayMode(kLoopSecond);
    } else if (m_bThirdMode) {
        m_model.SetPlayMode(kLoopThird);
    } else {
        m_model.SetPlayMode(kLoopCounted);
        // When ParseNumberText rejects the box's text, a count of 1 is saved.
        const auto count = ParseNumberText(m_pCount->text().toStdU16String(), kCountDigits, 1, LargestCount());
        m_model.SetPlayCount(std::uint16_t(count.value_or(1)));
    }
}

void CMacroDlg::Save(bool bOptions, bool bEvents) {
    // The item is taken along with the record, so the changed macro can be flushed by its tree
    // item.
    CTreeItem* item = m_library.Tree().GetSelectedItem();
    MacroRecord* record = SelectedRecord();
    // Nothing is saved without a selected macro and a loaded model.
    if (!record || !m_model.IsLoaded()) return;
    // The lines are cleaned up where the user sees them, so the list shows what the file holds.
    if (bEvents && m_model.CleanUp()) {
        const auto selected = m_pEvents->SelectedIndex();
        std::optional<std::size_t> keep;
        if (selected && !m_model.Lines().empty()) keep = std::min(*selected, m_model.Lines().size() - 1);
        m_pEvents->SetLines(m_model.Lines(), keep);
    }
    // The model takes the buttons' options only when asked; SaveInto then writes only the parts
    // asked for.
    if (bOptions) OptionsToModel();
    m_model.SaveInto(*record, bOptions, bEvents);
    // A failed flush is reported to the user.
    if (!m_library.Flush_Dirty_Macro(item)) ShowMsg(this, Text("tc_macro_msg25"));
}

// Whether the list takes nMore key lines without passing the events a macro holds; the user
// is told when not, and nothing is added.
bool CMacroDlg::KeyLinesFit(std::size_t nMore) {
    if (m_model.KeyLinesFit(nMore)) return true;
    ShowMsg(this, Text("tc_macro_msg24"));
    return false;
}

// ---- messages -------------------------------------------------------------------------------

std::intptr_t CMacroDlg::WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    switch (msg) {
        case WM_INITDIALOG:
            // A failed setup ends the dialog at once.
            if (!OnInitDialog()) EndDialog(IDCANCEL);
            return 1;
        case WM_COMMAND:
            OnCommand(LoWord(wParam));
            return 0;
        case WM_TREE_ITEM_CLICK:
            // wParam names the tree control; this and the other tree messages are ignored while
            // recording.
            if (wParam == IDC_MACRO_TREE && !m_bRecording) OnLibraryClick(lParam);
            return 0;
        case WM_TREE_ITEM_RCLICK:
            if (m_bRecording) return 0;
            if (wParam == IDC_MACRO_TREE) OnLibraryRightClick(lParam, QCursor::pos());
            if (wParam == IDC_EVENT_TREE) OnEventRightClick(lParam, QCursor::pos());
            return 0;
        case WM_TREE_ITEM_DBLCLK:
            // A double click on a line edits it.
            if (wParam == IDC_EVENT_TREE && !m_bRecording) OnModifyLine();
            return 0;
        case WM_TREE_DELETE_KEY:
            if (m_bRecording) return 0;
            if (wParam == IDC_MACRO_TREE) RunLibraryCommand(kMacroCmdDelete);
            if (wParam == IDC_EVENT_TREE) OnDeleteLine();
            return 0;
        case WM_MENU_COMMAND:
            OnMenuCommand(std::uint32_t(wParam), std::uint32_t(lParam));
            return 0;
        case WM_MACRO_FULL:
            ShowMsg(this, Text("tc_macro_msg24"));
            return 0;
        case WM_CLOSE:
            // Ends the run; what is unsaved is saved as the window goes (WM_DESTROY).
            EndDialog(IDCANCEL);
            return 0;
        case WM_DESTROY:
            Finish();
            // break, not return: the base class still handles destruction after Finish.
            break;
        default:
            break;
    }
    return CVxDialog::WindowProc(msg, wParam, lParam);
}

bool CMacroDlg::PreTranslateMessage(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    // Non-key messages, and any that come before the window exists, go the usual way.
    if (!IsKeyMessage(msg) || !GetSafeHwnd()) return CVxDialog::PreTranslateMessage(msg, wParam, lParam);
    if (m_bRecording) {
        // Every key is recorded, Enter and Escape included; none reaches a control.
        const std::uint64_t stamp = m_pKeyTimes ? m_pKeyTimes->Take() : 0;
        OnRecordedKey(CapturedKeyCode(wParam, lParam), IsRelease(msg), stamp);
        return true;
    }
    switch (wParam) {
        case VK_RETURN:
        case VK_ESCAPE:
        case VK_SPACE:
        case VK_F1:
            // Returning true keeps these keys from every control.
            return true;
        case VK_UP:
        case VK_DOWN:
            // The count box keeps its own arrow keys.
            if (focusWidget() == m_pCount) return false;
            // The move happens on the release only and the press is swallowed too, so each stroke
            // moves once.
            if (IsRelease(msg)) MoveToSibling(wParam == VK_DOWN);
            return true;
        default:
            return false;
    }
}

void CMacroDlg::OnCommand(int nId) {
    // Exit and Record work while recording; Record is how recording stops.
    if (nId == IDC_MACRO_EXIT) {
        EndDialog(IDCANCEL);
        return;
    }
    if (nId == IDC_MACRO_RECORD) {
        OnRecordButton();
        return;
    }
    if (m_bRecording) {
        RestoreOptionButtons();  // a check box or radio button ticked itself on the press
        ShowMsg(this, Text("tc_macro_msg17"));
        return;
    }
    switch (nId) {
        case IDC_MACRO_AUTO_DELAY:
            // Auto-delay changes only the options, so the lines are neither cleaned nor resaved.
            Save(true, false);
            break;
        case IDC_MACRO_PLAY_COUNT:
            m_bThirdMode = false;
            // setText under m_bShowing keeps OnCountChanged from saving before the mode is set;
            // the Save below writes a count of 1.
            m_bShowing = true;
            m_pCount->setText(QStringLiteral("1"));
            m_bShowing = false;
            SetCountVisible(true);
            Save(true, false);
            break;
        case IDC_MACRO_PLAY_HELD:
            m_bThirdMode = false;
            m_bShowing = true;
            m_pCount->clear();
            m_bShowing = false;
            SetCountVisible(false);
            Save(true, false);
            break;
        case IDC_MACRO_INSERT: OnInsertButton(); break;
        case IDC_MACRO_NEW:
            // A new macro goes to the root when a macro (not a folder) is selected.
            if (const CTreeItem* item = m_pLibraryView->TakeSelection(); item && item->IsMacro()) {
                m_library.Tree().SelectItem(nullptr);
                m_pLibraryTree->SelectItem(kNoTreeItem);
                ClearEventList();
            }
            // RunLibraryCommand takes the control's selection again, and after the clearing above
            // that is none.
            RunLibraryCommand(kMacroCmdNewMacro);
            break;
        case IDC_MACRO_DELETE: RunLibraryCommand(kMacroCmdDelete); break;
        case IDC_MACRO_MODIFY_LINE: OnModifyLine(); break;
        case IDC_MACRO_DELETE_LINE: OnDeleteLine(); break;
        default: break;
    }
    // Outside recording, this keeps the ticks the command left as the new ones to restore.
    RestoreOptionButtons();
}

// The check box and radio buttons as the editor last set them, so a refused click can be
// undone.
void CMacroDlg::RestoreOptionButtons() {
    CPngBtn* pAutoDelay = Button(IDC_MACRO_AUTO_DELAY);
    CPngBtn* pHeld = Button(IDC_MACRO_PLAY_HELD);
    CPngBtn* pCount = Button(IDC_MACRO_PLAY_COUNT);
    if (m_bRecording) {
        // While recording, a click that ticked a button is undone from the kept ticks.
        pAutoDelay->SetTicked(m_bAutoDelayWas);
        pHeld->SetTicked(m_bHeldWas);
        pCount->SetTicked(m_bCountWas);
        return;
    }
    m_bAutoDelayWas = pAutoDelay->IsTicked();
    m_bHeldWas = pHeld->IsTicked();
    m_bCountWas = pCount->IsTicked();
}

// ---- the library ----------------------------------------------------------------------------

void CMacroDlg::OnLibraryClick(std::intptr_t nItem) {
    // A row id the view does not know is refused; kNoTreeItem, meaning empty space, goes on.
    if (nItem != kNoTreeItem && !m_pLibraryView->ItemOf(TreeItemId(nItem))) {
        ShowMsg(this, u"OnListItemClick: pItem=0");
        return;
    }
    // Empty space clears the tree's selection too, so no later edit lands in a macro that
    // is no longer shown.
    ShowSelection();
}

void CMacroDlg::OnLibraryRightClick(std::intptr_t nItem, QPoint at) {
    // The library's selection follows the control's before the menu is built.
    ShowSelection();
    const CTreeItem* item = m_pLibraryView->ItemOf(TreeItemId(nItem));
    std::uint32_t nCommands = 0;
    if (!item) {
        // Empty space offers only creation and import; the folder commands also need MacroDir set.
        nCommands = kMacroCmdNewMacro | kMacroCmdImport;
        if (gVar.MacroDir != 0) nCommands |= kMacroCmdNewFolder | kMacroCmdImportFolder | kMacroCmdExportFolder;
    } else if (item->IsFolder()) {
        nCommands = kMacroCmdNewMacro | kMacroCmdNewFolder | kMacroCmdDelete | kMacroCmdImport | kMacroCmdRename |
                    kMacroCmdImportFolder | kMacroCmdExportFolder;
    } else {
        // A macro cannot hold new items, so it offers only delete, export and rename.
        nCommands = kMacroCmdDelete | kMacroCmdExport | kMacroCmdRename;
    }
    ShowContextMenu(GetSafeHwnd(), at, nCommands);
}

void CMacroDlg::OnEventRightClick(std::intptr_t nItem, QPoint at) {
    // Empty space in the event list gets no menu.
    if (nItem == kNoTreeItem) return;
    m_pEventList->setFocus();
    ShowContextMenu(GetSafeHwnd(), at, kMacroCmdModifyLine | kMacroCmdDeleteLine);
}

void CMacroDlg::OnMenuCommand(std::uint32_t nCommand, std::uint32_t nTag) {
    if (m_bRecording) return;
    if (nTag == kInsertMenuTag) {
        // The action comes from bits 16 to 23 of the command; e.g. (0xF9 << 16) | 0x80 gives back
        // 0xF9.
        OnInsert((nCommand >> 16) & 0xFF);
        return;
    }
    // For a context menu, nTag is the mask of the commands it offered.
    if ((nTag & nCommand) == 0) return;  // not an item of that menu
    switch (nCommand) {
        case kMacroCmdModifyLine: OnModifyLine(); break;
        case kMacroCmdDeleteLine: OnDeleteLine(); break;
        default: RunLibraryCommand(nCommand); break;
    }
}

void CMacroDlg::RunLibraryCommand(std::uint32_t nCommand) {
    // Open folders and the selection go into the library's tree first, because the Rebuild
    // afterwards restores them from there.
    m_pLibraryView->TakeExpansion();
    CTreeItem* item = m_pLibraryView->TakeSelection();
    const auto askName = [this](const char* prompt) -> std::optional<std::u16string> {
        std::u16string name;
        // A cancelled prompt passes nullopt on to the library operation.
        if (InputMsg(this, Text(prompt), name) != 1) return std::nullopt;
        return name;
    };
    FileChooser& chooser = TheFileChooser();
    switch (nCommand) {
        case kMacroCmdNewMacro:
            // A selected macro cannot hold a new one; IDC_MACRO_NEW clears such a selection before
            // it gets here.
            if (item && item->IsMacro()) break;
            if (m_library.List().Count() >= kMaxMacros) {
                m_library.NewMacro(std::nullopt);  // says that the library is full
                break;
            }
            m_library.NewMacro(askName("tc_macro_msg11"));
            break;
        case kMacroCmdNewFolder: m_library.NewFolder(askName("tc_macro_msg13")); break;
        case kMacroCmdRename:
            if (item) m_library.Rename(askName(item->IsFolder() ? "tc_macro_msg13" : "tc_macro_msg11"));
            break;
        case kMacroCmdDelete: m_library.Delete(m_isAssigned); break;
        case kMacroCmdImport:
            m_library.ImportMacro(chooser.OpenFile(this, {.filters = MacroFileFilters()}));
            break;
        case kMacroCmdExport:
            if (item && item->IsMacro()) {
                m_library.ExportMacro(chooser.SaveFile(
                    this, {.filters = MacroFileFilters(), .defaultSuffix = u"mck",
                           .proposedName = item->data.label + u".mck"}));
            }
            break;
        case kMacroCmdImportFolder: m_library.ImportFolder(chooser.ChooseFolder(this, {})); break;
        case kMacroCmdExportFolder: m_library.ExportFolder(chooser.ChooseFolder(this, {})); break;
        // Unknown commands return before the rebuild.
        default: return;
    }
    // Every handled command rebuilds the tree and shows the selection the library left, even when
    // a prompt or chooser was cancelled.
    m_pLibraryView->Rebuild();
    ShowSelection();
}

void CMacroDlg::MoveToSibling(bool bNext) {
    // Only the two trees take the arrow keys; with another widget focused, nothing moves.
    CTreeCtrlEx* pTree = focusWidget() == m_pEventList ? m_pEventList
                         : focusWidget() == m_pLibraryTree ? m_pLibraryTree
                                                            : nullptr;
    if (!pTree) return;
    const TreeItemId selected = pTree->GetSelectedItem();
    TreeItemId target = kNoTreeItem;
    if (selected != kNoTreeItem) {
        target = bNext ? pTree->GetNextSiblingItem(selected) : pTree->GetPrevSiblingItem(selected);
    } else if (const auto top = pTree->GetChildren(kNoTreeItem); !top.empty()) {
        // With no selection, Down starts at the first row and Up at the last.
        target = bNext ? top.front() : top.back();
    }
    if (target == kNoTreeItem) return;
    pTree->SelectItem(target);
    pTree->EnsureVisible(target);
    // Moving in the library changes which macro the event list shows.
    if (pTree == m_pLibraryTree) ShowSelection();
}

// ---- recording ------------------------------------------------------------------------------

void CMacroDlg::OnRecordButton() {
    if (m_bRecording) {
        StopRecording();
        return;
    }
    // Recording needs a selected macro to record into.
    if (!SelectedRecord()) {
        ShowMsg(this, Text("tc_macro_msg1"));
        return;
    }
    StartRecording();
}

void CMacroDlg::StartRecording() {
    // The ticks are kept while m_bRecording is still false, so RestoreOptionButtons brings these
    // back during recording.
    RestoreOptionButtons();
    m_bRecording = true;
    m_bToldFull = false;
    // The recorder takes the auto-delay tick as it stands at the start; toggling it during
    // recording is undone.
    m_recorder.emplace(RecorderLimits{.bAutoDelay = Button(IDC_MACRO_AUTO_DELAY)->IsTicked(),
                                      .nMaxDelay = hwParam.nMaxDelay,
                                      .nMacroBufferSize = hwParam.nMacroBufferSize,
                                      .nMaxEvents = hwParam.nMaxEvents},
                       TheRecordingMemory());
    // Each recording gets a fresh filter, so its stamps start at 0.
    m_pKeyTimes = std::make_unique<CKeyTimes>();
    CSkin& skin = CSkin::Instance();
    CPngBtn* pRecord = Button(IDC_MACRO_RECORD);
    const QImage pressed = skin.Image(u"recbtn_dn.png");
    // Record looks pressed in every state while recording.
    pRecord->SetImages(QRect(), pressed, pressed, pressed);
    pRecord->SetText(Text("tc_macro_stop"));
    m_model.StartRecording();
    m_pEvents->Clear();
    // Mouse clicks on both trees are off while recording, so the list cannot change under the
    // recorder.
    m_pLibraryTree->SetMouseEnabled(false);
    m_pEventList->SetMouseEnabled(false);
    if (Button(IDC_MACRO_PLAY_COUNT)->IsTicked()) SetCountVisible(false);
    // Keys come to the window through the control with the focus; the count box is hidden.
    m_pEventList->setFocus();
}

void CMacroDlg::StopRecording() {
    // A release still held back is recorded before the recorder goes.
    FlushHeldRelease();
    m_bRecording = false;
    m_recorder.reset();
    m_pKeyTimes.reset();
    CSkin& skin = CSkin::Instance();
    CPngBtn* pRecord = Button(IDC_MACRO_RECORD);
    pRecord->SetImages(QRect(), skin.Image(u"recbtn_nr.png"), skin.Image(u"recbtn_nr.png"),
                       skin.Image(u"recbtn_dn.png"));
    pRecord->SetText(Text("tc_macro_start"));
    m_pLibraryTree->SetMouseEnabled(true);
    m_pEventList->SetMouseEnabled(true);
    if (Button(IDC_MACRO_PLAY_COUNT)->IsTicked()) SetCountVisible(true);
    // Saves the options and the lines; Save's clean-up may redraw the list.
    Save(true, true);
}

void CMacroDlg::OnRecordedKey(std::uint32_t nKey, bool bRelease, std::uint64_t stamp) {
    // Ignored once the recorder is gone, and for keys that CapturedKeyCode turns into 0.
    if (!m_recorder || nKey == 0) return;
    // The lines past nBefore are the ones this key added, and ShowRecorded appends them.
    const std::size_t nBefore = m_model.Lines().size();
    const RecordResult result = m_model.RecordKey(*m_recorder, nKey, bRelease, stamp);
    ShowRecorded(nBefore, result);
    if (result == RecordResult::HeldBack) {
        // Any other result stops the timer, so a pending flush does not fire after a key that was
        // recorded.
        m_pHeldRelease->start();
    } else {
        m_pHeldRelease->stop();
    }
}

void CMacroDlg::FlushHeldRelease() {
    m_pHeldRelease->stop();
    // After StopRecording has reset the recorder, there is nothing left to flush.
    if (!m_recorder) return;
    const std::size_t nBefore = m_model.Lines().size();
    ShowRecorded(nBefore, m_model.FlushHeldRelease(*m_recorder));
}

// The lines a key event added (a held-back release recorded before it included), and the
// message when the macro is full.
void CMacroDlg::ShowRecorded(std::size_t nBefore, std::optional<RecordResult> result) {
    for (std::size_t i = nBefore; i < m_model.Lines().size(); ++i) m_pEvents->Append(m_model.Lines()[i]);
    // An empty optional compares unequal here, so a flush with no result never warns.
    if (result == RecordResult::EventLimit) {
        // Said once, after this key is done with: a message window now would take the rest
        // of the keys being pressed.
        if (!m_bToldFull) PostMessage(WM_MACRO_FULL);
        // Only StartRecording clears m_bToldFull, so one recording warns at most once.
        m_bToldFull = true;
    }
}

// ---- inserting and changing lines -----------------------------------------------------------

void CMacroDlg::OnInsertButton() {
    if (!SelectedRecord()) {
        ShowMsg(this, Text("tc_macro_msg1"));
        return;
    }
    std::vector<MenuItem> items;
    for (const InsertAction& action : kInsertActions) {
        if (IsOffered(action.nAction)) {
            // Each item's command carries the action in bits 16 to 23, with 0x80 in the low bits.
            items.push_back({kMenuTopLevel, (action.nAction << 16) | 0x80, Text(action.text)});
        }
    }
    CPngBtn* pInsert = Button(IDC_MACRO_INSERT);
    // The menu opens just under the Insert button and is as wide as it.
    ShowMenu(GetSafeHwnd(), pInsert->width(), pInsert->mapToGlobal(QPoint(0, pInsert->height())), kInsertMenuTag,
             items);
}

std::optional<std::uint32_t> CMacroDlg::AskKey() {
    CMsgDlg dlg;
    dlg.SetMode(kMsgModeKey);
    dlg.SetSingleKey(true);
    dlg.SetMessage(Text("tc_msg10"));
    if (dlg.DoModal(this) != IDOK) return std::nullopt;
    // A combination that gives no key code counts as cancelled.
    const std::uint32_t nKey = KeyOfCapture(dlg.GetCombination());
    if (nKey == 0) return std::nullopt;
    return nKey;
}

std::optional<std::uint32_t> CMacroDlg::AskDelay() {
    CMsgDlg dlg;
    dlg.SetMode(kMsgModeNumber);
    dlg.SetMessage(Text("tc_macro_msg12"));
    if (dlg.DoModal(this) != IDOK) return std::nullopt;
    // Negative entries become 0 before ClampDelay applies the configured minimum and maximum.
    return ClampDelay(std::uint64_t(std::max(dlg.GetNumber(), 0)), hwParam.nMinDelay, hwParam.nMaxDelay);
}

void CMacroDlg::OnInsert(std::uint32_t nAction) {
    // The action is checked with IsOffered again, because it comes back from the menu as a
    // message.
    if (!SelectedRecord() || !m_model.IsLoaded() || !IsOffered(nAction)) return;
    std::vector<EventLine> lines;
    switch (nAction) {
        case 0xF7:
        case 0xF8:
            // 0xF7 adds a press of the asked key, 0xF8 a release.
            if (const auto nKey = AskKey()) {
                lines.push_back({nAction == 0xF7 ? EventKind::Press : EventKind::Release, *nKey});
            }
            break;
        case 0xF9:
            if (const auto ms = AskDelay()) lines.push_back({EventKind::Delay, *ms});
            break;
        case 0xF0:
        case 0xF1:
        case 0xF2:
        case 0xF3:
        case 0xF4:
            lines.push_back({EventKind::Press, nAction});
            // With auto-delay on, a click becomes Press, Delay 50 ms, Release: three lines, two of
            // them key lines.
            if (m_model.Record().bAutoDelay != 0) lines.push_back({EventKind::Delay, kInsertedClickMs});
            lines.push_back({EventKind::Release, nAction});
            break;
        case kWheelUpCode: lines.push_back({EventKind::Release, kWheelUpCode}); break;
        case kWheelDownCode: lines.push_back({EventKind::Press, kWheelDownCode}); break;
        default: break;
    }
    // Only key lines count against the limit; delays do not.
    const auto keys = std::count_if(lines.begin(), lines.end(), [](const EventLine& l) {
        return l.kind != EventKind::Delay;
    });
    if (lines.empty() || !KeyLinesFit(std::size_t(keys))) return;
    // InsertLines returns the index that Update then selects and scrolls to.
    const auto inserted = m_model.InsertLines(m_pEvents->SelectedIndex(), lines);
    m_pEvents->Update(m_model.Lines(), inserted, true);
    // Only the lines are saved; the options stay as they were.
    Save(false, true);
}

void CMacroDlg::OnModifyLine() {
    const auto index = m_pEvents->SelectedIndex();
    const auto line = index ? m_model.LineAt(*index) : std::nullopt;
    if (!line) {
        ShowMsg(this, Text("tc_macro_msg23"));
        return;
    }
    // A pause asks for a new length and any other line for a new key; the line's kind stays.
    std::optional<std::uint32_t> value = line->kind == EventKind::Delay ? AskDelay() : AskKey();
    // A cancelled prompt, or a change the model refuses, leaves the list alone.
    if (!value || !m_model.ModifyLine(*index, *value)) return;
    // No reveal, so the scrolling stays put.
    m_pEvents->Update(m_model.Lines(), index, false);
    Save(false, true);
}

void CMacroDlg::OnDeleteLine() {
    const auto index = m_pEvents->SelectedIndex();
    if (!index || !m_model.LineAt(*index)) return;
    // The line that took its place is selected, so Delete pressed again goes on deleting.
    const auto next = m_model.DeleteLine(*index);
    m_pEvents->Update(m_model.Lines(), next, true);
    Save(false, true);
}

void CMacroDlg::OnCountChanged() {
    // Changes the dialog makes itself under m_bShowing are not saved.
    if (m_bShowing) return;
    const std::u16string text = m_pCount->text().toStdU16String();
    // An empty box saves nothing and is left to be typed into.
    if (text.empty()) return;
    // Values up to 99999 are parsed, so a count that is too large can be pulled down instead of
    // refused.
    const auto value = ParseNumberText(text, kCountDigits, 0, 99999);
    if (!value) return;
    if (*value == 0) {
        m_pCount->setText(QStringLiteral("1"));  // comes back here with 1
        return;
    }
    if (*value > LargestCount()) {
        // E.g. 70000 becomes 65535, or nMaxLoop when that is smaller; the setText comes back here
        // with a value that saves.
        m_pCount->setText(QString::number(LargestCount()));
        return;
    }
    // Only the user's typing saves; a setText while the box lacks focus does not.
    if (m_pCount->hasFocus()) Save(true, false);
}

// ---- painting -------------------------------------------------------------------------------

void CMacroDlg::OnPaint(QPainter& dc) {
    // The labels are painted on the background rather than being widgets, so showing or hiding one
    // needs update().
    dc.drawImage(0, 0, m_background);
    dc.setFont(m_font);
    dc.setPen(CSkin::Color(CSkin::Instance().TextColor()));
    constexpr std::uint32_t kLine = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
    const MacroDlgLayout& l = m_layout;
    DrawTextFormatted(dc, Text("tc_macro_list"), l.libraryTitle, kLine);
    DrawTextFormatted(dc, Text("tc_macro_key_list"), l.eventsTitle, kLine);
    DrawTextFormatted(dc, Text("tc_macro_loop"), l.insertTitle, kLine);
    DrawTextFormatted(dc, Text("tc_macro_auto"), l.autoDelayText, kLine);
    DrawTextFormatted(dc, Text("tc_macro_loop2"), l.radioHeldText, kLine);
    DrawTextFormatted(dc, Text("tc_macro_loop1"), l.radioCountText, kLine);
    if (m_pCount && m_pCount->isVisible()) {
        // E.g. "1 ~ 65535" when no nMaxLoop is configured.
        DrawTextFormatted(dc, FormatU16("1 ~ %u", unsigned(LargestCount())), l.countRange, kLine);
    }
    // Without the operation buttons, the hint takes their place.
    if (gVar.MacOperBtn == 0) DrawTextFormatted(dc, Text("tc_macro_msg9"), l.hint, kLine);
}

}  // namespace pexon
