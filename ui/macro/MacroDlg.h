// CMacroDlg: the macro editor. The library tree (left) is where macros and folders are made,
// renamed, deleted, imported and exported; the event list (middle) shows the presses,
// releases and pauses of the selected macro; the options (right) record keys, set the play
// mode and its count, and insert mouse actions, keys and pauses. Every change is saved to
// the macro's file at once, and whatever is still unsaved is saved when the window goes,
// however it goes (its exit button, the program's exit, a recording still running).
//
// Recording takes the keys that reach this window while it is active, from the keyboard
// focus inside it (no global hook, no grab): the same on X11 and Wayland, so keys the desktop
// keeps for itself (Alt+Tab, the Super key) are never recorded.
//
// The event list always shows the macro selected in the library: selecting another item by
// mouse or keys shows it, and clicking empty space clears both. The shown macro is edited in
// a CMacroEditModel: recording, inserting, changing and deleting lines and the options change
// the model, the event list is drawn again from it, and saving writes it into the library's
// record of the macro.
#pragma once

#include <QFont>
#include <QImage>

class QTimer;

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "macro/EventLines.h"
#include "macro/LibraryMessages.h"
#include "macro/MacroEditModel.h"
#include "macro/MacroRecorder.h"
#include "ui/framework/VxDialog.h"
#include "ui/macro/MacroDlgLayout.h"

namespace pexon {

struct BtnDesc;
class CEventListView;
class CKeyTimes;
class CLibraryTreeView;
class CMacroLibrary;
class CNumberEdit;
class CPngBtn;
class CTreeCtrlEx;
class CTreeItem;

inline constexpr int IDC_MACRO_TREE = 261;
inline constexpr int IDC_EVENT_TREE = 262;
inline constexpr int IDC_LOOP_COUNT = 263;
// The editor's buttons.
enum MacroDlgButton : int {
    IDC_MACRO_EXIT = 270,
    IDC_MACRO_RECORD,
    IDC_MACRO_AUTO_DELAY,
    IDC_MACRO_PLAY_HELD,   // play mode 2
    IDC_MACRO_PLAY_COUNT,  // play mode 0, with the count box
    IDC_MACRO_INSERT,
    IDC_MACRO_NEW,
    IDC_MACRO_DELETE,
    IDC_MACRO_MODIFY_LINE,
    IDC_MACRO_DELETE_LINE,
};

// The commands of the library and event-list menus; a context menu's tag is the set of
// commands it shows.
enum MacroMenuCommand : std::uint32_t {
    kMacroCmdNewMacro = 1,
    kMacroCmdNewFolder = 2,
    kMacroCmdDelete = 4,
    kMacroCmdExport = 8,
    kMacroCmdImport = 16,
    kMacroCmdRename = 32,
    kMacroCmdModifyLine = 64,
    kMacroCmdImportFolder = 256,
    kMacroCmdExportFolder = 512,
    kMacroCmdDeleteLine = 1024,
};
// The insert menu's tag; its commands carry the action in bits 16..23.
inline constexpr std::uint32_t kInsertMenuTag = 0x8000;

class CMacroDlg final : public CVxDialog, private LibraryEditor {
    Q_OBJECT

public:
    explicit CMacroDlg(CMacroLibrary& library);
    ~CMacroDlg() override;

    // Tells whether a macro is assigned in the current profile; such a macro is not deleted.
    void SetAssignedCheck(std::function<bool(std::uint32_t macroId)> isAssigned) { m_isAssigned = std::move(isAssigned); }

    // The window's parts while it is open (null before it opens).
    CTreeCtrlEx* LibraryTree() const { return m_pLibraryTree; }
    CTreeCtrlEx* EventList() const { return m_pEventList; }
    CPngBtn* Button(int nId) const;
    CNumberEdit* CountBox() const { return m_pCount; }
    const MacroDlgLayout& Layout() const { return m_layout; }
    bool IsRecording() const { return m_bRecording; }
    // The lines the event list's rows show.
    std::vector<EventLine> ShownLines() const;
    // The macro being edited (nothing loaded when no macro is shown).
    const CMacroEditModel& EditModel() const { return m_model; }

protected:
    std::intptr_t WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;
    bool PreTranslateMessage(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;
    void OnPaint(QPainter& dc) override;

private:
    // LibraryEditor: the library shows what it made or imported.
    void ClearEventList() override;
    void ShowMacro(const MacroRecord& record) override;

    bool OnInitDialog();
    void CreateControls();
    CTreeCtrlEx* CreateTree(const QRect& rc, int nId);
    CPngBtn* CreateButton(const BtnDesc& desc);
    void Finish();

    // ---- showing and saving ----
    void ShowSelection();
    MacroRecord* SelectedRecord();
    void SetCountVisible(bool bVisible);
    void OptionsToModel();
    void Save(bool bOptions, bool bEvents);
    bool KeyLinesFit(std::size_t nMore);

    // ---- user actions ----
    void OnCommand(int nId);
    void OnLibraryClick(std::intptr_t nItem);
    void OnLibraryRightClick(std::intptr_t nItem, QPoint at);
    void OnEventRightClick(std::intptr_t nItem, QPoint at);
    void OnMenuCommand(std::uint32_t nCommand, std::uint32_t nTag);
    void RunLibraryCommand(std::uint32_t nCommand);
    void OnRecordButton();
    void StartRecording();
    void StopRecording();
    void OnRecordedKey(std::uint32_t nKey, bool bRelease, std::uint64_t stamp);
    void FlushHeldRelease();
    void ShowRecorded(std::size_t nBefore, std::optional<RecordResult> result);
    void OnInsertButton();
    void OnInsert(std::uint32_t nAction);
    void OnModifyLine();
    void OnDeleteLine();
    void OnCountChanged();
    void MoveToSibling(bool bNext);
    void RestoreOptionButtons();
    std::optional<std::uint32_t> AskKey();
    std::optional<std::uint32_t> AskDelay();

    CMacroLibrary& m_library;
    std::function<bool(std::uint32_t)> m_isAssigned;
    MacroDlgLayout m_layout;
    QImage m_background;
    QFont m_font;

    CTreeCtrlEx* m_pLibraryTree = nullptr;  // children, owned by the window
    CTreeCtrlEx* m_pEventList = nullptr;
    CNumberEdit* m_pCount = nullptr;
    std::vector<CPngBtn*> m_buttons;
    std::unique_ptr<CLibraryTreeView> m_pLibraryView;
    std::unique_ptr<CEventListView> m_pEvents;
    CMacroEditModel m_model;

    bool m_bRecording = false;
    std::optional<CMacroRecorder> m_recorder;
    std::unique_ptr<CKeyTimes> m_pKeyTimes;  // notes each key event's time while recording
    QTimer* m_pHeldRelease = nullptr;      // records a held-back release no key followed
    bool m_bToldFull = false;      // this recording has said that the macro is full
    bool m_bThirdMode = false;     // the shown macro plays in the third mode (1), which has no button
    bool m_bShowing = false;       // controls are being set from a record, not by the user
    bool m_bFinished = false;
    // The options buttons as they were before a click that recording refuses.
    bool m_bAutoDelayWas = true, m_bHeldWas = false, m_bCountWas = false;
};

}  // namespace pexon
