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

class CEventListView {
public:
    explicit CEventListView(CTreeCtrlEx& ctrl);

    std::vector<EventLine> Lines() const;
    std::size_t Count() const;
    // Shows these lines; the line at `selected` (when there is one) is selected and in view,
    // else the last line is scrolled into view.
    void SetLines(const std::vector<EventLine>& lines, std::optional<std::size_t> selected = std::nullopt);
    void Clear();
    // Appends a line at the end and scrolls it into view (recording).
    void Append(const EventLine& line);
    // Puts the lines after the selected line, or at the end with none selected; the last of
    // them becomes selected.
    void InsertAfterSelection(const std::vector<EventLine>& lines);
    // The index of the selected line.
    std::optional<std::size_t> SelectedIndex() const;
    std::optional<EventLine> SelectedLine() const;
    void ReplaceSelected(const EventLine& line);
    void DeleteSelected();

private:
    TreeItemId Insert(TreeItemId after, const EventLine& line);
    EventLine LineOf(TreeItemId id) const;

    CTreeCtrlEx& m_ctrl;
    QImage m_icons[3];  // by EventKind: release, press, pause
};

}  // namespace pexon
