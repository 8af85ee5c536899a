// The DPI page on the offscreen platform with the recording page host: layout per sensor,
// selecting levels, the sliders' commits into the profile, the level and X/Y boxes, the
// active level in red, and what a damaged sensor description leaves on screen.
#include "tests/ui/framework/RecordingWnd.h"
#include "tests/ui/main/UserSteps.h"
#include "tests/ui/pages/TestPageHost.h"
#include "tests/ui/pages/dpi/DpiPageFixture.h"

#include "app/TextTable.h"
#include "ui/framework/MessageParams.h"

#include <cstring>

namespace pexon::test {
namespace {

// The page under test writes into testHost.profile, and the host collects each apply it is asked
// for in requests, so tests read stored values through Ms() and applies through requests or
// Accepted().
class DpiPageTest : public DpiPageFixture {
protected:
    CPageHost& Host() override { return testHost; }
    ProfileMouse& Ms() { return testHost.profile.ms; }

    CTestPageHost testHost;
};

// What a single commit should ask of the host: exactly one general apply for the mouse family,
// compared whole against testHost.Accepted().
const std::vector<std::pair<DeviceFamily, uint32_t>> kOneGeneralApply{{DeviceFamily::Mouse, APPLY_GENERAL}};

// ---- layout -------------------------------------------------------------------------------

struct SensorCase {
    // Per sensor: bXy says whether the Y slider and the X/Y box show, nSteps is the number of
    // slider positions, firstStep and lastStep are the end labels, and nSliderLeft is the X
    // slider's left edge.
    uint32_t sensorId;
    bool bXy;
    int nSteps;
    int firstStep, lastStep;
    int nSliderLeft;
};

// Both sensors share the vertical layout and differ only in the step table and where the X slider
// sits, because the Y slider and X/Y box appear only with bXy.
TEST_F(DpiPageTest, LaysOutTheLevelsAndSlidersOfTheSensor) {
    const SensorCase cases[] = {
        // 500 .. 24000 in 21 steps; X and Y apart
        {0x3360, true, 21, 500, 24000, 162},
        // 200 .. 5000 by 100 (49 steps), 5500 .. 10000 by 500 (10)
        {0x3325, false, 59, 200, 10000, 182},
    };
    // Each case opens a fresh page with the mouse on level 1 (deviceLevel 0), so level 1 is the
    // one the slider clicks edit; page.reset() at the end lets the next Open build a new page.
    for (const SensorCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.sensorId);
        CDpiDlg& dpi = Open(c.sensorId);
        // DM 6 and DPIH 6: tiles 48 pixels apart; the last ends at 327, the X/Y box at 346,
        // the current-level line at 372.
        EXPECT_EQ(dpi.size(), QSize(245, 377));
        // Worked layout: tile 3 at y 189 with tiles 48 apart puts tile 0 at 189 - 3 * 48 = 45 and
        // tile 5 at 285, ending at 327; the slider spans 45 to 45 + 282 = 327, matching the tiles.
        EXPECT_EQ(dpi.Tile(3).geometry(), QRect(40, 189, 42, 42));
        EXPECT_EQ(dpi.LevelBox(3).geometry(), QRect(23, 204, 12, 12));
        EXPECT_EQ(dpi.Swatch(3).geometry(), QRect(87, 200, 18, 18));
        EXPECT_EQ(dpi.SliderX().geometry(), QRect(c.nSliderLeft, 45, 30, 282));
        EXPECT_EQ(dpi.SliderY().isVisible(), c.bXy);
        EXPECT_EQ(dpi.XyBox().isVisible(), c.bXy);
        if (c.bXy) {
            EXPECT_EQ(dpi.SliderY().geometry(), QRect(c.nSliderLeft + 40, 45, 30, 282));
            EXPECT_EQ(dpi.XyBox().pos(), QPoint(23, 335));
        }
        for (int i = 0; i < kDpiLevels; ++i) {
            EXPECT_EQ(dpi.Tile(i).isVisible(), i < 6) << i;
            EXPECT_EQ(dpi.LevelBox(i).isVisible(), i < 6) << i;
            EXPECT_EQ(dpi.Swatch(i).isVisible(), i < 6) << i;
            EXPECT_EQ(dpi.Tile(i).IsXyLayout(), c.bXy) << i;
        }
        EXPECT_EQ(dpi.FirstStepLabel(), FormatU16("%d", c.firstStep));
        EXPECT_EQ(dpi.LastStepLabel(), FormatU16("%d", c.lastStep));

        // One slider position per step: the top is the first step, the bottom the last.
        CPngSliderBar& slider = dpi.SliderX();
        // There is one scale position per step, so a sensor with 59 steps gives 59 positions.
        EXPECT_EQ(int(slider.Thumb().ScalePos().size()), c.nSteps);
        // The click on the last step's pixel moves level 1 to the last step, and the click at
        // pixel 0 then snaps it back to the first; the profile check proves the commit was stored
        // and not only shown.
        ClickSliderAt(slider, c.lastStep);
        EXPECT_EQ(dpi.Tile(0).X(), c.lastStep);
        QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(15, 0));
        Settle();
        EXPECT_EQ(dpi.Tile(0).X(), c.firstStep);
        EXPECT_EQ(Ms().dpi[0].x, c.firstStep);
        // The failure message reads boxes.front() only when the expectation fails, so an empty
        // list is never indexed.
        EXPECT_TRUE(boxes.empty()) << boxes.front();
        page.reset();
    }
}

