#include "app/TextTable.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include <pugixml.hpp>

#include "app/HtmlEntities.h"
#include "app/TextEncoding.h"
#include "app/TextKeys.h"
#include "platform/Text.h"

namespace pexon {
namespace {

// A language file is a few tens of kilobytes; anything this large is not one.
constexpr std::uintmax_t kMaxTextFileSize = 16u * 1024u * 1024u;

// References are decoded by our own pass (pugixml knows only the XML five), so the reader
// keeps them as written. Comments, processing instructions and the doctype are parsed only so
// that an unterminated one is caught.
constexpr unsigned kParseOptions = (pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_comments |
                                    pugi::parse_pi | pugi::parse_declaration | pugi::parse_doctype) &
                                   ~pugi::parse_escapes;

const std::u16string& Empty() {
    static const std::u16string empty;
    return empty;
}

// The key's text: the element's own character data with references decoded; CDATA sections,
// comments and child elements inside it are not part of the text.
std::u16string ElementText(const pugi::xml_node& element) {
    std::string raw;
    for (const pugi::xml_node& child : element.children())
        if (child.type() == pugi::node_pcdata) raw += child.value();
    return Utf8ToUtf16(DecodeCharacterReferences(raw));
}

// Only the first `config` at each level is searched, going one `config` deeper each time
// the key is not found.
pugi::xml_node FindKey(const pugi::xml_node& root, const char* key) {
    for (pugi::xml_node config = root.child("config"); config; config = config.child("config"))
        if (pugi::xml_node element = config.child(key)) return element;
    return {};
}

}  // namespace

TextLoadResult TextTable::Load(const std::filesystem::path& path) {
    m_texts.clear();
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return {TextLoadStatus::Unreadable, "cannot read the file: " + ec.message()};
    if (size > kMaxTextFileSize) return {TextLoadStatus::TooLarge, "too large for a language file"};
    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad() || !file.is_open()) return {TextLoadStatus::Unreadable, "cannot read the file"};
    return LoadFromBytes(bytes);
}

TextLoadResult TextTable::LoadFromBytes(std::string_view bytes) {
    m_texts.clear();
    if (bytes.size() > kMaxTextFileSize) return {TextLoadStatus::TooLarge, "too large for a language file"};
    const std::string text = DecodeTextBytes(bytes);

    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8);
    if (!parsed)
        return {TextLoadStatus::Malformed,
                std::string("not a well-formed document: ") + parsed.description() + " at offset " +
                    std::to_string(parsed.offset)};
    pugi::xml_node root;
    for (const pugi::xml_node& node : document.children()) {
        if (node.type() != pugi::node_element) continue;
        // The reader accepts several top-level elements; a document has exactly one.
        if (root) return {TextLoadStatus::Malformed, "not a well-formed document: a second root element"};
        root = node;
    }

    for (const std::string& key : TextKeys()) {
        const pugi::xml_node element = FindKey(root, key.c_str());
        m_texts[key] = element ? ElementText(element) : std::u16string();
    }
    return {};
}

const std::u16string& TextTable::Get(std::string_view key) const {
    const auto it = m_texts.find(key);
    return it == m_texts.end() ? Empty() : it->second;
}

const std::u16string& TextTable::Get(std::string_view prefix, int number) const {
    return Get(NumberedKey(prefix, number));
}

TextTable& Texts() {
    static TextTable table;
    return table;
}

void LoadTexts(const std::filesystem::path& path) { Texts().Load(path); }

const std::u16string& Text(std::string_view key) { return Texts().Get(key); }

const std::u16string& Text(std::string_view prefix, int number) { return Texts().Get(prefix, number); }

}  // namespace pexon
