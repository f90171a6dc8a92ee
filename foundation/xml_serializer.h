// XmlSerializer: a record written to an XML file and read back. The record says how: it provides
//   void ToXml(engine::XmlNode& node) const;                       // fills the root element
//   static std::optional<T> FromXml(const engine::XmlElement& root);
// Serialize writes a temporary file and renames it over the target, so a failure leaves the old file
// whole; it returns false on failure.
#pragma once

#include "foundation/editor_debug.h"

#include "engine/data/files.h"
#include "engine/data/xml.h"

#include <optional>
#include <string>

class XmlSerializer {
public:
    template <typename T>
    static bool Serialize(const T& data, const std::string& path, const char* rootName = "Root") {
        engine::XmlNode root{rootName, {}, {}, {}};
        data.ToXml(root);
        std::string error;
        auto text = engine::writeXml(root, {}, &error);
        if (!text) {
            EditorDebug::LogError("XmlSerializer.Serialize: " + path + ": " + error);
            return false;
        }
        if (!engine::Files::writeText(path, *text, engine::WriteMode::Atomic, &error)) {
            EditorDebug::LogError("XmlSerializer.Serialize: " + path + ": " + error);
            return false;
        }
        return true;
    }
    template <typename T> static std::optional<T> Deserialize(const std::string& path) {
        if (!engine::Files::fileExists(path)) return std::nullopt;
        engine::XmlDocument doc = engine::XmlDocument::load(path);
        if (!doc.ok()) {
            EditorDebug::LogWarning("XmlSerializer.Deserialize: " + path + ": " + doc.error());
            return std::nullopt;
        }
        return T::FromXml(doc.root());
    }
};
