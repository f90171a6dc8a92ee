// A fresh folder for one test's store files, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// Makes a uniquely named folder on construction, hands out paths inside it, and deletes it with
// all its contents on destruction, so it must outlive the use of those files.
class PrefsTestDir {
public:
    PrefsTestDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tibbet-prefs-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        m_path = pattern;
    }
    ~PrefsTestDir() {
        // With an error_code, a failed removal doesn't throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    PrefsTestDir(const PrefsTestDir&) = delete;
    PrefsTestDir& operator=(const PrefsTestDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::string file(const char* name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};
