// Driving open message windows like a user: steps run inside the window's modal run, with
// real key and mouse events.
#pragma once

#include "ui/main/MsgDlg.h"

#include <QKeyEvent>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

namespace pexon::test {

// The result a modal run gets when its steps left the window open (so no test hangs).
inline constexpr std::intptr_t kLeftOpen = 99;

// Runs run() (which opens a message window modally); once the window is up, steps act on
// it. Returns run()'s result. A window the steps leave open ends with kLeftOpen a few seconds
// later (a failure, never a hang); stepsRan tells whether a window was found at all.
template <typename Result>
Result WithUserSteps(const std::function<Result()>& run, const std::function<void(CMsgDlg&)>& steps,
                     bool* pStepsRan = nullptr);

// The message window that is open now, or null.
CMsgDlg* OpenMsgDlg();

// One physical key, by its Qt key and the window system's key code (evdev code + 8), so
// left and right modifiers are told apart as on a real keyboard.
struct PhysicalKey {
    Qt::Key key;
    quint32 nNativeCode;
    Qt::KeyboardModifier modifier = Qt::NoModifier;
};

// Sends a press or release of the key to the widget, as the keyboard would.
void SendKey(QWidget* pTarget, const PhysicalKey& key, bool bPress, bool bAutoRepeat = false);

// Plays a key script on the widget: "+LCtrl +A -A *A -LCtrl" (+ press, - release, * a press
// repeated by a held key). Keys: LCtrl RCtrl LShift RShift LAlt RAlt LWin RWin, the letters
// A B C X Q, F5, Esc, Enter, Space, Up, Down, Delete.
void PlayKeys(QWidget* pTarget, const std::string& script);

// A left click in the middle of the widget.
void Click(QWidget* pWidget);

}  // namespace pexon::test
