// Where the macro editor's parts lie in its client area (left, top, right, bottom as the
// catalogue writes rectangles): the two trees from the catalogue, the options column at
// Macro_Opt_X beside them, and the texts that go with each control.
#pragma once

#include <QRect>
#include <QSize>

namespace pexon {

struct Rect;

struct MacroDlgLayout {
    QRect exit;
    QRect library;     // rcMacroList
    QRect events;      // rcKeyList
    QRect record;
    QRect autoDelay;   // the check box
    QRect radioHeld;   // play mode 2: while the key is held
    QRect radioCount;  // play mode 0: a number of times
    QRect count;       // the count box beside radioCount
    QRect insert;
    // Under the trees (catalogue option MacOperBtn): new macro and delete under the library,
    // modify and delete line under the event list.
    QRect newMacro, deleteMacro, modifyLine, deleteLine;

    // Texts.
    QRect libraryTitle, eventsTitle;
    QRect insertTitle;  // the play-mode heading over the insert button
    QRect autoDelayText, radioHeldText, radioCountText;
    QRect countRange;  // "1 ~ n" beside the count box
    QRect hint;        // under the library when there are no operation buttons
};

MacroDlgLayout MakeMacroDlgLayout(QSize client, const Rect& rcMacroList, const Rect& rcKeyList, int nOptX);

}  // namespace pexon
