/*
 * Parses XML text into a pugixml tree, hands out small handles to its elements, and turns a tree
 * of XmlNode back into text. A parse either leaves a complete tree with one root element or an
 * empty one with an error message, so lookups after a failure find nothing. Handles hold a bare
 * node pointer into the document; an empty handle answers each query with an empty result, which
 * lets calls be chained without a check at every step. Searching and writing both use loops in
 * place of recursion.
 */
#include "engine/data/xml.h"

#include "engine/core/log.h"
#include "engine/data/files.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <type_traits>

namespace engine {
namespace {

pugi::xml_node nodeOf(pugi::xml_node_struct* node) {
    return pugi::xml_node(node);
}

// The type is tested as well as the name because other node kinds, such as processing
// instructions, have names too.
bool named(const pugi::xml_node& node, std::string_view name) {
    return node.type() == pugi::node_element && std::string_view(node.name()) == name;
}

std::string_view trimBlanks(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Walks the subtree below start in document order without recursion: documents come from servers, and
// their depth is theirs to choose.
template <typename Visit> void walkBelow(const pugi::xml_node& start, Visit&& visit) {
    pugi::xml_node cur = start.first_child();
    while (cur) {
        visit(cur);
        if (cur.first_child()) {
            cur = cur.first_child();
            continue;
        }
        // Climbs until some ancestor has a next sibling. Testing for start first keeps the walk
        // inside the subtree: the siblings of start itself are never visited.
        while (cur != start && !cur.next_sibling())
            cur = cur.parent();
        if (cur == start) break;
        cur = cur.next_sibling();
    }
}

// The start node is not tested itself. XmlElement::descendants relies on this to leave out its own
// element, and XmlDocument::elementsByName starts at the document node, so the root is included.
// The wrap function is passed in because the XmlElement constructor is private: a lambda written
// inside a member of XmlElement or of its friend XmlDocument may call it, this function may not.
std::vector<XmlElement> collectNamed(const pugi::xml_node& start, std::string_view name,
                                     XmlElement (*wrap)(pugi::xml_node_struct*)) {
    std::vector<XmlElement> out;
    walkBelow(start, [&](const pugi::xml_node& n) {
        if (named(n, name)) out.push_back(wrap(n.internal_object()));
    });
    return out;
}

bool isNameStart(unsigned char c) {
    // Every byte from 0x80 up is accepted, so names in UTF-8 pass without being decoded. The
    // parameter must be unsigned: as a signed char such a byte would be negative and fail the
    // comparison.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
}

bool isXmlName(std::string_view name) {
    if (name.empty() || !isNameStart(static_cast<unsigned char>(name.front()))) return false;
    return std::all_of(name.begin(), name.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
    });
}

} // namespace

template <typename T> std::optional<T> parseXmlNumber(std::string_view text) {
    text = trimBlanks(text);
    // from_chars takes no leading '+', so one is dropped here. "+-5" and "++5" keep theirs and are
    // refused below.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    T value{};
    const char* end = text.data() + text.size();
    std::from_chars_result r;
    if constexpr (std::is_floating_point_v<T>)
        r = std::from_chars(text.data(), end, value, std::chars_format::general);
    else
        r = std::from_chars(text.data(), end, value, 10);
    // Text left over means refusal: "1,000" stops at the comma, "0x10" at the x, and "12.5" read
    // as an int at the point.
    if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars reads "inf" and "nan" as valid floating values, so they are turned away here.
        if (!std::isfinite(value)) return std::nullopt;
    }
    return value;
}

// The template body is in this file only, so other files can use just the types listed here. A new
// type needs a line here and an extern one in the header.
template std::optional<int> parseXmlNumber<int>(std::string_view);
template std::optional<long long> parseXmlNumber<long long>(std::string_view);
template std::optional<float> parseXmlNumber<float>(std::string_view);
template std::optional<double> parseXmlNumber<double>(std::string_view);

