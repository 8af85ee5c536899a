#include "ui/macro/MacroDlgLayout.h"

#include "platform/Types.h"

namespace pexon {
namespace {

// A rectangle from its four edges (right and bottom excluded, as the catalogue means them).
QRect Edges(int left, int top, int right, int bottom) {
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QRect Edges(const Rect& rc) {
    return Edges(rc.left, rc.top, rc.right, rc.bottom);
}

// The text beside a check box or radio button: from 8 pixels right of it to the client's
// right edge, at the control's height.
QRect TextBeside(const QRect& control, int clientRight) {
    return Edges(control.right() + 1 + 8, control.top(), clientRight, control.bottom() + 1);
}

// The title over a tree.
QRect TitleOver(const QRect& tree) {
    return Edges(tree.left() + 2, tree.top() - 20, tree.left() + 140, tree.top());
}

}  // namespace

MacroDlgLayout MakeMacroDlgLayout(QSize client, const Rect& rcMacroList, const Rect& rcKeyList, int nOptX) {
    const int w = client.width();
    const int x = nOptX;
    const int t = rcKeyList.top;
    MacroDlgLayout l;
    l.exit = Edges(w - 36, 10, w - 16, 25);
    l.library = Edges(rcMacroList);
    l.events = Edges(rcKeyList);
    l.record = Edges(x, t, x + 148, t + 29);
    l.autoDelay = Edges(x, t + 55, x + 20, t + 73);
    l.radioHeld = Edges(x, t + 82, x + 16, t + 98);
    l.radioCount = Edges(x, t + 110, x + 16, t + 126);
    const int countLeft = l.radioCount.right() + 1 + 8;
    const int countTop = l.radioCount.bottom() + 1 + 5;
    l.count = Edges(countLeft, countTop, countLeft + 80, countTop + 22);
    l.insert = Edges(x, t + 195, x + 138, t + 210);

    const auto pairUnder = [](const QRect& tree, QRect& first, QRect& second) {
        first = Edges(tree.left(), tree.bottom() + 1 + 10, tree.left() + 92, tree.bottom() + 1 + 37);
        second = first.translated(first.width() + 5, 0);
    };
    pairUnder(l.library, l.newMacro, l.deleteMacro);
    pairUnder(l.events, l.modifyLine, l.deleteLine);

    l.libraryTitle = TitleOver(l.library);
    l.eventsTitle = TitleOver(l.events);
    l.insertTitle = Edges(l.insert.left(), l.insert.top() - 20, l.insert.left() + 200, l.insert.top());
    l.autoDelayText = TextBeside(l.autoDelay, w);
    l.radioHeldText = TextBeside(l.radioHeld, w);
    l.radioCountText = TextBeside(l.radioCount, w);
    l.countRange = Edges(l.count.right() + 1 + 10, l.count.top() + 5, l.count.right() + 1 + 90, l.count.top() + 25);
    l.hint = Edges(l.library.left(), l.library.bottom() + 1 + 10, l.library.left() + 400, l.library.bottom() + 1 + 30);
    return l;
}

}  // namespace pexon
