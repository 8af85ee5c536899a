// The file chooser: the rules every answer passes (default suffix, regular files only, real
// folders), the scripted answers tests use, and the Qt dialogs themselves on the offscreen
// platform, driven as a user would: pick a name, accept, answer the question before a file is
// replaced.
#include "tests/support/TempFolder.h"
#include "tests/ui/framework/ScriptedFileChooser.h"
#include "ui/framework/FileChooser.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>

namespace fs = std::filesystem;

namespace pexon::test {
namespace {

const SaveFileRequest kSaveProfile{{{u"bk", u"*.bk"}}, u"bk", u"Profile 1.bk", {}};
const OpenFileRequest kOpenProfile{{{u"bk", u"*.bk"}}, {}};

class FileChooserTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder / "sub");
        WriteText(folder / "a.bk", "x");
        fs::create_symlink(folder / "a.bk", folder / "link.bk");
        fs::create_symlink(folder / "sub", folder / "dirlink");
        ASSERT_EQ(::mkfifo((folder / "pipe.bk").c_str(), 0600), 0);
    }

    TempFolder folder{"chooser"};
};

struct RuleCase {
    const char* answer;  // relative to the test folder; nullptr = the user cancels
    const char* result;  // nullptr = no choice
};

TEST_F(FileChooserTest, SavedFilesGetTheDefaultSuffixAndOnlyRegularFilesAreReplaced) {
    const RuleCase cases[] = {
        {"profile", "profile.bk"},        // no suffix typed
        {"profile.bk", "profile.bk"},
        {"profile.txt", "profile.txt"},   // a suffix of the user's own stays
        {"a", "a.bk"},                    // a.bk exists: the dialog has asked already
        {"sub", nullptr},                 // a folder
        {"pipe.bk", nullptr},             // not a regular file
        {nullptr, nullptr},
    };
    CScriptedFileChooser chooser;
    for (const RuleCase& c : cases) {
        if (c.answer) chooser.Answer(folder / c.answer); else chooser.Cancel();
        const std::optional<fs::path> chosen = TheFileChooser().SaveFile(nullptr, kSaveProfile);
        const std::optional<fs::path> expected =
            c.result ? std::optional<fs::path>(folder / c.result) : std::nullopt;
        EXPECT_EQ(chosen, expected) << (c.answer ? c.answer : "(cancel)");
    }
    EXPECT_EQ(chooser.Unanswered(), 0);
}

TEST_F(FileChooserTest, OpenedFilesMustBeRegularFiles) {
    const RuleCase cases[] = {
        {"a.bk", "a.bk"},
        {"link.bk", "link.bk"},  // a link to a regular file
        {"sub", nullptr},
        {"dirlink", nullptr},
        {"pipe.bk", nullptr},
        {"missing.bk", nullptr},
        {nullptr, nullptr},
    };
    CScriptedFileChooser chooser;
    for (const RuleCase& c : cases) {
        if (c.answer) chooser.Answer(folder / c.answer); else chooser.Cancel();
        const std::optional<fs::path> expected =
            c.result ? std::optional<fs::path>(folder / c.result) : std::nullopt;
        EXPECT_EQ(TheFileChooser().OpenFile(nullptr, kOpenProfile), expected) << (c.answer ? c.answer : "(cancel)");
    }
    // /dev/zero would never end.
    chooser.Answer("/dev/zero");
    EXPECT_EQ(TheFileChooser().OpenFile(nullptr, kOpenProfile), std::nullopt);
}

TEST_F(FileChooserTest, ChosenFoldersMustExist) {
    const RuleCase cases[] = {
        {"sub", "sub"}, {"dirlink", "dirlink"}, {"a.bk", nullptr}, {"gone", nullptr}, {nullptr, nullptr},
    };
    CScriptedFileChooser chooser;
    for (const RuleCase& c : cases) {
        if (c.answer) chooser.Answer(folder / c.answer); else chooser.Cancel();
        const std::optional<fs::path> expected =
            c.result ? std::optional<fs::path>(folder / c.result) : std::nullopt;
        EXPECT_EQ(TheFileChooser().ChooseFolder(nullptr, {}), expected) << (c.answer ? c.answer : "(cancel)");
    }
}