// The order matters: make the new sensor current, load its defaults into the profile, let
// InitForSensor lay the page out again, then LoadProfile refills tiles and sliders from the
// reloaded levels.
TEST_F(DpiPageTest, ASensorChangeLaysThePageOutAgain) {
    CDpiDlg& dpi = Open(0x3360, 1);
    ASSERT_TRUE(dpi.SliderY().isVisible());
    Section(0x3325).levelCount = 4;
    set_cur_sensor(0x3325);
    CDev8832::LoadDpiLevels(testHost.profile.ms, 0x3325);
    dpi.InitForSensor();
    dpi.LoadProfile();

    EXPECT_EQ(dpi.Sensor().sensorId, 0x3325u);
    EXPECT_EQ(dpi.Sensor().nSteps, 59);
    EXPECT_FALSE(dpi.SliderY().isVisible());
    EXPECT_FALSE(dpi.XyBox().isVisible());
    // Four levels: tile 3 ends at 189 + 42 = 231, so the slider is 231 - 45 = 186 high, and the
    // page adds the same 50 pixels below as in the six-level case (231 + 50 = 281).
    EXPECT_EQ(dpi.SliderX().geometry(), QRect(182, 45, 30, 186));
    EXPECT_EQ(dpi.height(), 281);
    for (int i = 0; i < kDpiLevels; ++i) {
        EXPECT_EQ(dpi.Tile(i).isVisible(), i < 4) << i;
        EXPECT_FALSE(dpi.Tile(i).IsXyLayout()) << i;
    }
    // The new sensor's steps: its default level 2 (800) is chosen and the slider offers 200..10000.
    EXPECT_EQ(dpi.SelectedLevel(), 1);
    EXPECT_EQ(dpi.SliderX().GetValue(), 800);
    ClickSliderAt(dpi.SliderX(), 9500);
    // 0x3325 has no Y slider, so the X commit writes 9500 into both axes of the selected level 2.
    EXPECT_EQ(testHost.profile.ms.dpi[1].x, 9500);
    EXPECT_EQ(testHost.profile.ms.dpi[1].y, 9500);
}

// With both catalogue flags at zero, the boxes and swatches hide while all six tiles stay; the
// screenshot confirms that the two column titles are not drawn while the page title still is.
TEST_F(DpiPageTest, TheCatalogueCanHideTheBoxesAndTheSwatches) {
    gVar.ms.ShowDpiCheck = 0;
    gVar.ms.ShowDpiColor = 0;
    CDpiDlg& dpi = Open(0x3360);
    const QImage picture = ShotOf(dpi);
    for (int i = 0; i < kDpiLevels; ++i) {
        EXPECT_FALSE(dpi.LevelBox(i).isVisible()) << i;
        EXPECT_FALSE(dpi.Swatch(i).isVisible()) << i;
        EXPECT_EQ(dpi.Tile(i).isVisible(), i < 6) << i;
    }
    EXPECT_EQ(LightPixels(picture, dpi.Geometry().checkHeader), 0) << "no column title without boxes";
    EXPECT_EQ(LightPixels(picture, dpi.Geometry().colourHeader), 0) << "no column title without swatches";
    EXPECT_GT(LightPixels(picture, dpi.Geometry().title), 10);
}

