/*
 * Answers the editor's level requests inside the program from record files in the data folder.
 * Serve prepares the folder, opens the records and registers handle as a local host; each request
 * is then parsed, answered by the level store and sent back as JSON. All functions share the
 * single Served object, and Stop empties it again. On the first start the folder is filled from
 * the packaged levels.
 */
#include "editor/re_local_level_store.h"

#include "editor/level_store/level_protocol.h"
#include "editor/re_segment_record.h"

#include "engine/core/log.h"
#include "engine/core/slot.h"
#include "engine/data/files.h"
#include "engine/net/local_hosts.h"
#include "engine/resources/resources.h"

#include <filesystem>
#include <memory>

namespace RELocalLevelStore {

namespace {

constexpr const char* PACKAGED_TILES = "JSON/LevelData/ServerData_tiles";
constexpr const char* PACKAGED_SEGMENTS = "JSON/LevelData/ServerData_segments";

struct Served {
    int host = 0;
    std::string folder;
    std::unique_ptr<levelstore::LevelRecords> records;
};
// One instance, reached through a function because handle is registered as a plain function and is
// given nothing but the request.
Served& served() {
    static Served s;
    return s;
}

engine::HttpReply handle(const engine::HttpRequestSpec& request) {
    engine::HttpReply reply;
    Served& s = served();
    // Without open records, as after Stop, a POST gets the same 405 as a wrong method.
    if (request.method != engine::HttpMethod::Post || !s.records) {
        reply.status = 405;
        return reply;
    }
    levelstore::Answer answer = levelstore::answerRequest(*s.records, levelstore::parseForm(request.body));
    // Unreadable files are reported but do not fail the request: the reply still goes out with
    // status 200.
    for (const std::string& file : answer.damaged) {
        const std::string line = "Level store: the record file levels/" + file +
                                 " cannot be read; it is left out and kept as it is";
        if (RELevelStoreReports* reports = engine::Slot<RELevelStoreReports>::get())
            reports->Warn(line);
        else
            engine::Log::warning(line);
    }
    reply.status = 200;
    reply.body = std::move(answer.reply);
    reply.headers.set("Content-Type", "application/json; charset=utf-8");
    return reply;
}

} // namespace

// An empty result means there is no place to keep levels; Serve then gives up.
std::string Folder() {
    if (engine::Files::dataPath().empty()) return {};
    return engine::Files::dataFile("levels").value_or(std::string());
}

// Returns the number of records written, or -1 if the packaged files cannot be read, in which case
// nothing is written. A single record that fails is logged and skipped.
int Seed(const std::string& folder) {
    auto tiles = engine::Resources::loadText(PACKAGED_TILES);
    auto segments = engine::Resources::loadText(PACKAGED_SEGMENTS);
    std::vector<std::shared_ptr<RETileData>> tileRecords;
    std::vector<std::shared_ptr<RESegmentRecord>> segmentRecords;
    // This text stands when a file is absent, because the condition below then never reaches Read.
    std::string error = "the packaged level files are missing";
    if (!tiles || !segments ||
        !RELevelFiles::Read(tiles->text, segments->text, tileRecords, segmentRecords, &error)) {
        engine::Log::warning("Level store: not filled from the packaged levels: " + error);
        return -1;
    }
    levelstore::LevelRecords records(folder);
    int written = 0;
    auto put = [&](bool tile, const std::string& name, const std::string& text) {
        if (records.add(tile, name, text) == levelstore::LevelResult::Success)
            ++written;
        else
            engine::Log::warning(std::string("Level store: the packaged ") + (tile ? "tile '" : "segment '") +
                                 name + "' could not be written");
    };
    for (const auto& t : tileRecords)
        put(true, t->Name, t->ConstructJSONString());
    for (const auto& s : segmentRecords)
        put(false, s->m_Name, s->ConstructJSONString());
    return written;
}

bool Serve() {
    Served& s = served();
    const std::string folder = Folder();
    if (folder.empty()) {
        engine::Log::warning("Level store: there is no data folder to keep the levels in");
        return false;
    }
    // Already serving this folder: the open records are kept. For another folder, Stop first
    // releases the old host.
    if (s.host && s.folder == folder) return true;
    Stop();
    std::error_code ec;
    // Only a missing folder is filled. An existing one is left alone even if empty, so levels the
    // user deleted do not come back at the next start.
    if (!std::filesystem::exists(folder, ec)) {
        // Filled beside its place and moved there whole, so a start cut short never leaves a store that
        // holds only part of the game's levels.
        const std::string filling = folder + ".filling";
        // Clears what an interrupted fill left behind, so old and new records do not mix.
        std::filesystem::remove_all(filling, ec);
        const int written = Seed(filling);
        // If Seed returned -1 there is no folder to move, so the rename fails and the warning
        // below is logged.
        std::filesystem::rename(filling, folder, ec);
        if (ec)
            engine::Log::warning("Level store: " + folder + " could not be made: " + ec.message());
        else
            engine::Log::infof("Level store: {} filled with the {} packaged levels", folder, written);
    }
    s.folder = folder;
    // Must be set before the host is registered, since handle refuses requests without records.
    s.records = std::make_unique<levelstore::LevelRecords>(folder);
    s.host = engine::LocalHosts::serve(Address, handle);
    return true;
}

// May be called when nothing is served: host is 0 then and the rest is already empty. The host
// goes first, so it is gone before its records are.
void Stop() {
    Served& s = served();
    if (s.host) engine::LocalHosts::stop(s.host);
    s.host = 0;
    s.records.reset();
    s.folder.clear();
}

} // namespace RELocalLevelStore
