// The function picker and the macro chooser as a user meets them: the build's skin pack and
// language texts, a data folder of the test's own with a macro library on disk, a page host
// whose macro list is loaded from it as the program loads it at start-up, and a modal run
// driven by real mouse and key events.
#pragma once

#include "catalogue/GlobalVars.h"
#include "macro/MacroFiles.h"
#include "macro/MacroRecord.h"
#include "platform/PlainBox.h"
#include "tests/platform/FakeTickClock.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/Screenshot.h"
#include "tests/ui/main/UserSteps.h"
#include "tests/ui/pages/TestPageHost.h"
#include "ui/controls/PngBtn.h"
#include "ui/controls/TreeCtrlEx.h"
#include "ui/framework/VxDialog.h"
#include "ui/pages/picker/PickerCapture.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pexon::test {

class PickerFixture : public testing::Test {
protected:
    void SetUp() override {
        m_saved = gVar;
        gVar.ProgramFolder = PEXON_TEST_PROGRAM;
        m_pLook = std::make_unique<CProductLook>();
        gVar.DataFolder = m_data.Path();
        gVar.MacroDir = 1;
        gVar.MacroHasMsKey = 0x07;  // left, right and middle button in macros; no side buttons
        // The list colours of the reference catalogue.
        gVar.LstBox_txt_clr_nr = MakeRgb(190, 196, 204);
        gVar.LstBox_txt_clr_dn = MakeRgb(255, 255, 255);
        gVar.LstBox_bkg_clr = MakeRgb(22, 24, 28);
        gVar.LstBox_item_clr = MakeRgb(0, 110, 100);
        gVar.ListTrans = 0;
        SharedPickerCaptureMemory() = {};
        m_savedBox = SetPlainBoxHandler([this](std::u16string_view caption, std::u16string_view text) {
            m_boxes.push_back(std::u16string(caption) + u": " + std::u16string(text));
        });
    }
    void TearDown() override {
        SetPlainBoxHandler(m_savedBox);
        m_pLook.reset();
        gVar = m_saved;
    }

    // A .mck file under the macro folder (rel: "name.mck" or "folder/name.mck").
    void WriteMacro(const std::string& rel, std::u16string_view name, std::uint32_t id,
                    std::vector<MacroEvent> events = {{'A', 1, 20}, {'A', 0, 0}}) const {
        MacroRecord record = NewMacroRecord(name, id);
        for (std::size_t i = 0; i < events.size(); ++i) record.events[i] = events[i];
        const std::filesystem::path path = MacroFolder() / rel;
        std::filesystem::create_directories(path.parent_path());
        const MacroBytes bytes = EncodeMacroFile(record);
        WriteBytes(path, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }
    std::filesystem::path MacroFolder() const { return m_data.Path() / "Mac"; }
    // The macro list as the program fills it when it starts.
    void LoadLibrary() { m_host.MacroLibrary().Load(); }

    // Runs the dialog modally; steps act on it once it shows. A dialog the steps leave open,
    // or a message window nobody answered, ends after a few seconds with kLeftOpen (a
    // failure, never a hang).
    static std::intptr_t RunWith(CVxDialog& dlg, const std::function<void()>& steps) {
        QTimer start;
        QTimer watchdog;
        start.setSingleShot(true);
        watchdog.setSingleShot(true);
        QObject::connect(&start, &QTimer::timeout, [&] {
            watchdog.start(5000);
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dlg));
            steps();
        });
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            if (CMsgDlg* pMsg = OpenMsgDlg()) {
                ADD_FAILURE() << "a message window was left open";
                pMsg->EndDialog(kLeftOpen);
            }
            if (dlg.IsModalRunning()) dlg.EndDialog(kLeftOpen);
        });
        start.start(0);
        return dlg.DoModal();
    }

    // Answers the message window that the next step opens with its OK button; its text is
    // kept in `shown`.
    static void AnswerNextMessage(std::vector<std::u16string>& shown) {
        QTimer::singleShot(0, [&shown] {
            CMsgDlg* pMsg = OpenMsgDlg();
            ASSERT_NE(pMsg, nullptr) << "no message window";
            shown.push_back(pMsg->GetMessage());
            Click(pMsg->GetButton(kMsgFirstButtonId));
        });
    }

    // A left click on the row of the tree item with that label (a folder opened first).
    static void ClickItem(CTreeCtrlEx& tree, std::u16string_view label) {
        const TreeItemId id = FindItem(tree, kNoTreeItem, label);
        ASSERT_NE(id, kNoTreeItem) << "no item " << QString::fromStdU16String(std::u16string(label)).toStdString();
        tree.EnsureVisible(id);
        QTest::mouseClick(&tree, Qt::LeftButton, {}, tree.GetItemRect(id).center());
    }
    static TreeItemId FindItem(const CTreeCtrlEx& tree, TreeItemId parent, std::u16string_view label) {
        for (TreeItemId id : tree.GetChildren(parent)) {
            if (tree.GetItem(id)->label == label) return id;
            if (const TreeItemId inner = FindItem(tree, id, label)) return inner;
        }
        return kNoTreeItem;
    }
    // The tree's items, depth first: folders as "name/", their items indented by "  ".
    static std::vector<std::string> Labels(const CTreeCtrlEx& tree, TreeItemId parent = kNoTreeItem,
                                           const std::string& indent = {}) {
        std::vector<std::string> labels;
        for (TreeItemId id : tree.GetChildren(parent)) {
            const TreeItemInfo item = *tree.GetItem(id);
            labels.push_back(indent + QString::fromStdU16String(item.label).toStdString() +
                             (item.nType == kItemFolder ? "/" : ""));
            for (std::string& inner : Labels(tree, id, indent + "  ")) labels.push_back(std::move(inner));
        }
        return labels;
    }

    CFakeTickClock m_clock;
    TempFolder m_data{"picker"};
    CTestPageHost m_host;
    std::vector<std::u16string> m_boxes;

private:
    GlobalVars m_saved;
    std::unique_ptr<CProductLook> m_pLook;
    PlainBoxHandler m_savedBox;
};

}  // namespace pexon::test