TEST_F(FileChooserTest, ScriptedChooserRecordsAsksAndStandsInOnlyWhileItLives) {
    FileChooser* const pReal = &TheFileChooser();
    EXPECT_NE(dynamic_cast<CQtFileChooser*>(pReal), nullptr);
    {
        CScriptedFileChooser chooser;
        EXPECT_EQ(&TheFileChooser(), &chooser);
        chooser.Answer(folder / "a.bk");
        EXPECT_TRUE(TheFileChooser().OpenFile(nullptr, kOpenProfile));
        EXPECT_FALSE(TheFileChooser().SaveFile(nullptr, kSaveProfile));  // nothing queued
        EXPECT_FALSE(TheFileChooser().ChooseFolder(nullptr, {u"Import", folder.Path()}));
        ASSERT_EQ(chooser.Asked().size(), 3u);
        EXPECT_EQ(chooser.Asked()[0].kind, CScriptedFileChooser::AskKind::Open);
        EXPECT_EQ(chooser.Asked()[1].kind, CScriptedFileChooser::AskKind::Save);
        EXPECT_EQ(chooser.Asked()[1].save.proposedName, u"Profile 1.bk");
        EXPECT_EQ(chooser.Asked()[2].folder.title, u"Import");
        EXPECT_EQ(chooser.Unanswered(), 2);
    }
    EXPECT_EQ(&TheFileChooser(), pReal);
}

TEST(FileChooserText, FiltersAndSuffixes) {
    EXPECT_EQ(QtFilterText({{u"bk", u"*.bk"}}), u"bk (*.bk)");
    EXPECT_EQ(QtFilterText({{u"mck", u"*.mck"}, {u"all", u"*"}}), u"mck (*.mck);;all (*)");
    EXPECT_EQ(QtFilterText({}), u"");
    EXPECT_EQ(WithDefaultSuffix("/t/x", u"mck"), fs::path("/t/x.mck"));
    EXPECT_EQ(WithDefaultSuffix("/t/x.y", u"mck"), fs::path("/t/x.y"));
    EXPECT_EQ(WithDefaultSuffix("/t.d/x", u"mck"), fs::path("/t.d/x.mck"));  // a dot in a folder name
    EXPECT_EQ(WithDefaultSuffix("/t/x", u""), fs::path("/t/x"));
}

// The real dialogs. Each step runs once the window it acts on is the active modal one; a
// dialog still open after the steps is closed, so a broken step fails instead of hanging.
class QtDialogTest : public FileChooserTest {
protected:
    using Step = std::function<void(QWidget&)>;

    void SetUp() override {
        FileChooserTest::SetUp();
        StartDriving();
    }
    void TearDown() override { m_timer.stop(); }

    void StartDriving() {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* pModal = QApplication::activeModalWidget();
            if (!pModal || pModal == m_pLastActedOn) {
                if (pModal && ++m_nIdleTicks > 500) pModal->close();  // five seconds without a step
                return;
            }
            if (m_steps.empty()) {
                // A window with no step left is closed, but not at once: a dialog that a step
                // answered (a question box's Yes accepts the file dialog under it) can still be
                // the active one for a moment before it closes itself.
                if (++m_nIdleTicks > kUnplannedGraceTicks) {
                    pModal->close();
                    ++m_nClosedUnplanned;
                }
                return;
            }
            m_nIdleTicks = 0;
            m_pLastActedOn = pModal;
            // Out of the timer's own call: a step that opens a nested modal loop (a question
            // box) must leave this timer free to drive that loop.
            QMetaObject::invokeMethod(
                &m_timer,
                [step = std::move(m_steps.front()), target = QPointer<QWidget>(pModal)] {
                    if (target) step(*target);
                },
                Qt::QueuedConnection);
            m_steps.erase(m_steps.begin());
        });
        m_timer.start();
    }
    void Then(Step step) { m_steps.push_back(std::move(step)); }
    // The profile's save request, starting in the test folder.
    SaveFileRequest SaveHere() const {
        SaveFileRequest request = kSaveProfile;
        request.startFolder = folder.Path();
        return request;
    }

    CQtFileChooser chooser;

    std::vector<Step> m_steps;
    QTimer m_timer;
    QPointer<QWidget> m_pLastActedOn;  // null once that window is gone
    static constexpr int kUnplannedGraceTicks = 30;
    int m_nIdleTicks = 0;
    int m_nClosedUnplanned = 0;
};