// --- XmlElement ---

std::string_view XmlElement::name() const {
    return m_node ? std::string_view(nodeOf(m_node).name()) : std::string_view();
}

bool XmlElement::hasAttribute(std::string_view name) const {
    return attribute(name).has_value();
}

// Searches in document order, so the first of two attributes with the same name wins. The view
// points into the document's own storage and must not outlive it.
std::optional<std::string_view> XmlElement::attribute(std::string_view name) const {
    if (!m_node) return std::nullopt;
    for (const pugi::xml_attribute& a : nodeOf(m_node).attributes())
        if (std::string_view(a.name()) == name) return std::string_view(a.value());
    return std::nullopt;
}

std::string_view XmlElement::attributeOr(std::string_view name, std::string_view fallback) const {
    return attribute(name).value_or(fallback);
}

std::vector<XmlAttribute> XmlElement::attributes() const {
    std::vector<XmlAttribute> out;
    if (!m_node) return out;
    for (const pugi::xml_attribute& a : nodeOf(m_node).attributes())
        out.push_back({a.name(), a.value()});
    return out;
}

// For <a>x<b>y</b>z</a> this gives "xz": both text pieces are joined and the y inside b is
// skipped.
std::string XmlElement::text() const {
    std::string out;
    if (!m_node) return out;
    for (const pugi::xml_node& c : nodeOf(m_node).children())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
    return out;
}

XmlElement XmlElement::parent() const {
    if (!m_node) return {};
    const pugi::xml_node p = nodeOf(m_node).parent();
    // The parent of the root is pugixml's document node, not an element, hence the type test.
    return p.type() == pugi::node_element ? XmlElement(p.internal_object()) : XmlElement();
}

XmlElement XmlElement::firstChild(std::string_view name) const {
    if (!m_node) return {};
    for (const pugi::xml_node& c : nodeOf(m_node).children())
        if (c.type() == pugi::node_element && (name.empty() || std::string_view(c.name()) == name))
            return XmlElement(c.internal_object());
    return {};
}

std::vector<XmlElement> XmlElement::children(std::string_view name) const {
    std::vector<XmlElement> out;
    if (!m_node) return out;
    for (const pugi::xml_node& c : nodeOf(m_node).children())
        if (c.type() == pugi::node_element && (name.empty() || std::string_view(c.name()) == name))
            out.push_back(XmlElement(c.internal_object()));
    return out;
}

std::vector<XmlElement> XmlElement::descendants(std::string_view name) const {
    if (!m_node) return {};
    return collectNamed(nodeOf(m_node), name, [](pugi::xml_node_struct* n) { return XmlElement(n); });
}

// --- XmlDocument ---

XmlDocument::XmlDocument() : m_doc(std::make_unique<pugi::xml_document>()) {}
// Defined here, where pugi::xml_document is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
XmlDocument::~XmlDocument() = default;
// A moved-from document is left with a null m_doc, which is why root() and elementsByName() test
// the pointer.
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

XmlDocument XmlDocument::parse(std::string_view text) {
    XmlDocument doc;
    const pugi::xml_parse_result result =
        doc.m_doc->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    std::ptrdiff_t faultOffset = result.offset;
    std::string what = result.description();
    if (result.status == pugi::status_ok) {
        // pugixml takes fragments with several top-level elements; a document has one.
        pugi::xml_node extra = doc.m_doc->document_element().next_sibling();
        // Only a second element counts as a fault; other nodes after the root are passed over.
        while (extra && extra.type() != pugi::node_element)
            extra = extra.next_sibling();
        if (!extra) return doc;
        faultOffset = extra.offset_debug();
        what = "more than one root element";
    }

    // Clamped to the text, because the reported offset can be negative when pugixml has no
    // position to give, and substr throws for one past the end.
    const size_t offset =
        std::min(static_cast<size_t>(std::max<std::ptrdiff_t>(faultOffset, 0)), text.size());
    const std::string_view before = text.substr(0, offset);
    // Lines and columns count from 1, columns in bytes. With offset 6 and the only earlier line
    // break at 4, the line is 2 and the column 1 + 6 - 5 = 2.
    const size_t line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
    const size_t lineStart = before.rfind('\n');
    const size_t column = 1 + offset - (lineStart == std::string_view::npos ? 0 : lineStart + 1);
    doc.m_error = fmt::format("XML error at offset {} (line {}, column {}): {}", offset, line, column, what);
    // Whatever pugixml built before the fault is not handed out.
    doc.m_doc->reset();
    return doc;
}

