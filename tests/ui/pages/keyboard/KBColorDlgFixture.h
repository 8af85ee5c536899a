// The keyboard picture where the main window puts it, with the reference catalogue's LED layout
// and the build's skin pack, on the offscreen platform: the fixture of the picture's tests.
#pragma once

#include "catalogue/DataInit.h"
#include "catalogue/GlobalVars.h"
#include "tests/catalogue/CatalogueFixture.h"
#include "tests/ui/framework/RecordingWnd.h"
#include "ui/controls/Skin.h"
#include "ui/pages/keyboard/KBColorDlg.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <vector>

namespace pexon::test {

// LED index of the reference keyboard's keypad Enter (its model's count of the second table).
constexpr int kKeypadEnterLed = 130;
// Cells of the reference layout (entry n of Led.ini's K<n+1>).
constexpr int kEsc = 0, kF1 = 1, kF2 = 2, kF3 = 3, kGrave = 16, kTab = 37, kCaps = 58, kLShift = 74, kEnter = 70,
              kKeypadEnter = 90, kRShift = 85, kLCtrl = 91, kA = 59;

class KBColorDlgTest : public testing::Test {
protected:
    void SetUp() override {
        m_saved = gVar;
        gVar.ProgramFolder = PEXON_TEST_PROGRAM;
        BoxRecorder boxes;
        ASSERT_EQ(DataInit(), 1);
        ASSERT_TRUE(boxes.Boxes().empty()) << boxes.Boxes().front();
        stage.resize(1000, 650);
    }
    void TearDown() override {
        static_cast<CatalogueVars&>(gVar) = m_saved;
        gVar.ProgramFolder = m_saved.ProgramFolder;
    }

    // The picture where the main window puts it, over its part of the main background.
    CKBColorDlg& Open() {
        const Rect& r = gVar.kb.rcKB;
        const QRect rc(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
        auto* pKb = new CKBColorDlg(&stage);
        pKb->Create(rc, CSkin::CutBackground(CSkin::Instance().Image(u"main_nr.png"), rc), kKeypadEnterLed);
        stage.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&stage));
        return *pKb;
    }
    static QPoint Centre(const CKBColorDlg& kb, int n) {
        const Rect& r = kb.Cell(n).rc;
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // The messages the picture posted to the main window since the last call.
    std::vector<Received> Posted() {
        QCoreApplication::processEvents();
        std::vector<Received> out;
        for (const Received& m : stage.received) {
            if (m.msg == kMsgKeyClicked || m.msg == kMsgBandDone) out.push_back(m);
        }
        stage.received.clear();
        return out;
    }

    CRecordingWnd stage;

private:
    GlobalVars m_saved;
};

}  // namespace pexon::test
