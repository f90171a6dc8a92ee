// A level server's records: tile and segment records by name, one file each in a folder. The editor's own
// level store (levels/ in the data folder) and the local test server keep their records this way, so a
// folder of one can be served by the other.
//
// A record file is <folder>/tiles/<safe name>.json (or segments/) holding {"n": name, "d": record text}.
// Names come from requests and go through the safe-name helper, so none leads out of the folder; files are
// written atomically, so a record is either the old text or the new. A file that cannot be read is
// reported, left out of the list and kept: a record added under its name moves it aside first
// ("<file>.damaged"). The folder stays the records' truth; what was read from it is kept and read again
// only when its file changes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace levelstore {

enum class LevelResult { Success, BadInput, NameInUse, NotFound, Failed };
const char* levelResultName(LevelResult result); // the reply's "m" text

class LevelRecords {
public:
    explicit LevelRecords(std::string folder);

    const std::string& folder() const { return m_folder; }

    // Adds a record, replacing one of the same name.
    LevelResult add(bool tile, const std::string& name, const std::string& data);
    LevelResult remove(bool tile, const std::string& name);
    LevelResult rename(bool tile, const std::string& from, const std::string& to);
    // Every record of the kind, ordered by name. Files that cannot be read are left out (logged once per
    // change of the file) and named in *damaged, relative to the folder ("segments/x.json").
    std::vector<std::pair<std::string, std::string>> list(bool tile,
                                                          std::vector<std::string>* damaged = nullptr) const;

private:
    std::string kindFolder(bool tile) const;
    std::string fileFor(bool tile, const std::string& name) const; // empty when refused
    // A damaged file where a record is about to be written goes aside, kept; false when it could not.
    bool moveAsideIfDamaged(const std::string& path) const;

    // The records last read, by file name, with the file's time and size when it was read: listing reads
    // again only the files that changed since (a test may write the folder while the server runs).
    struct Cached {
        std::filesystem::file_time_type time;
        std::uintmax_t size = 0;
        std::string name, data;
        bool damaged = false;
    };
    std::string m_folder;
    mutable std::mutex m_mutex;
    mutable std::map<std::string, Cached> m_cache[2];
};

} // namespace levelstore
