/*
 * Sends level records to a server and reports how each request ended. Add, Rename and Delete go
 * through Enqueue, which starts the op if its lane is idle and otherwise queues it; the routine
 * run by Start calls Finished once its result is known, and that starts the next op or drops the
 * lane. A routine that skipped Finished would leave its lane busy and its queue stuck. m_Unsaved
 * runs beside the lanes and holds each text until its upload succeeds. Load uses no lane, just a
 * flag against overlapping downloads.
 */
#include "editor/re_data_store.h"

#include "editor/re_local_level_store.h"
#include "editor/re_server_settings.h"
#include "foundation/zx_debug.h"
#include "foundation/zx_php_request.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/data/json.h"

namespace {

const char* kindName(bool isTile) {
    return isTile ? "tile" : "segment";
}

// Why a request did not succeed, in words for the editor's warnings; never holds the token.
std::string failureReason(ZXPHPRequest& req, const RELevelServerSettings& settings) {
    // An HTTP status means the server did answer, so it is told apart from a request that got no
    // reply at all.
    if (req.DidErrorOccur()) {
        const engine::HttpRequest* t = req.DownloadData.get();
        if (t && t->failure() == engine::HttpFailure::Status) {
            long status = t->status();
            if (status == 401 || status == 403)
                return "the level server refused the access token (HTTP " + std::to_string(status) + ")";
            return "the level server answered HTTP " + std::to_string(status);
        }
        // The one text here that is not built from fixed words and a status number, so it passes
        // through redact before it can reach a log or a listener.
        return settings.redact("no answer from the level server: " + req.Error());
    }
    if (req.ResponseType == ZXPHPRequest::PHPResponseType::BadParse)
        return "the level server's reply could not be read";
    // Indexed by the enum's numeric value, so the order must match PHPResponseType and a value
    // added there needs an entry here. BadParse has returned above; its entry just keeps the other
    // indexes in place.
    static const char* const NAMES[] = {"BadParse",  "dns",    "bad_input", "name_in_use",
                                        "not_found", "failed", "success"};
    return std::string("the level server answered \"") + NAMES[static_cast<int>(req.ResponseType)] + "\"";
}

// Both tests are needed: a request can complete without an error and still carry a refusal such as
// name_in_use.
bool succeeded(ZXPHPRequest& req) {
    return !req.DidErrorOccur() && req.ResponseType == ZXPHPRequest::PHPResponseType::success;
}

const char* const NOT_CONFIGURED = "Level server not configured";

// The level server the settings name, else the editor's own level store in the data folder.
RELevelServerSettings serverForRequests() {
    // Runs at the start of each request routine. The local store is asked to serve only when no
    // server is configured; if it cannot, the settings stay unconfigured and the caller reports
    // NOT_CONFIGURED.
    RELevelServerSettings s = ReadLevelServerSettings();
    if (!s.configured() && RELocalLevelStore::Serve()) s.url = RELocalLevelStore::Address;
    return s;
}

} // namespace

REDataStore& REDataStore::Instance() {
    static REDataStore store;
    return store;
}

REAsyncRunner* REAsyncRunner::GetRunner() {
    if (REAsyncRunner* r = Runner.get()) return r;
    engine::GameObject* o = engine::GameObject::create("AsyncRunner");
    engine::dontDestroyOnLoad(o);
    REAsyncRunner* r = o->addComponent<REAsyncRunner>();
    Runner = r;
    return r;
}

void REDataStore::Reset() {
    REDataStore& s = Instance();
    s.m_Lanes.clear();
    s.m_Unsaved.clear();
    IsDownloadingNewData = false;
    RequestsInProgress = 0;
    // Drops the handle, so the next request makes a new runner. Listeners on the store's events
    // stay connected through a reset.
    REAsyncRunner::Runner.reset();
    RELocalLevelStore::Stop();
}

void REDataStore::Add(const std::string& name, const std::string& data, bool isTile) {
    Key key{isTile, name};
    auto u = m_Unsaved.find(key);
    // The same text already on its way needs no second trip.
    if (u != m_Unsaved.end() && u->second.inFlight && u->second.text == data) return;
    // Overwrites an earlier failure or an older text under this name. inFlight is set even if the
    // op then has to wait in its lane.
    m_Unsaved[key] = Unsaved{data, true, {}};
    Enqueue(Op{Op::Kind::Add, name, data, {}, isTile});
}

