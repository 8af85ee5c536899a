// The macro folder as the function picker and the macro chooser show it: read from disk each
// time a window fills its tree, not from the library's own tree, with the checks the library
// makes when the program starts (the library's own folder walk) (files that are no valid macro record, or that use a mouse
// action the configuration does not allow, are left out).
//
// Only macros the macro list holds are offered: a macro the list does not hold (it refused
// it, or the file appeared after the program started) would do nothing on the device, since
// an apply writes the macros of the list. Without the option MacroDir the library is flat:
// sub-folders appear as empty folders.
#pragma once

#include <cstdint>
#include <optional>

namespace pexon {

class CTreeCtrlEx;
class MacroList;

// Fills `ctrl` afresh (top-level items first, in name order). Returns the number of macros
// listed.
int FillMacroFolderTree(CTreeCtrlEx& ctrl, const MacroList& macros);

// The macro id (low 24 bits) of the selected item; nothing when no macro is selected.
std::optional<std::uint32_t> SelectedMacroId(const CTreeCtrlEx& ctrl);

}  // namespace pexon
