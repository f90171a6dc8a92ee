// The lenient JSON tree reader, over nlohmann::ordered_json (member order kept).
//
// JsonNode is a read-only view: a member by name, an element by index, array iteration, and every scalar
// as its text. Anything absent reads as the empty text and as an empty array, so callers check values
// rather than shapes. JsonDocument parses a text (with a nesting limit for outside input) and owns the
// tree the nodes point into; keep it alive while its nodes are used. appendJsonString writes a JSON string.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

using OrderedJson = nlohmann::ordered_json;

class JsonNode {
public:
    JsonNode() = default; // the absent node
    explicit JsonNode(const OrderedJson& value) : m_value(&value) {}

    bool exists() const { return m_value != nullptr; }
    bool isObject() const { return m_value && m_value->is_object(); }
    bool isArray() const { return m_value && m_value->is_array(); }
    bool isString() const { return m_value && m_value->is_string(); }
    bool isNumber() const { return m_value && m_value->is_number(); }
    bool isBool() const { return m_value && m_value->is_boolean(); }
    bool isNull() const { return m_value && m_value->is_null(); }

    // A member of an object; absent when this is no object or has no such member.
    JsonNode operator[](std::string_view key) const;
    bool has(std::string_view key) const { return (*this)[key].exists(); }
    // An element of an array; absent when out of range or this is no array.
    JsonNode operator[](size_t index) const;
    JsonNode operator[](int index) const {
        return index < 0 ? JsonNode() : (*this)[static_cast<size_t>(index)];
    }
    // Elements of an array, members of an object; 0 for anything else.
    size_t size() const;

    // The scalar's text: a string as it stands, a number in its shortest round-trip form ("12", "1.5",
    // "1e-05"), "true"/"false"; the empty text for null, objects, arrays and the absent node.
    std::string text() const;
    // The string itself without copying; empty for anything that is not a string.
    std::string_view stringView() const;

    const OrderedJson* raw() const { return m_value; }

    // Iterates the elements of an array; nothing for anything else.
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = JsonNode;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = JsonNode;
        Iterator() = default;
        Iterator(const OrderedJson* array, size_t index) : m_array(array), m_index(index) {}
        JsonNode operator*() const { return JsonNode((*m_array)[m_index]); }
        Iterator& operator++() {
            ++m_index;
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++m_index;
            return old;
        }
        bool operator==(const Iterator& other) const { return m_index == other.m_index; }

    private:
        const OrderedJson* m_array = nullptr;
        size_t m_index = 0;
    };
    Iterator begin() const { return isArray() ? Iterator(m_value, 0) : Iterator(); }
    Iterator end() const { return isArray() ? Iterator(m_value, m_value->size()) : Iterator(); }

    // Calls f(key, node) for each member of an object in file order.
    template <typename F> void forEachMember(F&& f) const {
        if (!isObject()) return;
        for (auto it = m_value->begin(); it != m_value->end(); ++it)
            f(std::string_view(it.key()), JsonNode(*it));
    }

private:
    const OrderedJson* m_value = nullptr;
};

// Deeper nesting than this is refused by default: outside texts never need it, and it bounds the work.
constexpr int JSON_DEFAULT_MAX_DEPTH = 64;

class JsonDocument {
public:
    JsonDocument();
    // Parses text; on failure ok() is false, error() says why and where, and root() is absent.
    static JsonDocument parse(std::string_view text, int maxDepth = JSON_DEFAULT_MAX_DEPTH);

    bool ok() const { return m_error.empty(); }
    const std::string& error() const { return m_error; }
    JsonNode root() const { return ok() ? JsonNode(*m_value) : JsonNode(); }
    const OrderedJson& value() const { return *m_value; }

private:
    std::unique_ptr<OrderedJson> m_value; // on the heap so nodes survive a move of the document
    std::string m_error;
};

// Appends text as a JSON string: quotation marks around it, '"', '\\' and control characters escaped.
void appendJsonString(std::string& out, std::string_view text);
std::string jsonString(std::string_view text);

} // namespace engine
