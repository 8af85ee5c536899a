// CFirekeyDlg: the modal window that sets what a mouse button with the fire function repeats:
// the key (a key or a mouse button), the speed and the count. The button page opens it with a
// copy of the button's entry; after IDOK it reads the three values (or the whole entry with
// them in place) and stores them in the button. The exit button cancels; there is no Cancel
// button.
#pragma once

#include "keys/KeyEntry.h"
#include "ui/framework/VxDialog.h"

#include <QFont>
#include <QImage>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pexon {

class CNumberEdit;
class CPngBtn;
class KeyTexts;

// Control ids of the window's parts.
inline constexpr int kFireExitId = 1;
inline constexpr int kFireOkId = 2;
inline constexpr int kFireKeyButtonId = 3;
inline constexpr int kFireSpeedEditId = 131;
inline constexpr int kFireCountEditId = 132;

// Commands of the key button's menu: 1..7 the mouse buttons 0xF0..0xF6, 8 key capture.
inline constexpr int kFireMenuCapture = 8;

// What a new fire function starts with.
inline constexpr std::uint8_t kFireDefaultSpeed = 5;
inline constexpr std::uint8_t kFireDefaultCount = 1;
inline constexpr std::uint8_t kFireDefaultKey = 0x41;  // A

// The three values as the dialog's OK checks them, in this order: the speed text must be a
// decimal number 5..255 with nothing after it, the count text one of 0..255, the key not 0.
// The message of the first check that fails, or nothing when all pass.
std::optional<std::u16string> CheckFireValues(std::u16string_view speed, std::u16string_view count,
                                              std::uint8_t key);

// The key a capture gives: with no modifier the first captured key, with exactly one modifier
// held that modifier's own key (left/right forms), with several modifiers nothing (the key
// stays as it was). `combination` is packed as the message window's key capture packs it.
std::optional<std::uint8_t> FireKeyOfCapture(std::uint32_t combination);

// The name the key button shows for a key code: the mouse codes 0xF0..0xF6 by the menu's
// texts, any other code by its key name.
std::u16string FireKeyText(std::uint8_t key, const KeyTexts& texts);

class CFirekeyDlg : public CVxDialog {
    Q_OBJECT

public:
    // `entry` is a copy of the button's entry; `texts` (the program's language texts) must
    // outlive the dialog.
    CFirekeyDlg(const KeyEntry& entry, const KeyTexts& texts);
    ~CFirekeyDlg() override;

    // Results, valid after DoModal returned IDOK.
    std::uint8_t GetKey() const { return m_key; }
    std::uint8_t GetSpeed() const { return m_speed; }
    std::uint8_t GetCount() const { return m_count; }
    // The entry given, holding the fire function 0x080000A4 with parameter
    // (key << 16) | (speed << 8) | count; the rest of the entry as it was given.
    KeyEntry GetEntry() const;

    // The window's parts while it is open (for tests); null before it opens.
    CPngBtn* GetKeyButton() const { return m_pKeyBtn; }
    CNumberEdit* GetSpeedEdit() const { return m_pSpeed; }
    CNumberEdit* GetCountEdit() const { return m_pCount; }
    CPngBtn* GetButton(int nId) const;

protected:
    std::intptr_t WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;
    void OnPaint(QPainter& dc) override;

private:
    bool OnInitDialog();
    void CreateControls();
    CNumberEdit* CreateEdit(int nId, const QRect& rc, std::uint8_t nValue);
    void OnCommand(int nId);
    void OnKeyButton();
    void OnMenuCommand(int nCommand);
    void OnOk();
    void SetKey(std::uint8_t key);

    KeyEntry m_entry;
    const KeyTexts& m_texts;
    std::uint8_t m_key = kFireDefaultKey;
    std::uint8_t m_speed = kFireDefaultSpeed;
    std::uint8_t m_count = kFireDefaultCount;

    QFont m_font;      // the program's font, for the texts
    QFont m_editFont;  // the two number boxes
    QImage m_background;
    QImage m_logo;
    CPngBtn* m_pExit = nullptr;  // children, owned by the window
    CPngBtn* m_pOk = nullptr;
    CPngBtn* m_pKeyBtn = nullptr;
    CNumberEdit* m_pSpeed = nullptr;
    CNumberEdit* m_pCount = nullptr;
};

}  // namespace pexon