TEST_F(DpiPageTest, OnlyTheSensorsLevelsShowAndOnlyTheyAreStored) {
    // The levels beyond the sensor's three are filled with a pattern the defaults never produce.
    // The memcmp below then proves the page never wrote to them, byte for byte.
    Section(0x3360).levelCount = 3;
    const DpiLevel untouched{1234, 4321, 0xABCDEF, 7};
    CDpiDlg& dpi = Open(0x3360, 0, [&](ProfileMouse& ms) {
        for (int i = 3; i < kDpiLevels; ++i) ms.dpi[i] = untouched;
    });
    for (int i = 0; i < kDpiLevels; ++i) {
        EXPECT_EQ(dpi.Tile(i).isVisible(), i < 3) << i;
        EXPECT_EQ(dpi.LevelBox(i).isVisible(), i < 3) << i;
        EXPECT_EQ(dpi.Swatch(i).isVisible(), i < 3) << i;
    }
    // Tile 2 ends at 183: the page follows the last shown level.
    EXPECT_EQ(dpi.height(), 233);
    // Three levels: tile 2 ends at 45 + 2 * 48 + 42 = 183, so the slider is 183 - 45 = 138 high
    // and the page is 183 + 50 = 233 high.
    EXPECT_EQ(dpi.SliderX().height(), 138);

    // Unticking level 2's box disables it. Level 1 stays selected, so the slider click that
    // follows lands in level 1.
    ClickBox(dpi.LevelBox(1));
    ClickSliderAt(dpi.SliderX(), 4000);
    EXPECT_EQ(Ms().dpi[1].disabled, 1);
    EXPECT_EQ(Ms().dpi[0].x, 4000);
    for (int i = 3; i < kDpiLevels; ++i) {
        EXPECT_EQ(std::memcmp(&Ms().dpi[i], &untouched, sizeof untouched), 0) << "level " << i + 1;
    }
    // Tiles of levels the sensor does not have cannot be selected.
    dpi.PostMessage(WM_DPI_TILE_CLICKED, 1, 5);
    dpi.PostMessage(WM_DPI_TILE_CLICKED, 1, -1);
    dpi.PostMessage(WM_DPI_TILE_CLICKED, 1, 4000);
    Settle();
    EXPECT_EQ(dpi.SelectedLevel(), 0);
}

// ---- the sliders ----------------------------------------------------------------------------

struct CommitCase {
    // bSeparate is the profile's xySeparate, and nSliderId is the slider clicked; x and y are the
    // expected values of level 1.
    bool bSeparate;
    int nSliderId;
    int x, y;         // level 1 afterwards (it starts at 800, 800)
    int otherSlider;  // where the slider not clicked stands afterwards
};

// When linked, either slider sets both axes and moves the other slider too. When apart, only the
// clicked axis changes and the other slider stays at level 1's 800.
TEST_F(DpiPageTest, ASliderCommitStoresOneOrBothValuesAndApplies) {
    const CommitCase cases[] = {
        {false, IDC_DPI_SLIDER_X, 3200, 3200, 3200},
        {false, IDC_DPI_SLIDER_Y, 3200, 3200, 3200},
        {true, IDC_DPI_SLIDER_X, 3200, 800, 800},
        {true, IDC_DPI_SLIDER_Y, 800, 3200, 800},
    };
    for (const CommitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "separate " << c.bSeparate << ", slider " << c.nSliderId);
        // testHost outlives the loop, so each case empties its request list first.
        testHost.requests.clear();
        CDpiDlg& dpi = Open(0x3360, 0, [&](ProfileMouse& ms) { ms.xySeparate = c.bSeparate; });
        ASSERT_EQ(dpi.SelectedLevel(), 0);
        EXPECT_EQ(dpi.XyBox().IsTicked(), c.bSeparate);
        CPngSliderBar& clicked = c.nSliderId == IDC_DPI_SLIDER_X ? dpi.SliderX() : dpi.SliderY();
        CPngSliderBar& other = c.nSliderId == IDC_DPI_SLIDER_X ? dpi.SliderY() : dpi.SliderX();
        ClickSliderAt(clicked, 3200);

        EXPECT_EQ(dpi.Tile(0).X(), c.x);
        EXPECT_EQ(dpi.Tile(0).Y(), c.y);
        EXPECT_EQ(other.GetValue(), c.otherSlider);
        EXPECT_EQ(Ms().dpi[0].x, c.x);
        EXPECT_EQ(Ms().dpi[0].y, c.y);
        // Level 2's default X is 1600; only the selected level may change.
        EXPECT_EQ(Ms().dpi[1].x, 1600) << "other levels keep their values";
        ASSERT_EQ(testHost.Accepted(), kOneGeneralApply);
        // The request carries the profile as it was at apply time, so the stored value must
        // already be there when the apply is asked for.
        EXPECT_EQ(testHost.requests[0].profile.ms.dpi[0].x, c.x) << "the apply sees the stored change";
        page.reset();
    }
}

