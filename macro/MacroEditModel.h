// The macro the editor is editing: a copy of its record (name, id, play options) and the
// lines of its event list. Every change the editor makes goes here first; the event list
// only shows these lines and the recorder appends to them. Saving writes what was edited
// into the library's record of the macro, which stays the one that is written to its file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "macro/EventLines.h"
#include "macro/MacroRecord.h"
#include "macro/MacroRecorder.h"

namespace pexon {

class CMacroEditModel {
public:
    // Edits this record: its options as they are, its lines as the editor shows them (the
    // first ShownEventLimit(nMaxEvents) events).
    void Load(const MacroRecord& record, int nMaxEvents);
    // Nothing is edited: no record and no lines.
    void Clear();
    bool IsLoaded() const { return m_bLoaded; }

    // The record as loaded, with the options set since; its events are those it was loaded
    // with (the edited ones are Lines()).
    const MacroRecord& Record() const { return m_record; }
    const std::vector<EventLine>& Lines() const { return m_lines; }
    std::optional<EventLine> LineAt(std::size_t index) const;

    // Key lines (presses and releases, not pauses).
    std::size_t KeyLineCount() const;
    // Whether nMore key lines still fit in the events the macro holds.
    bool KeyLinesFit(std::size_t nMore) const;

    // ---- recording ----
    // A recording starts from an empty list.
    void StartRecording();
    // One recorded key event (`stamp`: the window system's time of it, 0 when unknown);
    // whatever the recorder takes is appended at the end.
    RecordResult RecordKey(CMacroRecorder& recorder, std::uint32_t nKey, bool bRelease, std::uint64_t stamp = 0);
    // The release the recorder still holds back, appended; nothing when there is none.
    std::optional<RecordResult> FlushHeldRelease(CMacroRecorder& recorder);

    // ---- editing lines ----
    // Puts the lines after the line at `after` (at the end when there is none, or it is past
    // the end); returns the index of the last one put in (the one to select), nothing when
    // `lines` is empty.
    std::optional<std::size_t> InsertLines(std::optional<std::size_t> after, const std::vector<EventLine>& lines);
    // A new key or pause length for a line; it stays a press, release or pause. A press's
    // release (the next release of its old key) gets the new key too, and so does a release's
    // press (the last press of its old key before it, with no release of that key between).
    // False when there is no such line.
    bool ModifyLine(std::size_t index, std::uint32_t value);
    // Removes a line; returns the index of the line that took its place, or of the new last
    // line when it was the last (so deleting again goes on), nothing when none is left or
    // there was no such line.
    std::optional<std::size_t> DeleteLine(std::size_t index);
    // The clean-up of CleanUpEventLines, done once on the lines; true when it changed them.
    bool CleanUp();

    // ---- options ----
    void SetAutoDelay(bool bAutoDelay);
    void SetPlayMode(MacroLoopMode mode);
    // The count of the counted play mode.
    void SetPlayCount(std::uint16_t count);

    // ---- saving ----
    // Writes what was edited into the library's record of this macro: the events made from
    // the lines (with the rules of every saved macro, EventLinesToRecord) and/or the options,
    // each part marked changed. The count is written only in the counted mode. The rest of
    // `target` (name, id, device buffer) is the library's and is left alone.
    void SaveInto(MacroRecord& target, bool bOptions, bool bEvents) const;

private:
    bool m_bLoaded = false;
    int m_nMaxEvents = 0;
    MacroRecord m_record = EmptyMacroRecord();
    std::vector<EventLine> m_lines;
};

}  // namespace pexon
