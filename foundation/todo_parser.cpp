#include "foundation/todo_parser.h"

#include "foundation/editor_debug.h"

#include "engine/data/files.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace Todo {

namespace {
bool isWord(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}
bool startsWithNoCase(const std::string& s, size_t at, const std::string& tag) {
    if (at + tag.size() > s.size()) return false;
    for (size_t i = 0; i < tag.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[at + i])) !=
            std::tolower(static_cast<unsigned char>(tag[i])))
            return false;
    return true;
}
} // namespace

TodoEntry::TodoEntry(std::string text, std::string note, std::string tag, std::string file, int line,
                     size_t dataPathLength)
    : Text(std::move(text)), Note(std::move(note)), Tag(std::move(tag)), File(std::move(file)), Line(line) {
    size_t cut = dataPathLength >= 6 ? dataPathLength - 6 : 0;
    PathToShow = File.size() > cut ? File.substr(cut) : std::string();
    for (char& c : PathToShow)
        if (c == '\\') c = '/';
    PathToShow.append(1, '(').append(std::to_string(Line)).append(1, ')');
}

bool TodoEntry::operator==(const TodoEntry& o) const {
    return this == &o ||
           (Text == o.Text && Note == o.Note && Tag == o.Tag && File == o.File && Line == o.Line);
}

int TodoEntry::GetHashCode() const {
    auto h = [](const std::string& s) { return static_cast<int>(std::hash<std::string>{}(s)); };
    unsigned int v = static_cast<unsigned int>(h(Text));
    v = (v * 397u) ^ static_cast<unsigned int>(h(Note));
    v = (v * 397u) ^ static_cast<unsigned int>(h(Tag));
    v = (v * 397u) ^ static_cast<unsigned int>(h(File));
    v = (v * 397u) ^ static_cast<unsigned int>(Line);
    return static_cast<int>(v);
}

ScriptsParser::ScriptsParser(std::string filePath, std::vector<std::string> tags, size_t dataPathLength)
    : m_filePath(std::move(filePath)), m_tags(std::move(tags)), m_dataPathLength(dataPathLength) {
    if (auto text = engine::Files::readText(m_filePath)) {
        m_text = std::move(*text);
        m_exists = true;
    }
}

int ScriptsParser::IndexToLine(size_t index) const {
    int line = 1;
    for (size_t i = 0; i < index && i < m_text.size(); ++i)
        line += m_text[i] == '\n';
    return line;
}

std::vector<TodoEntry> ScriptsParser::Parse() const {
    std::vector<TodoEntry> out;
    if (!m_exists) return out;
    for (const std::string& tag : m_tags) {
        for (size_t at = m_text.find("//"); at != std::string::npos; at = m_text.find("//", at + 2)) {
            if (at > 0 && isWord(m_text[at - 1])) continue;
            size_t p = at + 2;
            if (p < m_text.size() && isSpace(m_text[p]) && !startsWithNoCase(m_text, p, tag)) ++p;
            if (!startsWithNoCase(m_text, p, tag)) continue;
            size_t restStart = p + tag.size();
            size_t eol = m_text.find('\n', restStart);
            std::string rest =
                m_text.substr(restStart, eol == std::string::npos ? std::string::npos : eol - restStart);
            out.emplace_back(rest, "", tag, m_filePath, IndexToLine(at), m_dataPathLength);
        }
    }
    return out;
}

} // namespace Todo

bool CompileTimeChecker::Check(const std::string& path, const std::string& now) {
    if (now == Time) return true;
    std::string text = "// AUTO GENERATED FILE\n// Written by the build stamp check.\n// Do not edit.\n"
                       "class CurrentCompileTime {\npublic:\n    static constexpr const char* Time = \"" +
                       now + "\";\n};\n";
    std::string error;
    if (!engine::Files::writeText(path, text, engine::WriteMode::Atomic, &error)) {
        EditorDebug::LogError(" threw:\n" + error);
        return false;
    }
    return true;
}
