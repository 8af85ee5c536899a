// Start-up and shutdown of the program: the order of the steps as the log shows them, the
// silent end on a foreign skin pack, the second start, and the font.
#include "AppTestFolder.h"

#include "catalogue/GlobalVars.h"
#include "platform/SingleInstance.h"
#include "ui/app/AppFont.h"
#include "ui/app/PexonApp.h"
#include "app/TextTable.h"
#include "platform/Text.h"
#include "ui/framework/VxDialog.h"
#include "ui/app/SingleInstanceChannel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <regex>

namespace fs = std::filesystem;

namespace pexon::test {
namespace {

// The application with its main window replaced: the test says what happens while it "runs".
class CTestApp final : public CPexonApp {
public:
    std::function<void()> onRun;
    int nRuns = 0;
    size_t nLogLinesAtRun = 0;
    std::vector<std::string>* pLog = nullptr;

protected:
    void RunMainWindow() override {
        ++nRuns;
        if (pLog) nLogLinesAtRun = pLog->size();
        if (onRun) onRun();
    }
};

using StartupTest = AppTestFolder;

// A window titled as the main window that counts the activations it is posted.
class CActivationWnd final : public CVxDialog {
public:
    CActivationWnd() { SetWindowText(Text("tc_title")); }
    int nActivations = 0;

protected:
    std::intptr_t WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override {
        if (msg == WM_INITDIALOG) SetWindowText(Text("tc_title"));
        if (msg == WM_TRAYICON && lParam == 515) ++nActivations;
        return CVxDialog::WindowProc(msg, wParam, lParam);
    }
};

TEST_F(StartupTest, RunsItsStepsInOrderAndLogsTheLaunchAndTheExit) {
    CTestApp app;
    app.pLog = &m_log;
    EXPECT_FALSE(app.InitInstance()) << "the whole life runs inside InitInstance";
    EXPECT_EQ(app.LastStartEnd(), CPexonApp::StartEnd::MainWindowClosed);
    EXPECT_EQ(app.nRuns, 1);

    // The catalogue was read before anything was logged: Debug 1 opened the log.
    ASSERT_GE(m_log.size(), 3u);
    EXPECT_EQ(m_log[0], "--------------------------------------------------");
    EXPECT_TRUE(std::regex_match(m_log[1], std::regex(R"(Launch \d{4}-\d{1,2}-\d{1,2}:\d{1,2}H, App Ver=1\.0\.0)")))
        << m_log[1];
    const int nMk = FindLine("Mk AppData=");
    ASSERT_GT(nMk, 1) << "the data folder is made after the skin check";
    EXPECT_EQ(m_log[size_t(nMk)], "Mk AppData=" + (m_share / "Pexon" / "").string());
    EXPECT_TRUE(fs::is_directory(m_share / "Pexon"));
    EXPECT_EQ(gVar.ProgramFolder, m_program);
    EXPECT_EQ(FindLine("Mutex already exists"), -1);
    EXPECT_EQ(app.nLogLinesAtRun, m_log.size()) << "the main window runs last";

    EXPECT_EQ(app.ExitInstance(), 0);
    ASSERT_FALSE(m_log.empty());
    EXPECT_EQ(m_log.back(), "Driver exit");
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(StartupTest, WithDebugZeroNothingIsLogged) {
    SetOption("Debug", "0");
    CTestApp app;
    app.InitInstance();
    app.ExitInstance();
    EXPECT_EQ(app.nRuns, 1);
    EXPECT_TRUE(m_log.empty()) << m_log.front();
}

TEST_F(StartupTest, ASkinPackOfAnotherEditionEndsWithoutABoxBeforeTheDataFolder) {
    WriteMark(u"Another Edition");
    CTestApp app;
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(app.LastStartEnd(), CPexonApp::StartEnd::SkinMismatch);
    EXPECT_EQ(app.nRuns, 0);
    EXPECT_TRUE(m_boxes.empty()) << "no message box";
    EXPECT_EQ(FindLine("Mk AppData="), -1);
    EXPECT_FALSE(fs::exists(m_share / "Pexon"));
    // Shutdown copes with a start that never got to the guard or the font.
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(m_log.back(), "Driver exit");
}

// Started from a terminal or a service, the person learns why no window came.
TEST_F(StartupTest, ASkinPackOfAnotherEditionSaysWhyOnStandardError) {
    WriteMark(u"Another Edition");
    CTestApp app;
    ::testing::internal::CaptureStderr();
    app.InitInstance();
    const std::string err = ::testing::internal::GetCapturedStderr();
    app.ExitInstance();
    EXPECT_EQ(err, "pexon: the skin pack in " + (m_program / "skins").string() + " belongs to \"Another Edition\", not to \"" +
                       Utf16ToUtf8(Text("tc_title")) + "\" (the title in text.xml)\n");
}

// Without Cfg.ini the catalogue's own boxes show, then the program ends before its data
// folder and its window, with the folder it looked in on standard error.
TEST_F(StartupTest, WithoutACatalogueTheBoxesShowAndTheProgramEndsBeforeItsWindow) {
    fs::remove(m_program / "Cfg.ini");
    CTestApp app;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(app.InitInstance());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(app.LastStartEnd(), CPexonApp::StartEnd::NoCatalogue);
    EXPECT_EQ(app.nRuns, 0);
    EXPECT_FALSE(m_boxes.empty()) << "the catalogue's own boxes come first";
    EXPECT_NE(err.find("pexon: no Cfg.ini in " + m_program.string()), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(m_share / "Pexon")) << "nothing is written";
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(StartupTest, ASecondStartHandsTheActivationToTheFirstAndEnds) {
    CTestApp first;
    CTestApp second;
    CPexonApp::StartEnd secondEnd = CPexonApp::StartEnd::NotStarted;
    int nActivations = -1;
    first.onRun = [&] {
        // The first instance's window, found by its title tc_title.
        CActivationWnd dlg;
        QTimer::singleShot(0, [&] {
            second.InitInstance();
            secondEnd = second.LastStartEnd();
            second.ExitInstance();
            // The activation arrives through the socket and then as a posted message.
            QTimer::singleShot(200, [&] {
                nActivations = dlg.nActivations;
                dlg.EndDialog(IDCANCEL);
            });
        });
        dlg.DoModal();
    };
    first.InitInstance();
    first.ExitInstance();

    EXPECT_EQ(first.nRuns, 1);
    EXPECT_EQ(second.nRuns, 0) << "the second instance shows nothing";
    EXPECT_EQ(secondEnd, CPexonApp::StartEnd::AlreadyRunning);
    EXPECT_NE(FindLine("Mutex already exists"), -1);
    EXPECT_EQ(nActivations, 1);
}

TEST_F(StartupTest, ASecondStartWithoutAWindowToActivateEndsQuietly) {
    // The first instance holds the guard but has no window listening.
    CInstanceLock held;
    ASSERT_EQ(held.Acquire(u"PEXON_APP_MUTEX"), InstanceLockResult::Acquired);
    CTestApp second;
    second.InitInstance();
    EXPECT_EQ(second.LastStartEnd(), CPexonApp::StartEnd::AlreadyRunning);
    EXPECT_EQ(second.nRuns, 0);
    EXPECT_TRUE(m_boxes.empty());
    second.ExitInstance();
}

TEST_F(StartupTest, AnEmptyMutexTextGuardsWithTheDefaultName) {
    SetText("tc_mutex", "");
    CInstanceLock held;
    ASSERT_EQ(held.Acquire(u"PEXON_BRIVON_MUTEX"), InstanceLockResult::Acquired);
    CTestApp second;
    second.InitInstance();
    EXPECT_EQ(second.LastStartEnd(), CPexonApp::StartEnd::AlreadyRunning);
    held.Release();
    second.ExitInstance();

    CTestApp again;
    again.InitInstance();
    EXPECT_EQ(again.LastStartEnd(), CPexonApp::StartEnd::MainWindowClosed) << "the name is free again";
    again.ExitInstance();
}

TEST_F(StartupTest, AMissingFontFileFallsBackToTheDialogFont) {
    // The reference catalogue names a face, but no appfont.ttf lies beside the program.
    ASSERT_FALSE(fs::exists(m_program / "appfont.ttf"));
    CTestApp app;
    QString family;
    int nPixels = 0;
    app.onRun = [&] {
        family = QApplication::font().family();
        nPixels = AppFont().pixelSize();
    };
    app.InitInstance();
    app.ExitInstance();
    EXPECT_EQ(family, QString::fromLatin1(kFallbackFontFace));
    EXPECT_EQ(nPixels, 14);
}

TEST_F(StartupTest, TheCatalogueFontIsUsedWhenItsFileRegisters) {
    const fs::path system = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!fs::exists(system)) GTEST_SKIP() << "no font file to register";
    fs::copy_file(system, m_program / "appfont.ttf");
    CTestApp app;
    QFont font;
    app.onRun = [&] { font = AppFont(); };
    app.InitInstance();
    app.ExitInstance();
    EXPECT_EQ(font.family(), QString("DejaVu Sans"));
    EXPECT_EQ(font.pixelSize(), 14);
    // The catalogue's thin weight 90 picks an extra-light cut that is hard to read: the font
    // takes the nearest legible weight.
    EXPECT_EQ(font.weight(), QFont::Normal);
}

TEST(AppFontTest, NoFaceNameOrNoFileGivesZero) {
    const fs::path nowhere = fs::temp_directory_path() / "pexon-no-such-folder";
    EXPECT_EQ(CreateAppFont(u"", nowhere), 0);
    // The face is made before the file is tried, so it is there although the answer is 0.
    EXPECT_EQ(CreateAppFont(u"DejaVu Sans", nowhere), 0);
    EXPECT_EQ(AppFont().family(), QString("DejaVu Sans"));
    CreateFallbackFont();
    EXPECT_EQ(AppFont().family(), QString::fromLatin1(kFallbackFontFace));
    EXPECT_EQ(AppFont().weight(), QFont::Normal);
    ReleaseAppFont();
}

}  // namespace
}  // namespace pexon::test
