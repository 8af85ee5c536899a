// CKeyMsDlg: the mouse button page. One label per mouse button shows the function the button
// has in the current key mode; a click on a label opens the function menu, and the chosen
// function is stored in the current profile (and applied at once with ApplyNow). Up to three
// radio buttons above the labels switch the mouse's key mode. While the pointer rests on a
// label of the active main window, the mouse picture lights that button's mark.
//
// The main window makes the picture first, then the page over the page area, links them, and
// shows the page while the mouse's button view is selected:
//
//     auto* pPage = new CKeyMsDlg(this, host);
//     pPage->Create(mousePageArea, mainBackground);
//     pPage->SetMarkDlg(pMarks);
//
// LoadProfile (the profile, the device or the sensor changed) shows the profile again and
// places the picture's marks; after a sensor change the page area may change too
// (SetPageRect).
#pragma once

#include "keys/KeyEntry.h"
#include "ui/pages/SettingsPage.h"
#include "ui/pages/buttons/ButtonFunctions.h"

#include <QImage>
#include <QRect>

#include <array>
#include <cstdint>
#include <functional>

namespace pexon {

class CKeyMarkDlg;
class CPageHost;
class CPngBtn;

// Control ids: labels 100..120, key-mode radios 200..202.
inline constexpr int kKeyMsLabelId = 100;
inline constexpr int kKeyMsRadioId = 200;
// The mark highlight follows the labels every 300 ms.
inline constexpr std::uintptr_t kKeyMsHighlightTimer = 1;
inline constexpr std::uint32_t kKeyMsHighlightMs = 300;
// Height of one item of the function menu.
inline constexpr int kKeyMsMenuItemHeight = 20;

class CKeyMsDlg : public CSettingsPage {
    Q_OBJECT

public:
    CKeyMsDlg(QWidget* pParent, CPageHost& host);
    ~CKeyMsDlg() override;

    // Places the page at rcPage (in the parent), cuts its background out of the parent's
    // background image (null: "main_nr.png"), makes the labels and radios and shows the
    // current profile.
    int Create(const QRect& rcPage, const QImage& parentBackground = {});
    void SetMarkDlg(CKeyMarkDlg* pMarks) { m_pMarks = pMarks; Refresh(); }
    // Moves the page to another page area (another sensor has another number of buttons) with
    // its background cut anew.
    void SetPageRect(const QRect& rcPage, const QImage& parentBackground = {});

    // The windows that complete a function: by default the macro chooser (CPickMacroDlg) and
    // the fire window (CFirekeyDlg). The macro chooser answers a macro id; the fire window gets
    // a copy of the button's entry and answers the fire settings in its parameter bytes
    // 32..34. False: cancelled. Set to nothing, its menu item changes nothing.
    using MacroChooser = std::function<bool(QWidget* pOwner, std::uint32_t& dwMacroId)>;
    using FireWindow = std::function<bool(QWidget* pOwner, KeyEntry& entry)>;
    void SetMacroChooser(MacroChooser chooser) { m_chooseMacro = std::move(chooser); }
    void SetFireWindow(FireWindow window) { m_fireWindow = std::move(window); }

    // Shows the labels and radios of the current sensor, selects the profile's key mode, fills
    // the label texts and places the picture's marks.
    void Refresh();
    void LoadProfile() override { Refresh(); }

    // Stores `entry` for button nButton in the current key mode (see AssignToButton); shows
    // tc_ms12 when that would leave a key mode without a left click. With ApplyNow, the keys
    // are applied unless an apply is running.
    EditResult AssignFunction(int nButton, const KeyEntry& entry);
    // The same for key mode nMode (0-based).
    EditResult AssignFunction(int nMode, int nButton, const KeyEntry& entry);
    // What a chosen menu command does for button nButton, the dialogs included.
    void OnFunctionChosen(int nButton, std::uint32_t nCommand);
    // A click on radio nMode (0-based).
    void SelectKeyMode(int nMode);
    // One tick of the highlight: the mark of the label under the pointer lights while the main
    // window is active.
    void UpdateHighlight();

    int KeyMode() const { return m_nMode; }
    CPngBtn* Label(int n) const { return (n >= 0 && n < kMouseButtons) ? m_labels[std::size_t(n)] : nullptr; }
    CPngBtn* Radio(int n) const { return (n >= 0 && n < kMouseKeyModes) ? m_radios[std::size_t(n)] : nullptr; }
    // Where the function menu of label nButton opens, in screen pixels, and its items.
    QPoint MenuPosition(int nButton, int nItems) const;
    std::vector<MenuItem> FunctionMenu() const;

protected:
    std::intptr_t WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;
    void OnPaint(QPainter& dc) override;

private:
    void PlaceControls();
    void FillLabels();
    void SetLabelText(int nButton, const KeyEntry& entry);
    // Greys and disables a label that takes no function in the current key mode; true when
    // the mouse's identity holds its slot there.
    bool ShowLabelState(int nButton);
    void OpenMenu(int nButton);
    bool CompleteEntry(int nMode, int nButton, std::uint32_t nCommand, KeyEntry& entry);
    bool IsProfileLoaded();
    QRect LabelRect(int nButton) const;

    CPageHost& m_host;
    CKeyMarkDlg* m_pMarks = nullptr;
    MacroChooser m_chooseMacro;
    FireWindow m_fireWindow;
    QImage m_background;
    std::array<QImage, kMouseButtons> m_numbers;
    std::array<CPngBtn*, kMouseButtons> m_labels{};
    std::array<CPngBtn*, kMouseKeyModes> m_radios{};
    ButtonLayout m_layout;
    int m_nMode = 0;
};

}  // namespace pexon