// What the user types into the dialog's file name box (a full path is taken as it is).
void TypeName(QFileDialog& dialog, const fs::path& path) {
    auto* pEdit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(pEdit, nullptr);
    pEdit->setText(QString::fromStdString(path.string()));
}

// A step on the file dialog: `check` looks at it, then the user types `name` and presses the
// Save or Open button (QDialog's accept, the slot that button calls; QFileDialog keeps its
// own protected). A step that meets another window fails and leaves it to be closed.
std::function<void(QWidget&)> Choose(fs::path name, std::function<void(QFileDialog&)> check = {}) {
    return [name = std::move(name), check = std::move(check)](QWidget& w) {
        auto* pDialog = qobject_cast<QFileDialog*>(&w);
        ASSERT_NE(pDialog, nullptr) << "expected a file dialog, got " << w.metaObject()->className();
        if (check) check(*pDialog);
        TypeName(*pDialog, name);
        static_cast<QDialog*>(pDialog)->accept();
    };
}

// The user cancels the file dialog.
void CancelDialog(QWidget& w) {
    auto* pDialog = qobject_cast<QFileDialog*>(&w);
    ASSERT_NE(pDialog, nullptr) << "expected a file dialog, got " << w.metaObject()->className();
    pDialog->reject();
}

TEST_F(QtDialogTest, SaveDialogOffersTheFilterAndAppendsTheSuffix) {
    const SaveFileRequest request = SaveHere();
    Then(Choose(folder / "new", [&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog.nameFilters(), QStringList{QStringLiteral("bk (*.bk)")});
        EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("bk"));
        EXPECT_EQ(fs::path(dialog.directory().absolutePath().toStdString()), folder.Path());
    }));
    EXPECT_EQ(chooser.SaveFile(nullptr, request), folder / "new.bk");
    EXPECT_EQ(m_nClosedUnplanned, 0);
}

TEST_F(QtDialogTest, ReplacingAFileIsAskedFirstUnderItsFullName) {
    const SaveFileRequest request = SaveHere();
    auto answer = [this](QMessageBox::StandardButton button) {
        return [this, button](QWidget& w) {
            auto* pBox = qobject_cast<QMessageBox*>(&w);
            ASSERT_NE(pBox, nullptr);
            EXPECT_TRUE(pBox->text().contains(QStringLiteral("a.bk"))) << pBox->text().toStdString();
            pBox->button(button)->click();
            m_pLastActedOn = nullptr;  // the file dialog is the active one again
        };
    };
    // No: the dialog stays open, and is then cancelled.
    Then(Choose(folder / "a"));
    Then(answer(QMessageBox::No));
    Then(CancelDialog);
    EXPECT_EQ(chooser.SaveFile(nullptr, request), std::nullopt);
    // Yes: the existing file is the choice.
    Then(Choose(folder / "a"));
    Then(answer(QMessageBox::Yes));
    EXPECT_EQ(chooser.SaveFile(nullptr, request), folder / "a.bk");
    EXPECT_EQ(m_nClosedUnplanned, 0);
}

TEST_F(QtDialogTest, OpenAndFolderDialogsAskForWhatExists) {
    OpenFileRequest open = kOpenProfile;
    open.startFolder = folder.Path();
    Then(Choose(folder / "a.bk", [](QFileDialog& dialog) {
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(dialog.nameFilters(), QStringList{QStringLiteral("bk (*.bk)")});
    }));
    EXPECT_EQ(chooser.OpenFile(nullptr, open), folder / "a.bk");

    // With no folder asked for, the next dialog starts where the last one ended.
    Then(Choose(folder / "sub", [&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.fileMode(), QFileDialog::Directory);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Folder"));
        EXPECT_EQ(fs::path(dialog.directory().absolutePath().toStdString()), folder.Path());
    }));
    EXPECT_EQ(chooser.ChooseFolder(nullptr, {u"Folder", {}}), folder / "sub");

    Then(CancelDialog);
    EXPECT_EQ(chooser.OpenFile(nullptr, open), std::nullopt);
    EXPECT_EQ(m_nClosedUnplanned, 0);
}

}  // namespace
}  // namespace pexon::test
