/*
 * Runs the DPI page. Each level has a tile showing its X/Y values, an on/off check and a colour
 * swatch, and X and Y sliders run over the sensor's step table beside a box that links or
 * separates X and Y. InitForSensor recomputes the sensor view and the layout for the current
 * sensor, and LoadProfile copies the profile's levels into the controls. Slider drags change only
 * the selected tile's display; slider releases, box clicks and colour picks go through Commit,
 * which edits the profile through the host, reloads the page from the profile and may request an
 * apply. The selected level (the one being edited) is kept apart from the current level
 * (m_nDeviceLevel, the mouse's own).
 */
#include "ui/pages/dpi/DpiDlg.h"

#include "app/TextTable.h"
#include "catalogue/GlobalVars.h"
#include "catalogue/Sensors.h"
#include "platform/PlainBox.h"
#include "platform/Text.h"
#include "ui/controls/PngBtn.h"
#include "ui/controls/Skin.h"
#include "ui/controls/TextFormat.h"
#include "ui/framework/MessageParams.h"
#include "ui/main/MessageBoxes.h"
#include "ui/pages/ColorBtnDlg.h"
#include "profiles/edits/DpiEdits.h"
#include "ui/pages/PageHost.h"
#include "ui/pages/dpi/DpiGridDlg.h"

#include <QPainter>
#include <QPen>

#include <optional>
#include <vector>

