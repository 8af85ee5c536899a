// CDpiDlg: the mouse's DPI page. A column of up to ten level tiles (CDpiGridDlg), each with an
// enable check box on its left and a colour swatch on its right, and a vertical DPI slider
// whose positions are the DPI steps of the current sensor; sensors that set X and Y apart get
// a second slider and the X/Y box. One tile at a time is selected for editing; the level the
// mouse reports as active shows its value in red. Every committed change goes into the current
// profile at once and, with ApplyNow, to the mouse.
//
// The main window makes it in this order: construct, SetPageWidth (the width of the mouse
// tab image), Layout (the page rectangle for the current sensor), SetBackground (its part of
// the main background, tinted), Create (hidden), then places and shows it under its tab. After
// the mouse's sensor changes it calls InitForSensor and LoadProfile; when the mouse reports a
// level, MarkCurrentLevel.
#pragma once

#include "profiles/ProfileSession.h"
#include "ui/controls/PngSlider.h"
#include "ui/pages/SettingsPage.h"
#include "ui/pages/dpi/DpiLayout.h"

#include <QImage>

#include <array>
#include <memory>
#include <string>

namespace pexon {

class CColorBtnDlg;
class CDpiGridDlg;
class CPageHost;
class CPngBtn;

inline constexpr int IDC_DPI_SLIDER_X = 131;  // the X slider, or the one slider while linked
inline constexpr int IDC_DPI_SLIDER_Y = 132;
inline constexpr int IDC_DPI_CHECK_FIRST = 1100;  // level i's check box: 1100 + i
inline constexpr int IDC_DPI_XY_BOX = 1110;
inline constexpr int kDpiThumbLength = 30;

class CDpiDlg final : public CSettingsPage {
    Q_OBJECT

public:
    explicit CDpiDlg(CPageHost& host, QWidget* pParent = nullptr);
    ~CDpiDlg() override;

    // ---- what the main window calls ----
    void SetPageWidth(int nWidth) { m_nPageWidth = nWidth; }
    // Lays the page out for the current sensor; returns the page rectangle (origin 0, 0).
    QRect Layout();
    // The page's background: rcPage of the main window's background, tinted with the pop-window
    // colour. Made once; later calls change nothing.
    void SetBackground(const QImage& mainBackground, const QRect& rcPage);
    // Makes the controls and lays them out for the current sensor; the page stays hidden.
    int Create();
    // The current sensor changed (and once from Create): layout, slider steps and which tiles
    // show follow the new sensor. LoadProfile afterwards shows the profile's levels for it.
    void InitForSensor();
    // The level the mouse reports as active (0-based): its value shows in red and the
    // current-level line names it. A level the sensor does not show is remembered but marks
    // nothing; values outside 0..9 are ignored.
    void MarkCurrentLevel(int nLevel);
    // Selects a shown level's tile for editing (the sliders move to its values).
    void SelectLevel(int nLevel);

    // CSettingsPage
    void LoadProfile() override;

    // ---- what the page shows (tests, the main window) ----
    const DpiLayout& Geometry() const { return m_layout; }
    const DpiSensorView& Sensor() const { return m_sensor; }
    int SelectedLevel() const;  // -1 when none is selected
    int CurrentLevel() const;   // the marked level, -1 when none is
    CDpiGridDlg& Tile(int i) { return *m_tiles[std::size_t(i)]; }
    CPngBtn& LevelBox(int i) { return *m_checks[std::size_t(i)]; }
    CColorBtnDlg& Swatch(int i) { return *m_swatches[std::size_t(i)]; }
    CPngBtn& XyBox() { return *m_pXyBox; }
    CPngSliderBar& SliderX() { return m_sliderX; }
    CPngSliderBar& SliderY() { return m_sliderY; }
    const std::u16string& FirstStepLabel() const { return m_firstStep; }
    const std::u16string& LastStepLabel() const { return m_lastStep; }
    const std::u16string& CurrentLine() const { return m_currentLine; }

protected:
    std::intptr_t WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;
    void OnPaint(QPainter& dc) override;

private:
    void InitSliders();
    void PlaceLevels();
    void OnTileClicked(int nLevel);
    void OnSliderTracking(int nValue, int nSliderId);
    void OnSliderChanged(int nValue, int nSliderId);
    void OnLevelBoxClicked(int nLevel);
    void OnXyBoxClicked();
    void OnColourPicked(ColorRef colour, int nLevel);
    // Runs one DPI edit on the current profile; a refusal is shown. Either way the page then
    // shows what the profile holds, and with ApplyNow a stored change goes to the mouse.
    void Commit(const ProfileEditFn& edit);
    void ShowCurrentLine();
    bool HasProfile() const;
    bool IsShown(int nLevel) const { return nLevel >= 0 && nLevel < m_sensor.nLevels; }

    CPageHost& m_host;
    int m_nPageWidth = kDpiPageWidth;
    DpiSensorView m_sensor;
    DpiLayout m_layout;
    QImage m_background;
    QImage m_thumb;
    bool m_bCreated = false;
    bool m_bLoaded = false;   // the tiles hold a profile's levels
    int m_nDeviceLevel = -1;  // what the mouse last reported, -1 before it did
    std::array<std::unique_ptr<CDpiGridDlg>, kDpiLevels> m_tiles;
    std::array<std::unique_ptr<CPngBtn>, kDpiLevels> m_checks;
    std::array<std::unique_ptr<CColorBtnDlg>, kDpiLevels> m_swatches;
    std::unique_ptr<CPngBtn> m_pXyBox;
    CPngSliderBar m_sliderX;
    CPngSliderBar m_sliderY;
    std::u16string m_firstStep;
    std::u16string m_lastStep;
    std::u16string m_currentLine;
};

}  // namespace pexon
