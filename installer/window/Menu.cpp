/*
 * Stores menu items in the order they are appended; a separator keeps its flags, with id and text
 * cleared.
 */
#include "installer/window/Menu.h"

namespace pexon::quillet {

void CMenu::AppendMenu(UINT nFlags, UINT nIDNewItem, std::u16string_view text) {
    if (nFlags & MF_SEPARATOR) {
        m_items.push_back({nFlags, 0, {}});
    } else {
        m_items.push_back({nFlags, nIDNewItem, std::u16string(text)});
    }
}

}  // namespace pexon::quillet