TEST_F(DpiPageTest, ASensorWithOneSliderSetsXAndYTogetherWhateverTheProfileSays) {
    // A profile made apart for the 0x3360, now on a 0x3325.
    CDpiDlg& dpi = Open(0x3325, 0, [](ProfileMouse& ms) { ms.xySeparate = 1; });
    ClickSliderAt(dpi.SliderX(), 6500);
    EXPECT_EQ(Ms().dpi[0].x, 6500);
    EXPECT_EQ(Ms().dpi[0].y, 6500);
    EXPECT_EQ(Ms().xySeparate, 1u) << "the profile keeps its own setting";
}

TEST_F(DpiPageTest, TrackingShowsTheValueWithoutStoringIt) {
    CDpiDlg& dpi = Open(0x3360);
    // SendMessage delivers synchronously, so no Settle is needed. Tracking updates the tile's text
    // only: the profile keeps the default 800 and no apply is asked for.
    dpi.SendMessage(WM_SLIDER_TRACKING, 5000, IDC_DPI_SLIDER_X);
    EXPECT_EQ(dpi.Tile(0).X(), 5000);
    EXPECT_EQ(Ms().dpi[0].x, 800);
    EXPECT_TRUE(testHost.requests.empty());
}

TEST_F(DpiPageTest, WithApplyNowOffOnlyTheProfileChanges) {
    // With applyNow off, slider and box changes still reach the profile, but none of them produces
    // an apply request.
    testHost.applyNow = false;
    CDpiDlg& dpi = Open(0x3360);
    ClickSliderAt(dpi.SliderX(), 2000);
    ClickBox(dpi.LevelBox(4));
    EXPECT_EQ(Ms().dpi[0].x, 2000);
    EXPECT_EQ(Ms().dpi[4].disabled, 1);
    EXPECT_TRUE(testHost.requests.empty());
}

// A lone tile with a recording parent: lParam is the index given to the constructor, and wParam is
// 1 when an unselected tile is pressed and 0 when the tile was already selected.
TEST_F(DpiPageTest, ATilePressTellsItsParentWhichLevelAndWhetherItWasChosen) {
    CRecordingWnd parent;
    parent.resize(100, 100);
    CDpiGridDlg tile(4, &parent);
    tile.move(10, 10);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    QTest::mouseClick(&tile, Qt::LeftButton, {}, QPoint(21, 21));
    tile.SetSelected(true);
    QTest::mouseClick(&tile, Qt::LeftButton, {}, QPoint(21, 21));
    // The tile posts its messages, so they reach the parent only after events are processed.
    Settle();
    const auto clicks = parent.Messages(WM_DPI_TILE_CLICKED);
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0].wParam, 1u);
    EXPECT_EQ(clicks[0].lParam, 4);
    EXPECT_EQ(clicks[1].wParam, 0u);
    EXPECT_EQ(clicks[1].lParam, 4);
}

// ---- selecting a level --------------------------------------------------------------------

