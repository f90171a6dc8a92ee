// Editor-time tools: the scanner for tagged comments ("// TODO ...") in source files, and the build stamp
// check that rewrites the stamp file when the stamp is out of date.
#pragma once

#include <string>
#include <vector>

namespace Todo {

struct TodoEntry {
    TodoEntry(std::string text, std::string note, std::string tag, std::string file, int line,
              size_t dataPathLength = 0);
    std::string Text, Note, Tag, File;
    int Line = 0;
    std::string PathToShow;
    bool operator==(const TodoEntry& other) const;
    int GetHashCode() const;
};

class ScriptsParser {
public:
    // dataPathLength: the length of the project's data folder path; the shown path starts 6 characters
    // before its end (at the "Assets" folder).
    ScriptsParser(std::string filePath, std::vector<std::string> tags, size_t dataPathLength = 0);
    // Every "//" comment (after a non-word character or at a line start) whose text starts with a tag
    // (an optional blank first, any letter case); none when the file does not exist.
    std::vector<TodoEntry> Parse() const;
    int IndexToLine(size_t index) const;

private:
    std::string m_filePath;
    std::vector<std::string> m_tags;
    std::string m_text;
    bool m_exists = false;
    size_t m_dataPathLength = 0;
};

} // namespace Todo

class CompileTimeChecker {
public:
    static constexpr const char* Time = "04/20/2015 10:27:40";
    // Rewrites the stamp file at `path` when `stamp` differs from the current one; false when it fails
    // (logged " threw:\n" and the reason).
    static bool Check(const std::string& path, const std::string& now);
};
