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
    if (line.kind == EventKind::Delay) return FormatU16("%u ms", unsigned(line.value));
    // The mouse actions a macro holds beyond the three buttons have names only here.
    switch (line.value) {
        case kFireMouseForward: return Text("tc_forward");
        case kFireMouseBack: return Text("tc_back");
        case kWheelUpCode: return Text("tc_scrollup");
        case kWheelDownCode: return Text("tc_scrolldown");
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
    if (!info) return {};
    return EventLine{EventKind(info->nKind), info->value};
}

std::vector<EventLine> CEventListView::Lines() const {
    std::vector<EventLine> lines;
    for (TreeItemId id : m_ctrl.GetChildren(kNoTreeItem)) lines.push_back(LineOf(id));
    return lines;
}

std::size_t CEventListView::Count() const {
    return m_ctrl.GetChildren(kNoTreeItem).size();
}

TreeItemId CEventListView::Insert(TreeItemId after, const EventLine& line) {
    const int kind = int(line.kind) <= int(EventKind::Delay) ? int(line.kind) : int(EventKind::Delay);
    return m_ctrl.InsertItemAfter(kNoTreeItem, after,
                                  TreeItemInfo{.label = EventLineLabel(line),
                                               .icon = m_icons[kind],
                                               .value = line.value,
                                               .nKind = std::uint8_t(line.kind)});
}

void CEventListView::SetLines(const std::vector<EventLine>& lines, std::optional<std::size_t> selected) {
    m_ctrl.DeleteAllItems();
    TreeItemId last = kNoTreeItem;
    TreeItemId toSelect = kNoTreeItem;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        last = Insert(last, lines[i]);
        if (selected && *selected == i) toSelect = last;
    }
    m_ctrl.SelectItem(toSelect);
    if (toSelect != kNoTreeItem) m_ctrl.EnsureVisible(toSelect);
}

void CEventListView::Clear() {
    m_ctrl.DeleteAllItems();
}

void CEventListView::Append(const EventLine& line) {
    const auto children = m_ctrl.GetChildren(kNoTreeItem);
    const TreeItemId id = Insert(children.empty() ? kNoTreeItem : children.back(), line);
    m_ctrl.EnsureVisible(id);
}

void CEventListView::InsertAfterSelection(const std::vector<EventLine>& lines) {
    TreeItemId after = m_ctrl.GetSelectedItem();
    if (after == kNoTreeItem) {
        const auto children = m_ctrl.GetChildren(kNoTreeItem);
        after = children.empty() ? kNoTreeItem : children.back();
    }
    for (const EventLine& line : lines) after = Insert(after, line);
    if (after == kNoTreeItem) return;
    m_ctrl.SelectItem(after);
    m_ctrl.EnsureVisible(after);
}

std::optional<std::size_t> CEventListView::SelectedIndex() const {
    const TreeItemId selected = m_ctrl.GetSelectedItem();
    const auto children = m_ctrl.GetChildren(kNoTreeItem);
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (children[i] == selected) return i;
    }
    return std::nullopt;
}

std::optional<EventLine> CEventListView::SelectedLine() const {
    const TreeItemId selected = m_ctrl.GetSelectedItem();
    if (selected == kNoTreeItem) return std::nullopt;
    return LineOf(selected);
}

void CEventListView::ReplaceSelected(const EventLine& line) {
    const TreeItemId selected = m_ctrl.GetSelectedItem();
    if (selected == kNoTreeItem) return;
    m_ctrl.SetItemText(selected, EventLineLabel(line));
    m_ctrl.SetItemValue(selected, line.value);
}

void CEventListView::DeleteSelected() {
    const auto index = SelectedIndex();
    if (!index) return;
    m_ctrl.DeleteItem(m_ctrl.GetSelectedItem());
    // The line that took its place is selected, so Delete pressed again goes on deleting.
    const auto children = m_ctrl.GetChildren(kNoTreeItem);
    if (children.empty()) return;
    const TreeItemId next = children[std::min(*index, children.size() - 1)];
    m_ctrl.SelectItem(next);
    m_ctrl.EnsureVisible(next);
}

}  // namespace pexon