TEST_F(DpiPageTest, WithNothingSelectedTheFirstTileCanBeChosenAndSlidersChangeNothing) {
    // With deviceLevel -1 no level is marked or selected, so the current-level line is empty and a
    // slider commit has no level to write into.
    CDpiDlg& dpi = Open(0x3360, -1);
    EXPECT_EQ(dpi.SelectedLevel(), -1);
    EXPECT_EQ(dpi.CurrentLevel(), -1);
    EXPECT_TRUE(dpi.CurrentLine().empty());

    ClickSliderAt(dpi.SliderX(), 4000);
    for (int i = 0; i < 6; ++i) EXPECT_NE(dpi.Tile(i).X(), 4000) << i;
    EXPECT_EQ(Ms().dpi[0].x, 800);
    EXPECT_TRUE(testHost.requests.empty());

    ClickTile(0);
    EXPECT_EQ(dpi.SelectedLevel(), 0);
    EXPECT_TRUE(dpi.Tile(0).IsSelected());
    // Choosing a tile moves the slider to that level's value, here the default 800.
    EXPECT_EQ(dpi.SliderX().GetValue(), 800) << "the slider shows the chosen level";
}

TEST_F(DpiPageTest, ADisabledLevelCannotBeChosenAndTheChosenOneStays) {
    CDpiDlg& dpi = Open(0x3360, 0, [](ProfileMouse& ms) { ms.dpi[3].disabled = 1; });
    EXPECT_FALSE(dpi.LevelBox(3).IsTicked());
    // A disabled level's tile is refused. Pressing the already chosen tile 0 keeps it chosen
    // rather than deselecting it.
    ClickTile(3);
    EXPECT_EQ(dpi.SelectedLevel(), 0);
    ClickTile(0);
    EXPECT_EQ(dpi.SelectedLevel(), 0);
    ClickTile(2);
    EXPECT_EQ(dpi.SelectedLevel(), 2);
    EXPECT_FALSE(dpi.Tile(0).IsSelected());
    EXPECT_EQ(dpi.SliderX().GetValue(), 3200);
    EXPECT_EQ(dpi.SliderY().GetValue(), 3200);
    EXPECT_TRUE(testHost.requests.empty()) << "choosing a level changes nothing";
}

// ---- the boxes ----------------------------------------------------------------------------

TEST_F(DpiPageTest, LinkingXAndYCopiesXOnlyIntoTheChosenLevel) {
    // The profile starts apart with Y values that differ from X, so any copy from X into Y would
    // show.
    const auto apart = [](ProfileMouse& ms) {
        ms.xySeparate = 1;
        ms.dpi[0].y = 3200;
        ms.dpi[1].y = 5000;
    };
    // Nothing chosen: the box changes, no level's Y does.
    {
        // The page opens with nothing selected, so ticking the box can only change xySeparate.
        // That change is still applied once.
        CDpiDlg& dpi = Open(0x3360, -1, apart);
        ClickBox(dpi.XyBox());
        EXPECT_FALSE(dpi.XyBox().IsTicked());
        EXPECT_EQ(Ms().xySeparate, 0u);
        EXPECT_EQ(Ms().dpi[0].y, 3200);
        EXPECT_EQ(Ms().dpi[1].y, 5000);
        EXPECT_EQ(testHost.Accepted(), kOneGeneralApply);
        page.reset();
    }
    // Level 2 chosen: its Y becomes its X; level 1 keeps its own.
    testHost.requests.clear();
    CDpiDlg& dpi = Open(0x3360, -1, apart);
    // Level 2 (X 1600, Y 5000) is chosen. Linking copies its X into its Y, moves the Y slider to
    // match, and leaves level 1's Y of 3200 alone.
    ClickTile(1);
    ClickBox(dpi.XyBox());
    EXPECT_EQ(dpi.Tile(1).Y(), 1600);
    EXPECT_EQ(dpi.SliderY().GetValue(), 1600);
    EXPECT_EQ(Ms().dpi[1].y, 1600);
    EXPECT_EQ(Ms().dpi[0].y, 3200);
    EXPECT_EQ(Ms().xySeparate, 0u);
    // Apart again: nothing is copied.
    ClickBox(dpi.XyBox());
    EXPECT_EQ(Ms().xySeparate, 1u);
    EXPECT_EQ(testHost.Accepted().size(), 2u);
}