void REDataStore::Load(const std::string&, const std::string&, bool) {
    Load();
}

void REDataStore::Load() {
    ZXDebug::Log("Load");
    // A Load during a download is dropped, not queued; the running download's OnDownloadFinished
    // is the only one that follows.
    if (IsDownloadingNewData) return;
    REAsyncRunner::GetRunner()->startRoutine(_Async_Load());
}

void REDataStore::Rename(const std::string& src, const std::string& dest, bool isTile) {
    Enqueue(Op{Op::Kind::Rename, src, {}, dest, isTile});
}

void REDataStore::Delete(const std::string& name, bool isTile) {
    Enqueue(Op{Op::Kind::Delete, name, {}, {}, isTile});
}

void REDataStore::Enqueue(Op op) {
    // The key includes the kind, so a tile and a segment of the same name do not wait for each
    // other.
    Lane& lane = m_Lanes[Key{op.isTile, op.name}];
    if (!lane.busy) {
        lane.busy = true;
        Start(std::move(op));
        return;
    }
    // A newer text replaces an upload that has not gone yet; anything else waits its turn.
    if (op.kind == Op::Kind::Add && !lane.queue.empty() && lane.queue.back().kind == Op::Kind::Add) {
        // Only the last waiting op may be replaced. With Add v2 and Delete queued, Add v3 goes
        // behind the Delete; merged into v2, it would be deleted. The replaced text gets no
        // OnUploadFinished of its own.
        lane.queue.back().data = std::move(op.data);
        return;
    }
    lane.queue.push_back(std::move(op));
}

void REDataStore::Start(Op op) {
    REAsyncRunner* runner = REAsyncRunner::GetRunner();
    switch (op.kind) {
    case Op::Kind::Add:
        runner->startRoutine(_Async_Add(std::move(op)));
        break;
    case Op::Kind::Delete:
        runner->startRoutine(_Async_Delete(std::move(op)));
        break;
    case Op::Kind::Rename:
        runner->startRoutine(_Async_Rename(std::move(op)));
        break;
    }
}

void REDataStore::Finished(const Key& key) {
    auto it = m_Lanes.find(key);
    // Reset may have cleared the lanes while this request was waiting for its reply.
    if (it == m_Lanes.end()) return;
    if (it->second.queue.empty()) {
        m_Lanes.erase(it);
        return;
    }
    // The op leaves the queue before Start, and the iterator is not used afterwards: an op with no
    // server configured has no wait before its own Finished, which may erase this lane. The lane
    // stays busy in between, so a new op cannot overtake the next one.
    Op next = std::move(it->second.queue.front());
    it->second.queue.pop_front();
    Start(std::move(next));
}

// The pointer leads into m_Unsaved and dies when a successful upload or Reset erases the entry, so
// look it up again instead of keeping it.
const REDataStore::Unsaved* REDataStore::FindUnsaved(bool isTile, const std::string& name) const {
    auto it = m_Unsaved.find(Key{isTile, name});
    return it == m_Unsaved.end() ? nullptr : &it->second;
}

std::vector<std::string> REDataStore::DescribeUnsaved() const {
    std::vector<std::string> out;
    // Map order puts segments (false) before tiles (true), each sorted by name.
    for (const auto& [key, u] : m_Unsaved)
        out.push_back(std::string(kindName(key.first)) + " '" + key.second +
                      "': " + (u.inFlight ? std::string("upload not yet confirmed") : u.why));
    return out;
}