namespace pexon {
namespace {

// Single-line, vertically centred text cut with an ellipsis; each caller adds its own alignment.
constexpr std::uint32_t kTextLine = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
// Colour of the dashed divider line that OnPaint draws.
constexpr QRgb kDashColour = 0xFF2B2B2B;

// Null when no sensor is set or the catalogue has no DPI table for its id.
const SensorDpiTable* CurrentDpiTable() {
    return gVar.pSensorCfg ? FindDpiTable(gVar.pSensorCfg->sensorId) : nullptr;
}

}  // namespace

// Controls for every level are made here. The checks and the X/Y box get their images only in
// Create, and PlaceLevels shows them only once created.
CDpiDlg::CDpiDlg(CPageHost& host, QWidget* pParent)
    : CSettingsPage(pParent), m_host(host), m_sliderX(this), m_sliderY(this) {
    hide();
    for (int i = 0; i < kDpiLevels; ++i) {
        m_tiles[std::size_t(i)] = std::make_unique<CDpiGridDlg>(i, this);
        m_checks[std::size_t(i)] = std::make_unique<CPngBtn>(this);
        m_swatches[std::size_t(i)] = std::make_unique<CColorBtnDlg>(this);
    }
    m_pXyBox = std::make_unique<CPngBtn>(this);
}

CDpiDlg::~CDpiDlg() = default;

// After this call m_sensor and m_layout describe the current sensor at m_nPageWidth; sizing,
// sliders, placing and painting all read them.
QRect CDpiDlg::Layout() {
    m_sensor = DpiSensorView::Of(gVar.pSensorCfg, CurrentDpiTable());
    m_layout = DpiLayout::Compute(m_sensor, m_nPageWidth);
    return m_layout.page;
}

void CDpiDlg::SetBackground(const QImage& mainBackground, const QRect& rcPage) {
    // Set again after a sensor change makes the page taller or shorter; the controls keep
    // pointing at the same image.
    m_background = CSkin::Instance().PopWindowBackground(mainBackground, rcPage);
    update();
}

// m_bCreated is set before InitForSensor, and the page ends hidden until it is shown from outside.
int CDpiDlg::Create() {
    m_thumb = CSkin::Instance().MouseImage(u"slider.png");
    for (int i = 0; i < kDpiLevels; ++i) {
        CColorBtnDlg& swatch = *m_swatches[std::size_t(i)];
        swatch.SetOpenMode(CColorBtnDlg::kOpenOnPress);
        swatch.SetIndex(i);
        swatch.SetSelected(false);
        swatch.SetFramed(false);
        // The swatch gets its full panel only when gVar.MsFw is 1.
        swatch.SetFullPanel(gVar.MsFw == 1);
        m_checks[std::size_t(i)]->Create(BtnDesc{.stem = u"check",
                                                 .kind = BtnKind::Check,
                                                 .nId = IDC_DPI_CHECK_FIRST + i,
                                                 .pParentBkg = &m_background});
    }
    m_pXyBox->Create(BtnDesc{.stem = u"check", .kind = BtnKind::Check, .nId = IDC_DPI_XY_BOX,
                             .pParentBkg = &m_background});
    m_bCreated = true;
    InitForSensor();
    hide();
    return 1;
}

void CDpiDlg::InitForSensor() {
    // Layout runs first because the resize, the sliders and the levels all read its results.
    Layout();
    resize(m_nPageWidth, m_layout.page.height());
    InitSliders();
    PlaceLevels();
    update();
}

void CDpiDlg::InitSliders() {
    // The step labels are cleared first, so a sensor without sliders draws no old values.
    m_firstStep.clear();
    m_lastStep.clear();
    if (!m_sensor.HasSliders()) {
        // One step or none gives a slider nothing to choose from.
        m_sliderX.hide();
        m_sliderY.hide();
        return;
    }
    const int nSteps = m_sensor.nSteps;
    // The first and last step values label the slider ends on a sensor without separate X and Y.
    m_firstStep = FormatU16("%d", int(m_sensor.pSteps[0]));
    m_lastStep = FormatU16("%d", int(m_sensor.pSteps[nSteps - 1]));
    const std::vector<int> values(m_sensor.pSteps, m_sensor.pSteps + nSteps);
    std::vector<int> scale;
    // Spreads nSteps positions along the slider's height for a thumb of kDpiThumbLength. If fewer
    // are laid than there are steps, a warning box appears, but the bars are still built.
    const int nLaid = CPngSliderBar::average_scale_on_bar(scale, m_layout.sliderX.height(), kDpiThumbLength, nSteps);
    if (nLaid < nSteps) {
        PlainBox(u"Warning", u"CPngSlider::average_scale_on_bar error");
    }
    for (CPngSliderBar* pSlider : {&m_sliderX, &m_sliderY}) {
        const bool bX = pSlider == &m_sliderX;
        const QRect rc = bX ? m_layout.sliderX : m_layout.sliderY;
        // Both bars get the same scale, value table and starting position nFirstDefault; only
        // their rect and id differ.
        pSlider->CreateDpiBar(m_thumb, &m_background, 1, nSteps, bX ? IDC_DPI_SLIDER_X : IDC_DPI_SLIDER_Y,
                              QPoint(0, 0), true, rc, rc);
        pSlider->SetScalePos(scale);
        pSlider->SetValueTable(values);
        pSlider->SetPos(m_sensor.nFirstDefault, false);
    }
    // The Y slider is shown only for sensors with separate X and Y.
    m_sliderY.setVisible(m_sensor.bXyCapable);
}

void CDpiDlg::PlaceLevels() {
    // Levels past the sensor's count hide all three of their controls; checks and swatches also
    // follow the gVar.ms display switches.
    const bool bChecks = gVar.ms.ShowDpiCheck != 0;
    const bool bColours = gVar.ms.ShowDpiColor != 0;
    for (int i = 0; i < kDpiLevels; ++i) {
        const std::size_t k = std::size_t(i);
        const bool bShown = IsShown(i);
        m_tiles[k]->setGeometry(m_layout.tile[k]);
        m_tiles[k]->SetXyLayout(m_sensor.bXyCapable);
        m_tiles[k]->setVisible(bShown);
        m_swatches[k]->setGeometry(m_layout.swatch[k]);
        m_swatches[k]->setVisible(bShown && bColours);
        CPngBtn& box = *m_checks[k];
        box.move(m_layout.check[k].topLeft());
        box.SetBackground(m_background);
        box.setVisible(box.IsCreated() && bShown && bChecks);
    }
    m_pXyBox->move(m_layout.xyBox.topLeft());
    m_pXyBox->SetBackground(m_background);
    // The X/Y box needs an X/Y-capable sensor with at least one level.
    m_pXyBox->setVisible(m_pXyBox->IsCreated() && m_sensor.bXyCapable && m_sensor.nLevels > 0);
}

// ---- levels, selection and the active level ---------------------------------------------------

int CDpiDlg::SelectedLevel() const {
    // Selected means the level being edited; the first selected tile counts, and -1 means none.
    for (int i = 0; i < kDpiLevels; ++i) {
        if (m_tiles[std::size_t(i)]->IsSelected()) return i;
    }
    return -1;
}

int CDpiDlg::CurrentLevel() const {
    // Current means the mouse's active level; -1 when no tile is marked.
    for (int i = 0; i < kDpiLevels; ++i) {
        if (m_tiles[std::size_t(i)]->IsCurrent()) return i;
    }
    return -1;
}

void CDpiDlg::SelectLevel(int nLevel) {
    // Hidden levels are ignored; otherwise only that tile is selected, and both sliders move to
    // its X and Y.
    if (!IsShown(nLevel)) {
        return;
    }
    for (const auto& pTile : m_tiles) {
        pTile->SetSelected(pTile->Index() == nLevel);
    }
    const CDpiGridDlg& tile = *m_tiles[std::size_t(nLevel)];
    m_sliderX.SetPos(tile.X(), false);
    m_sliderY.SetPos(tile.Y(), false);
}

void CDpiDlg::MarkCurrentLevel(int nLevel) {
    // The device level is remembered even while hidden, so LoadProfile can mark it once the level
    // is shown again.
    if (nLevel < 0 || nLevel >= kDpiLevels) {
        return;
    }
    m_nDeviceLevel = nLevel;
    if (!IsShown(nLevel)) {
        return;
    }
    for (const auto& pTile : m_tiles) {
        pTile->SetCurrent(pTile->Index() == nLevel);
    }
    ShowCurrentLine();
}

void CDpiDlg::ShowCurrentLine() {
    const int c = CurrentLevel();
    // The line is the tc_ms15 text followed by the current level's X; e.g. X 1600 appends "1600".
    // It is empty when no level is current.
    m_currentLine = c < 0 ? std::u16string() : Text("tc_ms15") + FormatU16("%d", m_tiles[std::size_t(c)]->X());
    // Only the line's own rect is repainted.
    update(m_layout.currentLine);
}

// ---- the profile --------------------------------------------------------------------------

bool CDpiDlg::HasProfile() const { return m_host.CurrentProfile().profileId != 0; }

void CDpiDlg::LoadProfile() {
    // A profile id of 0 leaves the page as it was; otherwise only the sensor's levels are copied.
    if (!HasProfile()) {
        return;
    }
    const ProfileMouse& ms = m_host.CurrentProfile().ms;
    for (int i = 0; i < m_sensor.nLevels; ++i) {
        const std::size_t k = std::size_t(i);
        const DpiLevel& level = ms.dpi[k];
        m_tiles[k]->SetValues(level.x, level.y);
        m_swatches[k]->SetColor(level.colour);
        // A ticked check means the level is on, that is, its disabled field is 0.
        m_checks[k]->SetTicked(level.disabled == 0);
    }
    m_pXyBox->SetTicked(ms.xySeparate != 0);
    m_bLoaded = true;

    // The level the user is editing stays selected (its sliders take its values again); until
    // the user chose one, or when it went off, the mouse's own level is selected.
    const int nEditing = SelectedLevel();
    for (const auto& pTile : m_tiles) {
        pTile->SetSelected(false);
        pTile->SetCurrent(false);
    }
    if (IsShown(m_nDeviceLevel)) {
        MarkCurrentLevel(m_nDeviceLevel);
    } else {
        ShowCurrentLine();
    }
    // A level that was switched off cannot stay selected; e.g. if level 2 was being edited and its
    // check is now clear, the device level is selected instead.
    if (IsShown(nEditing) && m_checks[std::size_t(nEditing)]->IsTicked()) {
        SelectLevel(nEditing);
    } else if (IsShown(m_nDeviceLevel)) {
        SelectLevel(m_nDeviceLevel);
    }
}

void CDpiDlg::Commit(const ProfileEditFn& edit) {
    // Edits made before the page has loaded a profile are dropped.
    if (!m_bLoaded || !HasProfile()) {
        return;
    }
    const EditResult result = m_host.Edit(edit, this);
    if (!result) {
        ShowMsg(this, result.refusal);
    }
    // The page shows what the profile holds now, whatever became of the change.
    LoadProfile();
    // Only an edit that changed the profile is applied, with the flags that the edit reports.
    if (result && result.bChanged && m_host.ApplyNow()) {
        m_host.RequestApply(DeviceFamily::Mouse, result.applyFlags);
    }
}

// ---- what the controls report ---------------------------------------------------------------

void CDpiDlg::OnTileClicked(int nLevel) {
    // Clicks on hidden levels, on the level already selected, or on a switched-off level do
    // nothing.
    if (!IsShown(nLevel) || nLevel == SelectedLevel() || !m_checks[std::size_t(nLevel)]->IsTicked()) {
        return;
    }
    SelectLevel(nLevel);
}

void CDpiDlg::OnSliderTracking(int nValue, int nSliderId) {
    // While dragging, only the selected tile's displayed value follows the slider; the profile is
    // written on release in OnSliderChanged.
    const int s = SelectedLevel();
    if (s < 0) {
        return;
    }
    CDpiGridDlg& tile = *m_tiles[std::size_t(s)];
    if (nSliderId == IDC_DPI_SLIDER_X) {
        tile.SetX(nValue);
    } else if (nSliderId == IDC_DPI_SLIDER_Y) {
        tile.SetY(nValue);
    }
}

void CDpiDlg::OnSliderChanged(int nValue, int nSliderId) {
    const int s = SelectedLevel();
    if (s < 0 || (nSliderId != IDC_DPI_SLIDER_X && nSliderId != IDC_DPI_SLIDER_Y)) {
        return;
    }
    const CDpiGridDlg& tile = *m_tiles[std::size_t(s)];
    // A sensor without separate X and Y has one slider and no X/Y box: its levels stay linked
    // even when the profile was made apart for another sensor.
    const bool bLinked = !m_sensor.bXyCapable || !m_pXyBox->IsTicked();
    std::optional<std::int32_t> y;
    std::int32_t x = nValue;
    // Separate axes: the moved slider gives its new value and the other axis keeps the tile's;
    // e.g. Y released at 800 on a 1600 × 1600 tile stores x 1600, y 800. Linked axes leave y
    // empty.
    if (!bLinked) {
        x = nSliderId == IDC_DPI_SLIDER_X ? nValue : tile.X();
        y = nSliderId == IDC_DPI_SLIDER_Y ? nValue : tile.Y();
    }
    Commit([s, x, y](Profile& profile) { return SetDpiValue(profile, s, x, y); });
}

void CDpiDlg::OnLevelBoxClicked(int nLevel) {
    const CPngBtn& box = *m_checks[std::size_t(nLevel)];
    // A check that is not shown ignores clicks.
    if (!box.isVisibleTo(this)) {
        return;
    }
    // The last level on stays on: the mouse needs one level to switch to (the edit says so).
    const bool bOn = !box.IsTicked();
    Commit([nLevel, bOn](Profile& profile) { return SetDpiLevelOn(profile, nLevel, bOn); });
}

void CDpiDlg::OnXyBoxClicked() {
    // Linked again: the level being edited takes its X for both.
    const bool bSeparate = !m_pXyBox->IsTicked();
    const int nEditing = SelectedLevel();
    Commit([bSeparate, nEditing](Profile& profile) { return SetXySeparate(profile, bSeparate, nEditing); });
}

void CDpiDlg::OnColourPicked(ColorRef colour, int nLevel) {
    if (!IsShown(nLevel)) {
        return;
    }
    Commit([nLevel, colour](Profile& profile) { return SetDpiColour(profile, nLevel, colour); });
}

std::intptr_t CDpiDlg::WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    switch (msg) {
    // The page paints its whole area itself, so erasing is skipped.
    case WM_ERASEBKGND:
        return 1;
    case WM_SLIDER_TRACKING:
        // Slider messages carry the value in wParam as a signed 32-bit number and the slider id in
        // lParam.
        OnSliderTracking(int(std::int32_t(wParam)), int(lParam));
        return 0;
    case WM_SLIDER_CHANGED:
        OnSliderChanged(int(std::int32_t(wParam)), int(lParam));
        return 0;
    case WM_DPI_TILE_CLICKED:
        OnTileClicked(int(lParam));
        return 0;
    case WM_COLOR_PICKED:
        OnColourPicked(ColorRef(wParam), int(lParam));
        return 0;
    case WM_COMMAND: {
        // Only button clicks are handled here; other notifications fall through to the base page.
        if (HiWord(wParam) != BN_CLICKED) {
            break;
        }
        const int nId = LoWord(wParam);
        if (nId == IDC_DPI_XY_BOX) {
            OnXyBoxClicked();
        } else if (nId >= IDC_DPI_CHECK_FIRST && nId < IDC_DPI_CHECK_FIRST + kDpiLevels) {
            OnLevelBoxClicked(nId - IDC_DPI_CHECK_FIRST);
        }
        return 0;
    }
    default:
        break;
    }
    return CSettingsPage::WindowProc(msg, wParam, lParam);
}

