// The message window's everyday uses: a message, a yes/no question and a text prompt, each
// run modally over the given parent window (null: over no window).
#pragma once

#include <string>
#include <string_view>

class QWidget;

namespace pexon {

// A message with an OK button: 1 when OK was chosen, 2 when the window was closed otherwise.
int ShowMsg(QWidget* pParent, std::u16string_view text);

// A question with OK and Cancel: 1 when the user chose OK, else 0.
int ConfirmMsg(QWidget* pParent, std::u16string_view text);

// A text prompt: on OK with a non-empty text, that text (at most 259 characters) goes into
// out and the result is 1; otherwise out stays as it was and the result is 0.
// nMaxChars: how many characters the box takes (0: as many as the message window allows).
int InputMsg(QWidget* pParent, std::u16string_view prompt, std::u16string& out, int nMaxChars = 0);

}  // namespace pexon
