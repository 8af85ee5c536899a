// CMsgDlg: the skinned message window, in five modes: a message with OK, text input, number
// input, key capture and a yes/no question. Built on the stack, run once with DoModal over
// its parent, and read after it closes: DoModal returns IDOK (1) when the user confirmed and
// IDCANCEL (2) otherwise.
#pragma once

#include "ui/framework/VxDialog.h"
#include "ui/main/KeyCapture.h"

#include <QFont>
#include <QImage>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

class QLineEdit;

namespace pexon {

class CPngBtn;

enum MsgMode : int {
    kMsgModeNone = -1,  // until the caller chooses
    kMsgModeMessage = 1,
    kMsgModeText = 2,
    kMsgModeNumber = 3,
    kMsgModeKey = 4,
    kMsgModeConfirm = 5,
};

// Control ids of the window's parts.
inline constexpr int kMsgFirstButtonId = 1;
inline constexpr int kMsgSecondButtonId = 2;
inline constexpr int kMsgExitButtonId = 3;
inline constexpr int kMsgEditId = 513;

// The text of a text input is cut to this many characters, the room the callers keep for it.
inline constexpr int kMsgInputMaxChars = 259;

class CMsgDlg : public CVxDialog {
    Q_OBJECT

public:
    CMsgDlg();
    ~CMsgDlg() override;

    // Set before DoModal.
    void SetMode(int nMode) { m_nMode = nMode; }
    int GetMode() const { return m_nMode; }
    void SetCaption(std::u16string_view caption) { m_caption = caption; }
    void SetMessage(std::u16string_view text) { m_message = text; }
    // Text mode: how many characters the box takes (what the answer is stored in holds no more).
    void SetInputLimit(int nChars) { m_nInputLimit = std::clamp(nChars, 1, kMsgInputMaxChars); }
    const std::u16string& GetMessage() const { return m_message; }
    // Key capture only: every new press starts a new combination.
    void SetSingleKey(bool bSingleKey) { m_capture.SetSingleKey(bSingleKey); }

    // Results, read after DoModal returned IDOK.
    const std::u16string& GetInputText() const { return m_input; }
    // The typed number (0 when the edit box held none, or the window was cancelled).
    std::int32_t GetNumber() const { return m_nNumber; }
    // Byte 0 modifier bits, byte 1 first key, byte 2 second key.
    std::uint32_t GetCombination() const { return m_capture.Combination(); }

    // The window's parts while it is open; null in modes without them or before it opens.
    QLineEdit* GetEditBox() const { return m_pEdit; }
    CPngBtn* GetButton(int nId) const;

protected:
    std::intptr_t WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;
    bool PreTranslateMessage(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;
    void OnPaint(QPainter& dc) override;

private:
    bool OnInitDialog();
    void PlaceWindow();
    void CreateButtons();
    void CreateEditBox();
    void OnCommand(int nId);
    void OnFirstButton();
    void OnCancel();
    void OnCapturedKey(std::uint32_t nKey, bool bRelease);
    bool IsOneButton() const { return m_nMode == kMsgModeMessage; }
    bool HasEditBox() const;

    int m_nMode = kMsgModeNone;
    std::u16string m_caption;
    std::u16string m_message;
    std::u16string m_input;
    int m_nInputLimit = kMsgInputMaxChars;
    std::int32_t m_nNumber = 0;
    CKeyCapture m_capture;

    QFont m_font;
    QImage m_background;
    QImage m_icon;
    CPngBtn* m_pExit = nullptr;  // children, owned by the window
    CPngBtn* m_pFirst = nullptr;
    CPngBtn* m_pSecond = nullptr;
    QLineEdit* m_pEdit = nullptr;
};

}  // namespace pexon