// ---- painting -----------------------------------------------------------------------------

void CDpiDlg::OnPaint(QPainter& dc) {
    // The fill comes first so that any area the background image does not cover still gets the
    // pop-window colour.
    dc.fillRect(rect(), CSkin::Color(gVar.ClrPopWndBkg));
    if (!m_background.isNull()) {
        dc.drawImage(QPoint(0, 0), m_background);
    }
    dc.setPen(CSkin::Color(gVar.ClrPopWndFrame));
    dc.setBrush(Qt::NoBrush);
    dc.drawRect(rect().adjusted(0, 0, -1, -1));

    QPen dash{QColor::fromRgba(kDashColour)};
    dash.setWidthF(1.0);
    // Dashes of 7 and gaps of 5 at a pen width of 1, down the layout's nDashX between nDashTop and
    // nDashBottom.
    dash.setDashPattern({7.0, 5.0});
    dc.setPen(dash);
    dc.drawLine(QPointF(m_layout.nDashX, m_layout.nDashTop), QPointF(m_layout.nDashX, m_layout.nDashBottom));

    dc.setFont(CSkin::Instance().Font());
    dc.setPen(CSkin::Color(gVar.Txt_clr));
    DrawTextFormatted(dc, Text("tc_dpi"), m_layout.title, kTextLine | DT_CENTER);
    if (gVar.ms.ShowDpiCheck != 0) {
        DrawTextFormatted(dc, Text("tc_ms1"), m_layout.checkHeader, kTextLine | DT_RIGHT);
    }
    if (gVar.ms.ShowDpiColor != 0) {
        DrawTextFormatted(dc, Text("tc_ms8"), m_layout.colourHeader, kTextLine | DT_LEFT);
    }
    // X/Y sensors name their two sliders and the box; other sensors label the slider ends with the
    // first and last step.
    if (m_sensor.bXyCapable) {
        if (m_sensor.HasSliders()) {
            DrawTextFormatted(dc, Text("tc_ms10"), m_layout.labelX, kTextLine | DT_CENTER);
            DrawTextFormatted(dc, Text("tc_ms11"), m_layout.labelY, kTextLine | DT_CENTER);
        }
        DrawTextFormatted(dc, Text("tc_ms9"), m_layout.xyLabel, kTextLine | DT_LEFT);
    } else {
        DrawTextFormatted(dc, m_firstStep, m_layout.firstStep, kTextLine | DT_CENTER);
        DrawTextFormatted(dc, m_lastStep, m_layout.lastStep, kTextLine | DT_CENTER);
    }
    // The current-level line is drawn last, and it is empty when no level is current.
    DrawTextFormatted(dc, m_currentLine, m_layout.currentLine, kTextLine | DT_LEFT);
}

}  // namespace pexon
