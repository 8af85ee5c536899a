/*
 * Holds an editable copy of one macro record together with the event lines the editor shows, and
 * applies every edit to those lines until SaveInto writes them back into a library record. Load
 * sets m_nMaxEvents, which gives the line limit used by KeyLinesFit and by saving; before any Load
 * it is 0, which means 90 lines. The recorder appends straight into m_lines. Line edits keep a
 * press and its release on the same key. Play options live in m_record and are copied out only by
 * SaveInto, and only when asked.
 */
#include "macro/MacroEditModel.h"

#include <algorithm>
#include <utility>

namespace pexon {

void CMacroEditModel::Load(const MacroRecord& record, int nMaxEvents) {
    m_bLoaded = true;
    m_nMaxEvents = nMaxEvents;
    m_record = record;
    // The lines come from the first ShownEventLimit events only, and saving clears every event
    // slot before writing, so events past that limit do not survive a save.
    m_lines = RecordToEventLines(record, nMaxEvents);
}

void CMacroEditModel::Clear() {
    m_bLoaded = false;
    // m_nMaxEvents keeps its last value, so a later edit without Load still uses the old limit.
    m_record = EmptyMacroRecord();
    m_lines.clear();
}

std::optional<EventLine> CMacroEditModel::LineAt(std::size_t index) const {
    if (index >= m_lines.size()) return std::nullopt;
    return m_lines[index];
}

std::size_t CMacroEditModel::KeyLineCount() const {
    // Pauses take no event slot, because saving folds each pause into the key event before it;
    // only press and release lines count here.
    return std::size_t(std::count_if(m_lines.begin(), m_lines.end(), [](const EventLine& l) {
        return l.kind != EventKind::Delay;
    }));
}

bool CMacroEditModel::KeyLinesFit(std::size_t nMore) const {
    // With nMaxEvents 0 the limit is 90, so 88 key lines leave room for 2 more but not for 3.
    return KeyLineCount() + nMore <= ShownEventLimit(m_nMaxEvents);
}

void CMacroEditModel::StartRecording() {
    m_lines.clear();
}

RecordResult CMacroEditModel::RecordKey(CMacroRecorder& recorder, std::uint32_t nKey, bool bRelease,
                                        std::uint64_t stamp) {
    // The recorder gets m_lines itself, so whatever it takes lands at the end of the list with no
    // copy.
    return recorder.OnKey(nKey, bRelease, m_lines, stamp);
}

std::optional<RecordResult> CMacroEditModel::FlushHeldRelease(CMacroRecorder& recorder) {
    return recorder.FlushHeldRelease(m_lines);
}

std::optional<std::size_t> CMacroEditModel::InsertLines(std::optional<std::size_t> after,
                                                        const std::vector<EventLine>& lines) {
    if (lines.empty()) return std::nullopt;
    // For example, after = 2 in a 5-line list inserts at 3, while after = 7 or no index inserts at
    // 5, the end.
    const std::size_t at = after && *after < m_lines.size() ? *after + 1 : m_lines.size();
    m_lines.insert(m_lines.begin() + std::ptrdiff_t(at), lines.begin(), lines.end());
    // Cannot underflow because empty input returned above; inserting 2 lines at 3 returns 4.
    return at + lines.size() - 1;
}

bool CMacroEditModel::ModifyLine(std::size_t index, std::uint32_t value) {
    if (index >= m_lines.size()) return false;
    // The old line is kept because its key is needed to find the partner after the value is
    // overwritten.
    const EventLine line = m_lines[index];
    m_lines[index].value = value;
    if (line.kind == EventKind::Delay || line.value == value) return true;
    // A press and its release change together: otherwise the device is told to press one key
    // and release another, and the first stays down after the macro.
    if (line.kind == EventKind::Press) {
        for (std::size_t j = index + 1; j < m_lines.size(); ++j) {
            // Only a release of the old key matches, and only the first one after the press
            // changes; with none, only the press changes.
            if (m_lines[j] == EventLine{EventKind::Release, line.value}) {
                m_lines[j].value = value;
                break;
            }
        }
        return true;
    }
    // A release belongs to the last press of its key before it, unless that key was released
    // in between (then that press has its own release and this one has none).
    for (std::size_t j = index; j-- > 0;) {
        if (m_lines[j].kind == EventKind::Delay || m_lines[j].value != line.value) continue;
        // If the nearest line of the old key is a release, that release closes an earlier press,
        // so the walk stops and nothing else changes; e.g. Press A, Release A, Release A at index
        // 2 stops at index 1.
        if (m_lines[j].kind == EventKind::Press) m_lines[j].value = value;
        break;
    }
    return true;
}

std::optional<std::size_t> CMacroEditModel::DeleteLine(std::size_t index) {
    if (index >= m_lines.size()) return std::nullopt;
    m_lines.erase(m_lines.begin() + std::ptrdiff_t(index));
    if (m_lines.empty()) return std::nullopt;
    // Deleting index 4 of 5 lines returns 3, and deleting index 1 returns 1, the line that moved
    // up.
    return std::min(index, m_lines.size() - 1);
}

bool CMacroEditModel::CleanUp() {
    // Works on a copy so the comparison can tell the caller whether anything changed; m_lines is
    // not touched when nothing did.
    std::vector<EventLine> cleaned = m_lines;
    CleanUpEventLines(cleaned);
    if (cleaned == m_lines) return false;
    m_lines = std::move(cleaned);
    return true;
}

void CMacroEditModel::SetAutoDelay(bool bAutoDelay) {
    // Stored as 0 or 1, the same form NormalizeMacroOptions gives.
    m_record.bAutoDelay = bAutoDelay ? 1 : 0;
}

void CMacroEditModel::SetPlayMode(MacroLoopMode mode) {
    m_record.dwLoopMode = mode;
}

void CMacroEditModel::SetPlayCount(std::uint16_t count) {
    m_record.wLoopCount = count;
}

void CMacroEditModel::SaveInto(MacroRecord& target, bool bOptions, bool bEvents) const {
    if (bEvents) {
        // EventLinesToRecord takes the lines by value, so its clean-up works on a copy and the
        // lines the editor shows stay as they are.
        EventLinesToRecord(m_lines, target, m_nMaxEvents);
        // The dirty flags are OR'd in, so saving events and options in separate calls marks both
        // parts.
        target.dwDirtyFlags |= kMacroEventsDirty;
    }
    if (bOptions) {
        target.bAutoDelay = m_record.bAutoDelay;
        target.dwLoopMode = m_record.dwLoopMode;
        // In the other play modes the target keeps the count it already had.
        if (m_record.dwLoopMode == kLoopCounted) target.wLoopCount = m_record.wLoopCount;
        target.dwDirtyFlags |= kMacroOptionsDirty;
    }
}

}  // namespace pexon