TEST_F(DpiPageTest, LevelBoxesEnableLevelsButNeverTheLastOne) {
    // Levels 3 to 6 start disabled. After level 2 is unticked, level 1 is the last enabled level.
    CDpiDlg& dpi = Open(0x3360, 0, [](ProfileMouse& ms) {
        for (int i = 2; i < 6; ++i) ms.dpi[i].disabled = 1;
    });
    ClickBox(dpi.LevelBox(1));
    EXPECT_FALSE(dpi.LevelBox(1).IsTicked());
    EXPECT_EQ(Ms().dpi[1].disabled, 1);
    EXPECT_EQ(testHost.Accepted(), kOneGeneralApply);

    // Level 1 is now the only one enabled.
    std::u16string shown;
    bool bOneButton = false;
    // WithUserSteps runs the box click and answers the message window it brings up by pressing its
    // only button. The box stays ticked, and the request count stays at 1.
    WithUserSteps<int>(
        [&] {
            ClickBox(dpi.LevelBox(0));
            return 0;
        },
        [&](CMsgDlg& msg) {
            shown = msg.GetMessage();
            bOneButton = msg.GetMode() == kMsgModeMessage;
            Click(msg.GetButton(kMsgFirstButtonId));
        });
    EXPECT_EQ(shown, Text("tc_ms13"));
    EXPECT_TRUE(bOneButton);
    EXPECT_TRUE(dpi.LevelBox(0).IsTicked());
    EXPECT_EQ(Ms().dpi[0].disabled, 0);
    EXPECT_EQ(testHost.requests.size(), 1u) << "a refused change is not applied";

    // Enabling a level is never refused.
    ClickBox(dpi.LevelBox(3));
    EXPECT_TRUE(dpi.LevelBox(3).IsTicked());
    EXPECT_EQ(Ms().dpi[3].disabled, 0);
}

// ---- the mouse's active level -------------------------------------------------------------

TEST_F(DpiPageTest, TheActiveLevelShowsInRedAndFollowsTheMouse) {
    // Opened on level 0, the mouse's level and the edited level are the same, and the line shows
    // tc_ms15 followed by level 1's 800.
    CDpiDlg& dpi = Open(0x3360, 0);
    EXPECT_EQ(dpi.CurrentLevel(), 0);
    EXPECT_EQ(dpi.SelectedLevel(), 0);
    EXPECT_EQ(dpi.CurrentLine(), Text("tc_ms15") + u"800");

    // Marking only moves the active level: the text turns red in tile 2 and not in tile 0, and
    // selection stays on tile 0.
    dpi.MarkCurrentLevel(2);
    EXPECT_EQ(dpi.CurrentLevel(), 2);
    EXPECT_EQ(dpi.SelectedLevel(), 0) << "the level being edited stays";
    EXPECT_EQ(dpi.CurrentLine(), Text("tc_ms15") + u"3200");
    const QImage picture = ShotOf(dpi);
    const auto red = [](QRgb p) { return qRed(p) > 180 && qGreen(p) < 80 && qBlue(p) < 80; };
    // The rectangle covers the X value text inside a tile, which is where the red drawing is
    // expected.
    const QRect xValue2 = QRect(dpi.Tile(2).pos() + QPoint(5, 13), QSize(33, 13));
    const QRect xValue0 = QRect(dpi.Tile(0).pos() + QPoint(5, 13), QSize(33, 13));
    EXPECT_GT(CountPixels(picture, xValue2, red), 5);
    EXPECT_EQ(CountPixels(picture, xValue0, red), 0);

    // Changing the active level's DPI shows in its line.
    ClickTile(2);
    ClickSliderAt(dpi.SliderX(), 4000);
    EXPECT_EQ(dpi.CurrentLine(), Text("tc_ms15") + u"4000");

    // Levels the page cannot show mark nothing.
    for (int level : {-1, 10, 255}) {
        dpi.MarkCurrentLevel(level);
        EXPECT_EQ(dpi.CurrentLevel(), 2) << level;
    }
    dpi.MarkCurrentLevel(7);
    EXPECT_EQ(dpi.CurrentLevel(), 2);
    // ...and after a reload, with the mouse on a level the sensor lacks, none is marked; the
    // level being edited stays chosen.
    dpi.LoadProfile();
    // The reload clears the mark but keeps the selection. Marking a level the sensor has then
    // works again.
    EXPECT_EQ(dpi.CurrentLevel(), -1);
    EXPECT_EQ(dpi.SelectedLevel(), 2);
    EXPECT_TRUE(dpi.CurrentLine().empty());
    dpi.MarkCurrentLevel(4);
    EXPECT_EQ(dpi.CurrentLevel(), 4);
}

