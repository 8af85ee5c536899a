// What every controls test starts from: the program folder of the build (with its skin pack)
// as gVar.ProgramFolder, the button and menu colours of the reference catalogue, plain boxes
// recorded instead of shown, and a shown parent window to put controls in.
#pragma once

#include "catalogue/GlobalVars.h"
#include "platform/PlainBox.h"
#include "tests/ui/framework/RecordingWnd.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWindow>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace pexon::test {

struct RecordedBox {
    std::u16string caption;
    std::u16string text;
};

class ControlsTest : public testing::Test {
protected:
    void SetUp() override {
        m_savedVars = gVar;
        gVar.ProgramFolder = PEXON_TEST_PROGRAM;
        gVar.Btn_txt_clr_nr = 0xC8C8C8;
        gVar.Btn_txt_clr_ov = 0x646464;
        gVar.Btn_txt_clr_dn = 0x000000;
        gVar.Menu_txt_clr_nr = 0xC8C8C8;
        gVar.Menu_txt_clr_ov = 0xFFFFFF;
        gVar.Menu_txt_clr_dn = 0x00A5FF;
        gVar.FrameDebug = 0;
        gVar.BtnTips = 0;
        m_savedBox = SetPlainBoxHandler([this](std::u16string_view caption, std::u16string_view text) {
            boxes.push_back({std::u16string(caption), std::u16string(text)});
        });
        parent = std::make_unique<CRecordingDialog>();
        parent->setGeometry(50, 50, 400, 300);
        ASSERT_TRUE(parent->Create());
        parent->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(parent.get()));
    }

    void TearDown() override {
        parent.reset();
        SetPlainBoxHandler(m_savedBox);
        gVar = m_savedVars;
    }

    QWindow* Native() const { return parent->windowHandle(); }

    // Mouse input through the native window, as the window system delivers it.
    void Press(QPoint at) { QTest::mousePress(Native(), Qt::LeftButton, {}, at); }
    void Release(QPoint at) { QTest::mouseRelease(Native(), Qt::LeftButton, {}, at); }
    void Move(QPoint at) { QTest::mouseMove(Native(), at); }
    void Click(QPoint at) {
        Press(at);
        Release(at);
    }

    std::vector<RecordedBox> boxes;
    std::unique_ptr<CRecordingDialog> parent;

private:
    GlobalVars m_savedVars;
    PlainBoxHandler m_savedBox;
};

// A solid image for state pictures whose colour tells which one was drawn.
inline QImage Solid(QSize size, QColor color) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

inline QImage Shot(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

}  // namespace pexon::test
