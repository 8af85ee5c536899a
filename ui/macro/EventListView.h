// The macro editor's event list: a skinned tree control whose lines are the presses,
// releases and pauses of the shown macro, each with its icon and its label (the key's name,
// or "n ms").
#pragma once

#include <QImage>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "macro/EventLines.h"
#include "ui/controls/TreeModel.h"

namespace pexon {

class CTreeCtrlEx;

// What a line shows: the key's name, or "n ms" for a pause.
std::u16string EventLineLabel(const EventLine& line);

// Shows the editor's lines (CMacroEditModel); it holds none of its own. The owner draws it
// again from the lines after every change; only the selection and the scrolling are the
// list's.
class CEventListView {
public:
    explicit CEventListView(CTreeCtrlEx& ctrl);

    // Shows these lines from the top (another macro, or lines the clean-up changed); the line
    // at `selected` (when there is one) is selected and in view.
    void SetLines(const std::vector<EventLine>& lines, std::optional<std::size_t> selected = std::nullopt);
    // Shows these lines where the list stands (an edit of the shown macro): rows that still
    // show the same line are kept, the scrolling too. The line at `selected` becomes the
    // selection (none: no selection), scrolled into view when bReveal.
    void Update(const std::vector<EventLine>& lines, std::optional<std::size_t> selected, bool bReveal);
    void Clear();
    // Appends a line at the end and scrolls it into view (recording).
    void Append(const EventLine& line);
    // The index of the selected line.
    std::optional<std::size_t> SelectedIndex() const;
    // What the rows show, read back from the control.
    std::vector<EventLine> ShownLines() const;

private:
    TreeItemId Insert(TreeItemId after, const EventLine& line);
    void Show(TreeItemId id, const EventLine& line);
    EventLine LineOf(TreeItemId id) const;
    const QImage& IconOf(EventKind kind) const;

    CTreeCtrlEx& m_ctrl;
    QImage m_icons[3];  // by EventKind: release, press, pause
};

}  // namespace pexon