// ---- profiles and damaged sensor descriptions ---------------------------------------------

TEST_F(DpiPageTest, NothingIsStoredWithoutAProfileOrBeforeOneWasShown) {
    CDpiDlg& dpi = Open(0x3360);
    const Profile before = testHost.profile;
    // profileId 0 counts as no profile: the slider click must leave every byte of the profile as
    // it was. The id is put back before comparing.
    testHost.profile.profileId = 0;
    ClickSliderAt(dpi.SliderX(), 4000);
    testHost.profile.profileId = before.profileId;
    EXPECT_EQ(std::memcmp(&testHost.profile, &before, sizeof before), 0);
    EXPECT_TRUE(testHost.requests.empty());

    // A page the profile never reached changes nothing when its controls report.
    CDpiDlg fresh(testHost);
    fresh.Layout();
    fresh.Create();
    const Profile untouched = testHost.profile;
    fresh.SendMessage(WM_COMMAND, MakeWParam(IDC_DPI_XY_BOX, BN_CLICKED), 0);
    fresh.SendMessage(WM_COLOR_PICKED, 0x00FF00, 0);
    EXPECT_EQ(std::memcmp(&testHost.profile, &untouched, sizeof untouched), 0);
}

// levelCount goes into the catalogue section and nDpi into the step table. shownLevels and nSteps
// are what the page is expected to keep after clamping.
struct DamagedCase {
    const char* what;
    int levelCount;
    int nDpi;
    int shownLevels;
    int nSteps;
};

TEST_F(DpiPageTest, ADamagedSensorDescriptionIsClampedIntoWhatThePageCanShow) {
    SensorDpiTable& table = *FindDpiTable(0x3325);
    // Every case starts from the saved table, and the table is put back after the loop, because it
    // belongs to the shared catalogue.
    const SensorDpiTable saved = table;
    const DamagedCase cases[] = {
        {"no steps", 6, 0, 6, 0},
        {"one step", 6, 1, 6, 1},
        {"more steps than a slider holds", 6, 400, 6, 250},
        {"no levels", 0, 59, 1, 59},
        {"negative levels", -4, 59, 1, 59},
        {"more levels than tiles", 25, 59, 10, 59},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.what);
        table = saved;
        table.nDpi = uint32_t(c.nDpi);
        Section(0x3325).levelCount = c.levelCount;
        CDpiDlg& dpi = Open(0x3325, 0);
        EXPECT_EQ(dpi.Sensor().nSteps, c.nSteps);
        EXPECT_EQ(dpi.Sensor().nLevels, c.shownLevels);
        for (int i = 0; i < kDpiLevels; ++i) EXPECT_EQ(dpi.Tile(i).isVisible(), i < c.shownLevels) << i;
        // The sliders need at least two steps, one for each end. With zero or one step they and
        // their labels are left out.
        const bool bSliders = c.nSteps >= 2;
        EXPECT_EQ(dpi.SliderX().isVisible(), bSliders);
        EXPECT_FALSE(dpi.SliderY().isVisible());
        EXPECT_EQ(dpi.FirstStepLabel().empty(), !bSliders);
        EXPECT_EQ(dpi.LastStepLabel().empty(), !bSliders);
        if (bSliders) {
            EXPECT_EQ(int(dpi.SliderX().Thumb().ScalePos().size()), c.nSteps);
        }
        // The page still works: levels can be chosen and switched off.
        ClickTile(c.shownLevels - 1);
        EXPECT_EQ(dpi.SelectedLevel(), c.shownLevels - 1);
        EXPECT_TRUE(boxes.empty()) << boxes.front();
        page.reset();
    }
    table = saved;
}

}  // namespace
}  // namespace pexon::test
