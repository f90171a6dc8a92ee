// The editor's own level store: with no level server set, the records live in levels/ of the data folder
// (beside prefs.db) and are answered in-process at Address, through the same client, requests and replies
// as a remote server (engine::LocalHosts), so nothing in the editor's flow differs.
//
// On first use the folder is filled from the packaged level files, every tile and segment in the editor's
// record form, so a download lists what the game plays. The folder is a records folder of the local test
// server too: `tibbet-testserver --records <data folder>/levels` serves it to other machines.
#pragma once

#include <string>

// Who hears of the store's damaged records while the editor runs (it shows them on screen); with none
// installed in engine::Slot they go to the log.
class RELevelStoreReports {
public:
    virtual ~RELevelStoreReports() = default;
    virtual void Warn(const std::string& text) = 0;
};

namespace RELocalLevelStore {

constexpr const char* Address = "http://levels.localhost/kz/api";

// The store's folder, <data folder>/levels; empty when there is no data folder.
std::string Folder();
// Serves the store at Address, filling it from the packaged levels when the folder does not exist yet.
// False (logged) when there is no data folder to keep it in.
bool Serve();
// No more serving (the statics' reset); requests under way end as cancelled.
void Stop();

// Fills a records folder from the packaged level files (the "ServerData" pair): the number of records
// written, or -1 (logged) when the files cannot be read.
int Seed(const std::string& folder);

} // namespace RELocalLevelStore
