// IOUtilities: whole-file reads and writes, appends serialised per path, numbered copy names when a write
// must not overwrite, and deletion by age. Paths are platform paths. File-system failures (no permission,
// a full disk) are logged and reported as false, never thrown. Text is written as UTF-8 unless ASCII is
// asked for (then characters outside ASCII become "?").
#pragma once

#include "foundation/file_logger.h"

#include "engine/data/image.h"

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class IOUtilities {
public:
    enum class TextEncoding { UTF8, ASCII };
    using TimeSpan = std::chrono::seconds;

    static bool DoesFileExist(const std::string& path);
    static bool DoesDirectoryExist(const std::string& path);

    static bool GetDataAtPath(const std::string& path, std::vector<uint8_t>& bytes);
    static bool GetDataAtPath(const std::string& path, std::string& text);
    // The decoded RGBA image; none for a missing file, or (logged) bytes that are no image.
    static std::optional<engine::Image> GetTextureAtPath(const std::string& path);
    static bool GetFirstFileWithExtensions(const std::string& path, std::string& correct,
                                           const std::vector<std::string>& extensions);
    static std::string GoBackAFolder(const std::string& path, int times);

    static bool CreateDataAtPath(const std::string& path, std::string_view text, bool overwrite);
    static bool CreateDataAtPath(const std::string& path, std::string_view text, TextEncoding encoding,
                                 bool overwrite);
    static bool CreateDataAtPath(const std::string& path, const std::vector<uint8_t>& bytes, bool overwrite);
    // Keeps a free path; otherwise "<dir>/<name> - Copy (n)<ext>" with the first free n.
    static bool GenerateOverwritePath(std::string& path);

    static bool DeleteDataAtPath(const std::string& path);
    static bool DeleteDirectoryAtPath(const std::string& dir);
    // Ages are measured from the file's last write, which is when this game made it.
    static bool DeleteDataOlderThanTimeSpan(const std::string& path, TimeSpan timespan);
    static void DeleteDirectoryDataOlderThanTimeSpan(const std::string& dir, TimeSpan timespan,
                                                     bool deleteDirectories);

    static bool AppendToLog(FileLogger::FileLoggerClassification classification, const std::string& path,
                            std::string_view data, bool create);
    static bool AppendToFileAtPath(const std::string& path, std::string_view text, bool create);
    static bool AppendToFileAtPath(const std::string& path, std::string_view text, TextEncoding encoding,
                                   bool create);
    static bool AppendToFileAtPath(const std::string& path, const std::vector<uint8_t>& bytes, bool create);

    // The text in the given encoding: ASCII turns every non-ASCII character into one "?".
    static std::string Encode(std::string_view text, TextEncoding encoding);
};
