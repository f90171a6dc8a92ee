// XML reading and writing on pugixml.
//
// Reading: XmlDocument::parse never throws; malformed text gives a document whose error() says what and
// where. XmlElement is a light handle into its document (valid while the document lives) with elements by
// name in document order, children, attributes (present versus empty), text and numbers read the same way
// in every locale.
// Writing: XmlNode is a plain tree (name, attributes in order, text, children) turned into XML text.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pugi {
class xml_document;
struct xml_node_struct;
} // namespace pugi

namespace engine {

// A decimal number, the same in every locale: whole ("12", "-3", "+7") for integer types, also fractions
// and exponents ("0.5", "-1e3") for floating types. Surrounding ASCII blanks are allowed; thousands
// separators, hex, infinities and NaN are not. None for anything else, or out of range for T.
template <typename T> std::optional<T> parseXmlNumber(std::string_view text);
extern template std::optional<int> parseXmlNumber<int>(std::string_view);
extern template std::optional<long long> parseXmlNumber<long long>(std::string_view);
extern template std::optional<float> parseXmlNumber<float>(std::string_view);
extern template std::optional<double> parseXmlNumber<double>(std::string_view);

struct XmlAttribute {
    std::string_view name;
    std::string_view value;
};

class XmlElement {
public:
    XmlElement() = default;

    bool valid() const { return m_node != nullptr; }
    explicit operator bool() const { return valid(); }
    std::string_view name() const;

    bool hasAttribute(std::string_view name) const;
    // None when absent; an attribute written as name="" is present and empty.
    std::optional<std::string_view> attribute(std::string_view name) const;
    std::string_view attributeOr(std::string_view name, std::string_view fallback) const;
    template <typename T> std::optional<T> attributeNumber(std::string_view name) const {
        const auto value = attribute(name);
        return value ? parseXmlNumber<T>(*value) : std::nullopt;
    }
    std::vector<XmlAttribute> attributes() const; // in document order

    // The element's own text (its text and CDATA children joined), without that of child elements.
    std::string text() const;

    XmlElement parent() const; // invalid for the root element
    XmlElement firstChild(std::string_view name = {}) const;
    std::vector<XmlElement> children(std::string_view name = {}) const; // direct children; all when no name
    // Every element below this one (not itself) with that name, at any depth, in document order.
    std::vector<XmlElement> descendants(std::string_view name) const;

private:
    friend class XmlDocument;
    explicit XmlElement(pugi::xml_node_struct* node) : m_node(node) {}
    pugi::xml_node_struct* m_node = nullptr;
};

class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;

    // Text as UTF-8. Malformed text, or text without a root element, gives !ok().
    static XmlDocument parse(std::string_view text);
    // parse() of a file's text; a file that cannot be read is an error of the same kind.
    static XmlDocument load(const std::string& path);

    bool ok() const { return m_error.empty(); }
    // "XML error at offset 42 (line 3, column 7): <what pugixml found>"; empty when ok.
    const std::string& error() const { return m_error; }

    XmlElement root() const;
    // Every element of the document with that name, the root included, in document order.
    std::vector<XmlElement> elementsByName(std::string_view name) const;

private:
    std::unique_ptr<pugi::xml_document> m_doc; // a pointer, so element handles survive moves
    std::string m_error;
};

// A tree to write. Names must be XML names (letters, digits, '_', '-', '.', ':', not starting with a digit,
// '-' or '.'); values and text may hold anything and are escaped.
struct XmlNode {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string text;
    std::vector<XmlNode> children;

    XmlNode& attribute(std::string attributeName, std::string value) {
        attributes.emplace_back(std::move(attributeName), std::move(value));
        return *this;
    }
    XmlNode& child(std::string childName) {
        return children.emplace_back(XmlNode{std::move(childName), {}, {}, {}});
    }
};

struct XmlWriteOptions {
    bool declaration = true; // <?xml version="1.0" encoding="utf-8"?>
    bool indent = true;      // children on lines of their own, indented by two spaces
};

// None (with the reason in *error, or logged) when a name anywhere in the tree is not an XML name.
std::optional<std::string> writeXml(const XmlNode& root, const XmlWriteOptions& options = {},
                                    std::string* error = nullptr);

} // namespace engine