XmlDocument XmlDocument::load(const std::string& path) {
    std::string reason;
    const auto text = Files::readText(path, &reason);
    if (!text) {
        XmlDocument doc;
        doc.m_error = "XML error: " + reason;
        return doc;
    }
    XmlDocument doc = parse(*text);
    if (!doc.ok()) doc.m_error = fmt::format("{} in '{}'", doc.m_error, path);
    return doc;
}

XmlElement XmlDocument::root() const {
    if (!m_doc) return {};
    const pugi::xml_node r = m_doc->document_element();
    return r ? XmlElement(r.internal_object()) : XmlElement();
}

std::vector<XmlElement> XmlDocument::elementsByName(std::string_view name) const {
    if (!m_doc) return {};
    return collectNamed(*m_doc, name, [](pugi::xml_node_struct* n) { return XmlElement(n); });
}

// --- writing ---

std::optional<std::string> writeXml(const XmlNode& root, const XmlWriteOptions& options, std::string* error) {
    // Lets each check below leave with a single return. The half-built pugixml tree is dropped
    // with it, so a bad name deep in the tree yields no partial text.
    const auto refuse = [&](std::string message) -> std::optional<std::string> {
        if (error)
            *error = std::move(message);
        else
            Log::warning(message);
        return std::nullopt;
    };

    pugi::xml_document doc;
    if (options.declaration) {
        pugi::xml_node decl = doc.append_child(pugi::node_declaration);
        decl.append_attribute("version") = "1.0";
        decl.append_attribute("encoding") = "utf-8";
    }
    // Built without recursion, like the reader walks, so that a deep tree cannot exhaust the stack.
    std::vector<std::pair<const XmlNode*, pugi::xml_node>> pending = {{&root, doc}};
    // Each entry pairs a node still to be written with the pugixml node it goes under. An element
    // is appended when its entry is popped, before its children are pushed, so their parent always
    // exists.
    while (!pending.empty()) {
        // Copies the pair, since pop_back destroys the entry on the stack.
        auto [node, parent] = pending.back();
        pending.pop_back();
        if (!isXmlName(node->name))
            return refuse(fmt::format("XML element name '{}' is not valid", node->name));
        pugi::xml_node element = parent.append_child(node->name.c_str());
        for (const auto& [name, value] : node->attributes) {
            if (!isXmlName(name))
                return refuse(fmt::format("XML attribute name '{}' of '{}' is not valid", name, node->name));
            element.append_attribute(name.c_str()) = value.c_str();
        }
        // Text is placed before all child elements. Empty text adds no node.
        if (!node->text.empty()) element.append_child(pugi::node_pcdata).set_value(node->text.c_str());
        // Reversed onto the stack so that children come out in their order.
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
            pending.emplace_back(&*it, element);
    }

    std::ostringstream out;
    // Stops pugixml from adding a declaration of its own when the option is off. The declaration
    // node built above is an ordinary part of the tree and is written regardless of this flag.
    unsigned flags = pugi::format_no_declaration;
    flags |= options.indent ? pugi::format_indent : pugi::format_raw;
    doc.save(out, "  ", flags, pugi::encoding_utf8);
    return out.str();
}

} // namespace engine
