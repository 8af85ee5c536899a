// A window's menu: items in order, each a command with a text, or a separator.
#pragma once

#include "installer/window/Messages.h"

#include <string>
#include <string_view>
#include <vector>

namespace pexon::quillet {

class CMenu {
public:
    struct Item {
        UINT nFlags;
        UINT nId;
        std::u16string strText;
    };

    // Adds an item at the end; a separator takes neither id nor text.
    void AppendMenu(UINT nFlags, UINT nIDNewItem = 0, std::u16string_view text = {});
    const std::vector<Item>& Items() const { return m_items; }

private:
    std::vector<Item> m_items;
};

}  // namespace pexon::quillet
