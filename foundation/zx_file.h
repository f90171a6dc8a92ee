// ZXFile: the process-wide in-memory text store keyed by path.
//
// The level editor saves the level files of a test run here and the level loaders read them back. Nothing
// is written to disk; the texts live until the process ends (Clear is for tests).
#pragma once

#include <string>
#include <string_view>

class ZXFile {
public:
    // Stores the text under the path, replacing any text already there. Paths compare exactly.
    static void WriteAllText(std::string_view path, std::string_view contents);
    // The text under the path; a path never written logs an error and reads as the empty text.
    static std::string ReadAllText(std::string_view path);
    static bool Exists(std::string_view path);
    static void Clear();
};
