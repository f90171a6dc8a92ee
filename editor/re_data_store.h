// REDataStore: the level editor's client of the level server. Records go up one at a time ("level/add"),
// are renamed ("level/rename") and deleted ("level/delete"), and the whole set comes down at once
// ("level/loadAll"); every request is a form POST through ZXPHPRequest, run as a routine on the
// "AsyncRunner" object, which survives scene loads so uploads sent just before a test run still finish.
//
// With no level server set, the requests go to the editor's own level store in the data folder
// (re_local_level_store.h), answered in-process with the same replies. The client never blocks and never
// retries. Beyond the four events of the protocol it tells how each
// upload and download ended (anyone may listen; only the client raises them), and it keeps every upload the
// server has not confirmed (waiting or failed), across scene loads, so the next editor session can show those
// records as not saved.
//
// Replies may come in any order, so each record (kind and name) has at most one request in flight: a newer
// text replaces one still queued, and a delete or rename waits for that name's pending upload.
#pragma once

#include "engine/core/component.h"
#include "engine/core/signal.h"

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

class REDataStore {
public:
    static REDataStore& Instance();

    // True from the start of a "level/loadAll" until its reply has been handled.
    static inline bool IsDownloadingNewData = false;
    // Requests of any function sent and not yet answered.
    static inline int RequestsInProgress = 0;
    static constexpr bool UsingPOST = true;

    engine::OwnedSignal<REDataStore, const std::string&, const std::string&> OnTileLoad; // name, record text
    engine::OwnedSignal<REDataStore, const std::string&, const std::string&>
        OnSegmentLoad;                                                           // name, record text
    engine::OwnedSignal<REDataStore, const std::string&, bool> OnDeleteResponse; // name, isTile
    engine::OwnedSignal<REDataStore, const std::string&, const std::string&, bool>
        OnRenameSuccess; // src, dest, isTile

    struct UploadResult {
        std::string name;
        bool isTile = false;
        std::string text; // the record text that was sent
        bool ok = false;
        std::string why; // empty when ok
    };
    engine::OwnedSignal<REDataStore, const UploadResult&> OnUploadFinished;
    // A download ended: ok, how many records came, and why not when it failed.
    engine::OwnedSignal<REDataStore, bool, int, const std::string&> OnDownloadFinished;
    // A rename or delete the server refused or never answered: what was asked and why.
    engine::OwnedSignal<REDataStore, const std::string&, const std::string&> OnRequestFailed;

    void Add(const std::string& name, const std::string& data, bool isTile);
    void Load();
    void Load(const std::string& name, const std::string& data, bool isTile); // the same as Load()
    void Rename(const std::string& src, const std::string& dest, bool isTile);
    void Delete(const std::string& name, bool isTile);

    // An upload the server has not confirmed: still on its way (inFlight) or refused (why).
    struct Unsaved {
        std::string text;
        bool inFlight = false;
        std::string why;
    };
    const Unsaved* FindUnsaved(bool isTile, const std::string& name) const;
    // Every unconfirmed upload, as "tile 'A'" / "segment 'S1'" with why, for the editor's warnings.
    std::vector<std::string> DescribeUnsaved() const;
    bool HasUnsaved() const { return !m_Unsaved.empty(); }

    // Back to launch: no records pending, counters cleared (the registered reset of the editor statics).
    static void Reset();

private:
    struct Op {
        enum class Kind { Add, Delete, Rename } kind = Kind::Add;
        std::string name, data, dest;
        bool isTile = false;
    };
    struct Lane {
        bool busy = false;
        std::deque<Op> queue;
    };
    using Key = std::pair<bool, std::string>;

    void Enqueue(Op op);
    void Start(Op op);
    void Finished(const Key& key);
    engine::Routine _Async_Add(Op op);
    engine::Routine _Async_Delete(Op op);
    engine::Routine _Async_Rename(Op op);
    engine::Routine _Async_Change(Op op);
    engine::Routine _Async_Load();

    std::map<Key, Lane> m_Lanes;
    std::map<Key, Unsaved> m_Unsaved;
};

// Hosts the request routines on an object kept across scene loads.
class REAsyncRunner : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "REDataStore.AsyncRunner";
    static inline engine::Ref<REAsyncRunner> Runner;
    // The runner, made (object "AsyncRunner", kept across scene loads) when there is none.
    static REAsyncRunner* GetRunner();
};
