// Outside names must land inside their folder as distinct files, and joins must not leave their root.
#include "engine/data/safe_name.h"

#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using engine::joinSafeName;
using engine::safeJoin;
using engine::safeName;

namespace {

// The names must differ from each other, since the caller treats equal results as a collision. "%"
// and "%25" are a pair on purpose: if the percent sign were escaped in one but not in the other,
// both would become "%25".
std::vector<std::string> hostileNames() {
    std::string longA(300, 'a');
    std::string longB = longA;
    longB.back() = 'b'; // same long prefix, different end: the hash must tell them apart
    std::string longDots(300, '.');
    // The name with a NUL is built with its length, 3. From a bare literal it would end at "x" and
    // repeat the row before it.
    return {"../x",
            "/etc/passwd",
            "a\\b",
            "%",
            "%25",
            "..",
            ".",
            "",
            "a/../../b",
            "x",
            std::string("x\0y", 3),
            "tab\tname",
            "caf\xC3\xA9",
            "~",
            longA,
            longB,
            longA + ".png",
            longB + ".png",
            longDots,
            std::string(300, '/'),
            std::string(100, '%'),
            "plain-name_1.png"};
}

} // namespace

TEST(SafeName, HostileNamesLandInsideTheirFolderAndStayDistinct) {
    ScratchDir dir;
    // Resolved once up front, because the temp folder may itself be reached through a link and the
    // parent compared below is fully resolved.
    const fs::path real = fs::canonical(dir.path());
    std::set<std::string> seen;
    for (const std::string& name : hostileNames()) {
        SCOPED_TRACE("name of " + std::to_string(name.size()) + " bytes: " + name.substr(0, 40));
        const std::string safe = safeName(name);
        EXPECT_TRUE(seen.insert(safe).second) << "collides: " << safe;
        EXPECT_LE(safe.size(), engine::SAFE_NAME_MAX_LENGTH);
        EXPECT_NE(safe, ".");
        EXPECT_NE(safe, "..");
        EXPECT_EQ(safe.find('/'), std::string::npos);

        const auto joined = joinSafeName(dir.str(), name);
        ASSERT_TRUE(joined.has_value());
        { std::ofstream(*joined) << name; }
        // The file has to exist by now, as canonical() fails on a missing path. Its resolved
        // parent shows where the write really landed.
        EXPECT_EQ(fs::canonical(*joined).parent_path(), real);
    }
    // One directory entry for each distinct name: fewer would mean that two names shared a file,
    // for instance on a file system that ignores case.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()),
              static_cast<long>(seen.size()));
}

TEST(SafeName, EncodesEveryOtherByteAndKeepsTheRest) {
    struct Case {
        std::string in, out;
    };
    // Dots are kept inside a longer name, as in "..%2Fx", but a name that is just ".." is escaped
    // whole. Escapes work on bytes, so the two-byte letter becomes six characters.
    const Case cases[] = {{"Level_01-b.json", "Level_01-b.json"},
                          {"a b", "a%20b"},
                          {"%", "%25"},
                          {"../x", "..%2Fx"},
                          {"\xC3\xA9", "%C3%A9"},
                          {"..", "%2E%2E"}};
    for (const Case& c : cases)
        EXPECT_EQ(safeName(c.in), c.out) << c.in;
}

TEST(SafeName, ShortenedNamesKeepTheirExtension) {
    const std::string safe = safeName(std::string(300, 'q') + ".png");
    EXPECT_EQ(safe.size(), engine::SAFE_NAME_MAX_LENGTH);
    EXPECT_TRUE(safe.ends_with(".png")) << safe;
    // The cut never splits an escape, so the prefix still decodes.
    const std::string escaped = safeName(std::string(200, ' '));
    // Each space becomes the three characters %20, so a prefix cut between escapes has a length
    // divisible by 3. The first '~' marks its end.
    const std::string prefix = escaped.substr(0, escaped.find('~'));
    EXPECT_EQ(prefix.size() % 3, 0u) << escaped;
}

TEST(SafeJoin, RefusesResultsOutsideRoot) {
    ScratchDir dir;
    const std::string root = dir.str();
    struct Case {
        const char* relative;
        bool allowed;
    };
    // Going up is fine while the result stays below the root, as with "a/../b". Paths that come
    // out as the root itself, such as "a/..", are refused along with those that leave it.
    const Case cases[] = {{"HouseAds/advertCache.xml", true},
                          {"HouseAds/", true},
                          {"a/../b", true},
                          {"../x", false},
                          {"a/../../x", false},
                          {"/etc/passwd", false},
                          {"", false},
                          {".", false},
                          {"a/..", false}};
    for (const Case& c : cases) {
        const auto joined = safeJoin(root, c.relative);
        EXPECT_EQ(joined.has_value(), c.allowed) << c.relative;
        if (joined) {
            EXPECT_NE(*fs::path(*joined).lexically_relative(root).begin(), "..") << *joined;
        }
    }
    // The length of 11 carries the part after the NUL. Code that stopped at the NUL would see just
    // "ok" and miss the climb out of the root.
    EXPECT_FALSE(safeJoin(root, std::string("ok\0/../../x", 11)));
    EXPECT_TRUE(safeJoin(root + "/", "file.txt"));
}

TEST(SafeJoin, RefusesLinksThatLeadOutOfRoot) {
    ScratchDir inside, outside;
    fs::create_directory_symlink(outside.path(), inside.path() / "out");
    // The path looks inside by its text alone, so the refusal depends on following the link. The
    // file itself need not exist.
    EXPECT_FALSE(safeJoin(inside.str(), "out/file.txt"));
    fs::create_directory(inside.path() / "real");
    fs::create_directory_symlink(inside.path() / "real", inside.path() / "alias");
    // Links are not refused as such: this one resolves to a folder that is still under the root.
    EXPECT_TRUE(safeJoin(inside.str(), "alias/file.txt"));
}
