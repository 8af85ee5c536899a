/*
 * Key and click helpers that drive widgets with real input events. Keys are named in a fixed
 * table, each with its Qt key, X key code and the modifier it sets; PlayKeys looks script words up
 * there and hands each to SendKey. SendKey keeps the modifiers held in one shared set, so events
 * carry the modifiers pressed earlier and not yet released, across calls and across tests. Click
 * sends the press and release to the top-level window, where the window system picks the control.
 */
#include "UserSteps.h"

#include "ui/controls/PngBtn.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <map>
#include <sstream>
#include <string>

namespace pexon::test {
namespace {

// Shared by every SendKey call; a modifier pressed and never released stays on every later event.
Qt::KeyboardModifiers gHeld;

// Keys by name, with the key codes an X keyboard sends (evdev + 8).
const std::map<std::string, PhysicalKey>& Keys() {
    // Native code is the evdev code plus 8, e.g. LCtrl 29 + 8 = 37 and RCtrl 97 + 8 = 105, so left
    // and right keys differ.
    static const std::map<std::string, PhysicalKey> keys = {
        {"LCtrl", {Qt::Key_Control, 29 + 8, Qt::ControlModifier}},
        {"RCtrl", {Qt::Key_Control, 97 + 8, Qt::ControlModifier}},
        {"LShift", {Qt::Key_Shift, 42 + 8, Qt::ShiftModifier}},
        {"RShift", {Qt::Key_Shift, 54 + 8, Qt::ShiftModifier}},
        {"LAlt", {Qt::Key_Alt, 56 + 8, Qt::AltModifier}},
        {"RAlt", {Qt::Key_Alt, 100 + 8, Qt::AltModifier}},
        {"LWin", {Qt::Key_Meta, 125 + 8, Qt::MetaModifier}},
        {"RWin", {Qt::Key_Meta, 126 + 8, Qt::MetaModifier}},
        {"A", {Qt::Key_A, 30 + 8}},
        {"B", {Qt::Key_B, 48 + 8}},
        {"C", {Qt::Key_C, 46 + 8}},
        {"X", {Qt::Key_X, 45 + 8}},
        {"Q", {Qt::Key_Q, 16 + 8}},
        {"F5", {Qt::Key_F5, 63 + 8}},
        {"Esc", {Qt::Key_Escape, 1 + 8}},
        {"Enter", {Qt::Key_Return, 28 + 8}},
        {"Space", {Qt::Key_Space, 57 + 8}},
        {"Up", {Qt::Key_Up, 103 + 8}},
        {"Down", {Qt::Key_Down, 108 + 8}},
        {"Delete", {Qt::Key_Delete, 111 + 8}},
    };
    return keys;
}

}  // namespace

void SendKey(QWidget* pTarget, const PhysicalKey& key, bool bPress, bool bAutoRepeat) {
    if (bPress) {
        // Added before the event is built and removed after, so "+LCtrl" and "-LCtrl" both carry
        // ControlModifier and the next key carries none.
        gHeld |= key.modifier;
    }
    QKeyEvent event(bPress ? QEvent::KeyPress : QEvent::KeyRelease, key.key, gHeld,
                    key.nNativeCode, 0, 0, QString(), bAutoRepeat);
    if (!bPress) {
        gHeld &= ~Qt::KeyboardModifiers(key.modifier);
    }
    // Delivered at once, before SendKey returns.
    QApplication::sendEvent(pTarget, &event);
}

void PlayKeys(QWidget* pTarget, const std::string& script) {
    std::istringstream in(script);
    std::string word;
    while (in >> word) {
        // The first character is the sign: anything but '-' presses and '*' also marks
        // auto-repeat. A bare name loses its first letter to substr and fails the lookup, and a
        // failed lookup stops the script there.
        const auto it = Keys().find(word.substr(1));
        ASSERT_NE(it, Keys().end()) << word;
        SendKey(pTarget, it->second, word[0] != '-', word[0] == '*');
    }
}

void Click(QWidget* pWidget) {
    ASSERT_NE(pWidget, nullptr);
    // Through the window, as the pointer reaches it: the window system finds the control.
    QWidget* pWindow = pWidget->window();
    // The window must have been shown so that it has a window handle to click on.
    ASSERT_NE(pWindow->windowHandle(), nullptr);
    // The widget's centre, mapped into its window's coordinates.
    QTest::mouseClick(pWindow->windowHandle(), Qt::LeftButton, {},
                      pWidget->mapTo(pWindow, pWidget->rect().center()));
}

}  // namespace pexon::test