// Taken by value so that the op lives in the routine's own frame across the co_await; a reference
// could dangle by then.
engine::Routine REDataStore::_Async_Add(Op op) {
    const Key key{op.isTile, op.name};
    const RELevelServerSettings settings = serverForRequests();
    UploadResult result{op.name, op.isTile, op.data, false, {}};
    if (!settings.configured()) {
        result.why = NOT_CONFIGURED;
    } else {
        ZXPHPRequest req(settings.requestUrl(), "level/add");
        req.AddKeyValue("n", op.name);
        req.AddKeyValue("d", op.data);
        req.AddKeyValue("t", op.isTile ? "1" : "0");
        ++RequestsInProgress;
        co_await req.PerformRequest(UsingPOST);
        --RequestsInProgress;
        result.ok = succeeded(req);
        if (result.ok)
            ZXDebug::Log(std::string("Successfully updated ") + kindName(op.isTile) + ": " + op.name);
        else
            result.why = failureReason(req, settings);
    }
    auto u = m_Unsaved.find(key);
    // Settles the entry only if it still holds the text just sent. If v2 was added while v1 was on
    // its way, the reply to v1 leaves the entry alone and v2's own reply decides it.
    if (u != m_Unsaved.end() && u->second.text == op.data) {
        if (result.ok) {
            m_Unsaved.erase(u);
        } else {
            u->second.inFlight = false;
            u->second.why = result.why;
        }
    }
    if (!result.ok)
        engine::Log::warning(std::string("Not saved: ") + kindName(op.isTile) + " '" + op.name +
                             "': " + result.why);
    // Before the event, so a listener that calls Add for this name finds the lane already moved
    // on.
    Finished(key);
    OnUploadFinished.emit(result);
}

engine::Routine REDataStore::_Async_Delete(Op op) {
    co_await _Async_Change(std::move(op));
}

engine::Routine REDataStore::_Async_Rename(Op op) {
    co_await _Async_Change(std::move(op));
}

// A delete or a rename: result only, then the matching event or the failure with why.
engine::Routine REDataStore::_Async_Change(Op op) {
    const bool rename = op.kind == Op::Kind::Rename;
    const Key key{op.isTile, op.name};
    const RELevelServerSettings settings = serverForRequests();
    std::string why = NOT_CONFIGURED;
    bool ok = false;
    if (settings.configured()) {
        ZXPHPRequest req(settings.requestUrl(), rename ? "level/rename" : "level/delete");
        // The key "n" carries the new name in a rename but the record's own name in a delete.
        if (rename) {
            req.AddKeyValue("o", op.name);
            req.AddKeyValue("n", op.dest);
        } else {
            req.AddKeyValue("n", op.name);
        }
        req.AddKeyValue("t", op.isTile ? "1" : "0");
        ++RequestsInProgress;
        co_await req.PerformRequest(UsingPOST);
        --RequestsInProgress;
        ok = succeeded(req);
        if (!ok) why = failureReason(req, settings);
    }
    Finished(key);
    if (ok) {
        if (rename)
            OnRenameSuccess.emit(op.name, op.dest, op.isTile);
        else
            OnDeleteResponse.emit(op.name, op.isTile);
        co_return;
    }
    std::string what =
        std::string(rename ? "Rename " : "Delete ") + kindName(op.isTile) + " '" + op.name + "'";
    if (rename) what += " to '" + op.dest + "'";
    engine::Log::warning(what + " refused: " + why);
    OnRequestFailed.emit(what, why);
}

engine::Routine REDataStore::_Async_Load() {
    ZXDebug::Log("_Async_Load");
    IsDownloadingNewData = true;
    const RELevelServerSettings settings = serverForRequests();
    bool ok = false;
    int records = 0;
    std::string why = NOT_CONFIGURED;
    if (settings.configured()) {
        ZXPHPRequest req(settings.requestUrl(), "level/loadAll");
        ++RequestsInProgress;
        co_await req.PerformRequest(UsingPOST);
        --RequestsInProgress;
        ok = succeeded(req);
        if (!ok) why = failureReason(req, settings);
        // A success without data still counts as a good download, with 0 records.
        if (ok && req.JSONData().exists()) {
            // Tiles first: a segment names its tiles, and they must be known when it arrives.
            engine::JsonNode fr = req.JSONData()["fR"];
            auto deliver = [&](engine::JsonNode list, auto& event) {
                list.forEachMember([&](std::string_view name, engine::JsonNode value) {
                    // Counted before the listener test, so the total is right even when nobody
                    // listens. A value that is not a string is delivered as an empty text.
                    ++records;
                    if (event.empty()) return;
                    event.emit(std::string(name), value.isString() ? value.text() : std::string());
                });
            };
            deliver(fr["t"], OnTileLoad);
            deliver(fr["s"], OnSegmentLoad);
            engine::Log::info("SAVING");
        }
    }
    if (!ok) engine::Log::warning("Download failed: " + why);
    // Cleared before the event, so a listener may start another Load from it; during the tile and
    // segment events above, Load is still ignored.
    IsDownloadingNewData = false;
    OnDownloadFinished.emit(ok, records, ok ? std::string() : why);
}
