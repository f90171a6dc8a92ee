// The README's list of slots is the code's: every slot a game folder installs is listed with the header
// that declares it, and every listed one is declared there and installed somewhere.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The word between the backticks that open `text` at `from`, or empty.
std::string quoted(const std::string& text, size_t from) {
    if (from >= text.size() || text[from] != '`') return {};
    const size_t end = text.find('`', from + 1);
    return end == std::string::npos ? std::string() : text.substr(from + 1, end - from - 1);
}

// Rows of the README's slot table: | `Name` | `header` | provider |
std::map<std::string, std::string> listedSlots(const std::string& readme) {
    std::map<std::string, std::string> rows;
    std::istringstream lines(readme);
    std::string line;
    bool inTable = false;
    while (std::getline(lines, line)) {
        if (line.rfind("| slot |", 0) == 0) {
            inTable = true;
            continue;
        }
        if (!inTable) continue;
        if (line.rfind("|", 0) != 0) break;
        const std::string name = quoted(line, 2);
        if (name.empty()) continue;
        const size_t second = line.find("| `", 2 + name.size() + 2);
        if (second != std::string::npos) rows[name] = quoted(line, second + 2);
    }
    return rows;
}

bool isWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The names that follow each `opening` in `text` up to the next '>'.
void namesAfter(const std::string& text, const std::string& opening, const std::string& closing,
                const std::string& where, std::map<std::string, std::string>& out) {
    for (size_t at = text.find(opening); at != std::string::npos; at = text.find(opening, at + 1)) {
        size_t end = at + opening.size();
        while (end < text.size() && isWordChar(text[end]))
            ++end;
        if (text.compare(end, closing.size(), closing) != 0) continue;
        out.emplace(text.substr(at + opening.size(), end - at - opening.size()), where);
    }
}

// Every type a game folder installs into a slot, with one place that does.
std::map<std::string, std::string> installedSlots(const fs::path& top) {
    std::map<std::string, std::string> found;
    for (const char* folder : {"foundation", "progression", "track", "player", "menus", "progression_ui",
                               "platform", "editor", "app"}) {
        for (const auto& entry : fs::recursive_directory_iterator(top / folder)) {
            const auto ext = entry.path().extension();
            if (ext != ".h" && ext != ".cpp") continue;
            const std::string text = readAll(entry.path());
            const std::string where = fs::relative(entry.path(), top).string();
            namesAfter(text, "SlotInstall<", ">", where, found);
            namesAfter(text, "Slot<", ">::install(", where, found);
            // A scene singleton installs itself through its Singleton<T> base.
            namesAfter(text, "public Singleton<", ">", where, found);
        }
    }
    found.erase("T"); // the Singleton base's own install, made by each of the classes above
    return found;
}

bool declares(const std::string& text, const std::string& name) {
    for (const char* kind : {"class ", "struct "}) {
        const std::string head = kind + name;
        for (size_t at = text.find(head); at != std::string::npos; at = text.find(head, at + 1)) {
            const size_t after = at + head.size();
            if (after < text.size() && isWordChar(text[after])) continue;
            const size_t brace = text.find('{', after), semi = text.find(';', after);
            if (brace != std::string::npos && brace < semi) return true;
        }
    }
    return false;
}

} // namespace

TEST(Slots, TheReadmeListsEverySlotTheGameInstalls) {
    const fs::path top = TIBBET_SOURCE_DIR;
    const auto listed = listedSlots(readAll(top / "README.md"));
    ASSERT_FALSE(listed.empty()) << "README.md has no slot table (a header row starting \"| slot |\")";
    const auto installed = installedSlots(top);
    for (const auto& [name, where] : installed)
        EXPECT_TRUE(listed.count(name)) << name << " is installed in " << where << " but not in README.md";
    for (const auto& [name, header] : listed) {
        EXPECT_TRUE(installed.count(name)) << name << " is in README.md but nothing installs it";
        const fs::path file = top / header;
        ASSERT_TRUE(fs::exists(file)) << name << ": " << header << " does not exist";
        EXPECT_TRUE(declares(readAll(file), name)) << header << " does not declare " << name;
    }
}
