// CNotifyDlg: the on-screen notice that briefly shows what the user changed with the
// mouse's own buttons (DPI level, key mode, polling rate). Made once, modeless and hidden,
// by the main window; ShowNotice shows it at opacity 200 for one second, then it fades out
// in 19 steps of 20 ms and hides. A click on it hides it at once.
#pragma once

#include "platform/Types.h"
#include "ui/framework/VxDialog.h"

#include <QImage>

#include <cstdint>
#include <string>
#include <string_view>

namespace pexon {

// Timers of the notice.
inline constexpr std::uintptr_t kNoticeDisplayTimer = 1204;
inline constexpr std::uintptr_t kNoticeFadeTimer = 1205;
inline constexpr std::uint32_t kNoticeDisplayMs = 1000;
inline constexpr std::uint32_t kNoticeFadeStepMs = 20;
inline constexpr std::uint8_t kNoticeStartOpacity = 200;
// Each notice text holds at most this many characters.
inline constexpr std::size_t kNoticeMaxChars = 259;
// Size of a notice without its image.
inline constexpr int kNoticePlainSize = 180;
// The notice's shape is its image without the pixels of this colour.
inline constexpr ColorRef kNoticeShapeKey = 0x222020;
inline constexpr ColorRef kNoticeTextColour = 0x00C09D00;

class CNotifyDlg : public CVxDialog {
    Q_OBJECT

public:
    enum class Phase { Hidden, Shown, Fading };

    CNotifyDlg();
    ~CNotifyDlg() override;

    // Where the notice appears, in screen pixels; set before Create. With x or y 0 the notice
    // is centred on its owner instead.
    void SetPosition(int nX, int nY) { m_ptPos = {nX, nY}; }

    // Shows the texts; any of them may be empty. A notice shown again while it is up or
    // fading starts over at full display.
    void ShowNotice(std::u16string_view title, std::u16string_view value1 = {},
                    std::u16string_view value2 = {}, std::u16string_view footer = {});

    Phase GetPhase() const { return m_phase; }
    std::uint8_t GetOpacity() const { return m_nOpacity; }
    const std::u16string& GetTitle() const { return m_title; }
    const std::u16string& GetValue1() const { return m_value1; }
    const std::u16string& GetValue2() const { return m_value2; }
    const std::u16string& GetFooter() const { return m_footer; }

protected:
    std::intptr_t WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;
    void OnPaint(QPainter& dc) override;

private:
    void OnInitDialog();
    void OnFadeStep();
    void HideNotice();

    Point m_ptPos;
    std::u16string m_title;
    std::u16string m_value1;
    std::u16string m_value2;
    std::u16string m_footer;
    QImage m_image;
    std::uint8_t m_nOpacity = kNoticeStartOpacity;
    Phase m_phase = Phase::Hidden;
};

}  // namespace pexon
