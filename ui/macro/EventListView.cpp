/*
 * Turns the editor's event lines into rows of the tree control and reads them back. Each row is a
 * top-level item whose stored kind and value are the line itself, so LineOf and ShownLines need no
 * copy of the lines. SetLines rebuilds from scratch, Update reconciles row by row in place, and
 * Append adds at the end during recording. Insert and Show are the only writers of a row's label,
 * icon, value and kind, so a row always reads back as the line it shows.
 */
#include "ui/macro/EventListView.h"

#include "app/TextTable.h"
#include "keys/KeyEntry.h"
#include "keys/KeyName.h"
#include "macro/MacroRecord.h"
#include "platform/Text.h"
#include "ui/controls/Skin.h"
#include "ui/controls/TreeCtrlEx.h"
#include "ui/main/LanguageKeyTexts.h"

#include <algorithm>

namespace pexon {

std::u16string EventLineLabel(const EventLine& line) {
    // A pause's value is its length in milliseconds; e.g. 120 shows as "120 ms".
    if (line.kind == EventKind::Delay) return FormatU16("%u ms", unsigned(line.value));
    // The mouse actions a macro holds beyond the three buttons have names only here.
    switch (line.value) {
        case kFireMouseForward: return Text("tc_forward");
        case kFireMouseBack: return Text("tc_back");
        case kWheelUpCode: return Text("tc_scrollup");
        case kWheelDownCode: return Text("tc_scrolldown");
        // Any other value is a key code, named in the current language.
        default: return KeyName(line.value, CLanguageKeyTexts());
    }
}

CEventListView::CEventListView(CTreeCtrlEx& ctrl) : m_ctrl(ctrl) {
    CSkin& skin = CSkin::Instance();
    m_icons[int(EventKind::Release)] = skin.Image(u"UP_N.png");
    m_icons[int(EventKind::Press)] = skin.Image(u"DN_N.png");
    m_icons[int(EventKind::Delay)] = skin.Image(u"TM_N.png");
}

EventLine CEventListView::LineOf(TreeItemId id) const {
    const auto info = m_ctrl.GetItem(id);
    // A row the control does not know reads as a default EventLine.
    if (!info) return {};
    return EventLine{EventKind(info->nKind), info->value};
}

std::vector<EventLine> CEventListView::ShownLines() const {
    std::vector<EventLine> lines;
    for (TreeItemId id : m_ctrl.GetChildren(kNoTreeItem)) lines.push_back(LineOf(id));
    return lines;
}

const QImage& CEventListView::IconOf(EventKind kind) const {
    // Kinds past Delay fall back to the pause icon instead of reading past the three icons.
    return m_icons[int(kind) <= int(EventKind::Delay) ? int(kind) : int(EventKind::Delay)];
}

TreeItemId CEventListView::Insert(TreeItemId after, const EventLine& line) {
    // Rows are always top-level, which ShownLines, Append and SelectedIndex rely on when they list
    // kNoTreeItem's children.
    return m_ctrl.InsertItemAfter(kNoTreeItem, after,
                                  TreeItemInfo{.label = EventLineLabel(line),
                                               .icon = IconOf(line.kind),
                                               .value = line.value,
                                               .nKind = std::uint8_t(line.kind)});
}

void CEventListView::Show(TreeItemId id, const EventLine& line) {
    m_ctrl.SetItemText(id, EventLineLabel(line));
    m_ctrl.SetItemIcon(id, IconOf(line.kind));
    m_ctrl.SetItemValue(id, line.value);
    m_ctrl.SetItemKind(id, std::uint8_t(line.kind));
}

void CEventListView::SetLines(const std::vector<EventLine>& lines, std::optional<std::size_t> selected) {
    m_ctrl.DeleteAllItems();
    TreeItemId last = kNoTreeItem;
    TreeItemId toSelect = kNoTreeItem;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        last = Insert(last, lines[i]);
        // Only the row made for index selected is kept; an index past the end leaves toSelect
        // empty, and SelectItem(kNoTreeItem) then clears the selection.
        if (selected && *selected == i) toSelect = last;
    }
    m_ctrl.SelectItem(toSelect);
    if (toSelect != kNoTreeItem) m_ctrl.EnsureVisible(toSelect);
}

void CEventListView::Update(const std::vector<EventLine>& lines, std::optional<std::size_t> selected, bool bReveal) {
    std::vector<TreeItemId> rows = m_ctrl.GetChildren(kNoTreeItem);
    // Rows are kept by their place: the row under the pointer and the scrolling stay put.
    for (std::size_t i = 0; i < rows.size() && i < lines.size(); ++i) {
        // Only rows whose line differs are rewritten.
        if (LineOf(rows[i]) != lines[i]) Show(rows[i], lines[i]);
    }
    // Surplus rows go from the end; e.g. 5 rows for 3 lines deletes rows 3 and 4 and keeps three
    // ids.
    for (std::size_t i = lines.size(); i < rows.size(); ++i) m_ctrl.DeleteItem(rows[i]);
    rows.resize(std::min(rows.size(), lines.size()));
    for (std::size_t i = rows.size(); i < lines.size(); ++i) {
        // Missing lines are inserted after the last kept row, each after the one just inserted.
        rows.push_back(Insert(rows.empty() ? kNoTreeItem : rows.back(), lines[i]));
    }
    // selected must index the new lines; past the end it clears the selection.
    const TreeItemId toSelect = selected && *selected < rows.size() ? rows[*selected] : kNoTreeItem;
    m_ctrl.SelectItem(toSelect);
    if (bReveal && toSelect != kNoTreeItem) m_ctrl.EnsureVisible(toSelect);
}

void CEventListView::Clear() {
    m_ctrl.DeleteAllItems();
}

void CEventListView::Append(const EventLine& line) {
    const auto children = m_ctrl.GetChildren(kNoTreeItem);
    // Inserting after the last child makes the line the new last row.
    const TreeItemId id = Insert(children.empty() ? kNoTreeItem : children.back(), line);
    m_ctrl.EnsureVisible(id);
}

std::optional<std::size_t> CEventListView::SelectedIndex() const {
    const TreeItemId selected = m_ctrl.GetSelectedItem();
    const auto children = m_ctrl.GetChildren(kNoTreeItem);
    for (std::size_t i = 0; i < children.size(); ++i) {
        // A row's place among the top-level rows is its line's index; no selection, or one not
        // found there, gives nullopt.
        if (children[i] == selected) return i;
    }
    return std::nullopt;
}

}  // namespace pexon
