// Small builders for level-file texts in tests.
#pragma once

#include <string>

namespace leveltest {

// A tile record with the given extra members (already encoded, without a leading comma).
inline std::string tile(const std::string& name, const std::string& extra = "") {
    return "{\"Name\":\"" + name + "\",\"Type\":\"Run\"" + (extra.empty() ? "" : "," + extra) + "}";
}
inline std::string tileFile(const std::string& tiles) {
    return "{\"Version\":1,\"Tiles\":[" + tiles + "]}";
}

inline std::string segment(const std::string& name, const std::string& location, const std::string& tiles,
                           const std::string& extra = "") {
    return "{\"Name\":\"" + name + "\",\"location\":\"" + location + "\",\"Tiles\":[" + tiles +
           "],\"MinSpawnDistance\":\"0\",\"MaxSpawnDistance\":\"0\",\"TimeUntilNextAllowed\":\"0\"" +
           (extra.empty() ? "" : "," + extra) + "}";
}
inline std::string segmentFile(const std::string& segments) {
    return "{\"Version\":1,\"Level\":\"default\",\"Segments\":[" + segments + "]}";
}

} // namespace leveltest
