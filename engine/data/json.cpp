/*
 * Looks up values in a parsed JSON tree, turns text into such a tree and writes strings back as
 * JSON. Parsing goes from quick to thorough: the plain reader first, then a scan for depth, then
 * the full parser, whose exceptions become an error text. Lookups on a wrong type or a missing key
 * give the absent node, so they can be chained without checks in between.
 */
#include "engine/data/json.h"

#include "engine/data/json_plain_reader.h"

#include <fmt/format.h>

namespace engine {

JsonNode JsonNode::operator[](std::string_view key) const {
    if (!isObject()) return {};
    auto it = m_value->find(key);
    return it == m_value->end() ? JsonNode() : JsonNode(*it);
}

JsonNode JsonNode::operator[](size_t index) const {
    if (!isArray() || index >= m_value->size()) return {};
    return JsonNode((*m_value)[index]);
}

size_t JsonNode::size() const {
    if (isArray() || isObject()) return m_value->size();
    return 0;
}

std::string JsonNode::text() const {
    if (!m_value) return {};
    switch (m_value->type()) {
    case OrderedJson::value_t::string:
        return m_value->get_ref<const std::string&>();
    case OrderedJson::value_t::boolean:
        return m_value->get<bool>() ? "true" : "false";
    case OrderedJson::value_t::number_integer:
    case OrderedJson::value_t::number_unsigned:
    case OrderedJson::value_t::number_float:
        return m_value->dump();
    default:
        return {};
    }
}

// The view points into the tree, so it is valid only while the document lives and that value is
// unchanged.
std::string_view JsonNode::stringView() const {
    if (!isString()) return {};
    return m_value->get_ref<const std::string&>();
}

namespace {

// Finds the first place where arrays and objects nest deeper than maxDepth, outside strings; the parser
// itself would accept any depth.
size_t findTooDeep(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quotation mark does not
            // end the string and brackets after it are not counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, "[[[" returns 2, the byte of the bracket that goes too deep.
            if (++depth > maxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

} // namespace

JsonDocument::JsonDocument() : m_value(std::make_unique<OrderedJson>()) {}

JsonDocument JsonDocument::parse(std::string_view text, int maxDepth) {
    JsonDocument doc;
    // Nearly every text the game reads is well formed and plain; the full parser below reads the rest and
    // words the errors. A text the quick reader takes nests no deeper than maxDepth.
    if (readPlainJson(text, maxDepth, *doc.m_value)) return doc;
    // A refusal by the quick reader does not say why, so depth is checked here, before the full
    // parser builds anything.
    size_t deep = findTooDeep(text, maxDepth);
    if (deep != std::string_view::npos) {
        doc.m_error = fmt::format("nesting deeper than {} levels at byte {}", maxDepth, deep);
        return doc;
    }
    try {
        *doc.m_value = OrderedJson::parse(text.begin(), text.end());
    } catch (const OrderedJson::exception& e) {
        doc.m_error = e.what();
        *doc.m_value = nullptr;
        // ok() is judged by an empty error text alone, so a failure must leave some words here.
        if (doc.m_error.empty()) doc.m_error = "parse error";
    }
    return doc;
}

void appendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20)
                out += fmt::format("\\u{:04x}", c);
            else
                out += ch;
        }
    }
    out += '"';
}

std::string jsonString(std::string_view text) {
    std::string out;
    appendJsonString(out, text);
    return out;
}

} // namespace engine
