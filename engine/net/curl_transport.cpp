/*
 * Runs HTTP requests as transfers on one libcurl multi handle, with no thread of its own: data
 * moves when pump is called. start sets up an easy handle and records a Transfer, onBody and
 * onHeader fill its reply while pump drives libcurl, and pump then removes ended transfers and
 * passes their replies to finish. wait only sleeps until there may be work, so a pump has to
 * follow it.
 */
#include "engine/net/curl_transport.h"

#include "engine/core/app.h"
#include "engine/core/log.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

namespace engine {

// libcurl holds raw pointers to this object and its errorBuffer, so it lives behind a unique_ptr
// and keeps its address when m_transfers grows or shrinks. A null easy marks a transfer that could
// not be set up, left for pump to report.
struct CurlTransport::Transfer {
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    HttpRequest* request = nullptr;
    HttpReply reply;
    std::size_t maxBody = 0;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {

const char* ALLOWED_PROTOCOLS = "http,https";

// Returns a view into the caller's text, so a result that must last has to be copied.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// The limit is checked before appending, so the body never exceeds maxBody. With a limit of 100
// and 90 bytes held, 10 more fit but 20 are refused. tooLarge tells pump why the write failed.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<CurlTransport::Transfer*>(user);
    const size_t n = size * count;
    if (t->reply.body.size() + n > t->maxBody) {
        t->tooLarge = true;
        return 0; // stops the transfer with a write error
    }
    t->reply.body.append(data, n);
    return n;
}

// libcurl passes one whole header line per call, line end included. "Content-Length: 12" is stored
// as "Content-Length" and "12"; the blank line closing the headers has no colon and is skipped.
// Returning less than n would abort the transfer.
size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<CurlTransport::Transfer*>(user);
    const size_t n = size * count;
    const std::string_view line = trim(std::string_view(data, n));
    if (line.starts_with("HTTP/")) {
        // A new status line: a redirect or an interim answer came before; keep only the last headers.
        t->reply.headers.clear();
    } else if (const size_t colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
        t->reply.headers.add(std::string(trim(line.substr(0, colon))),
                             std::string(trim(line.substr(colon + 1))));
    }
    return n;
}

// The buffer stays empty when libcurl has no details to give; the general text for the code then
// stands in.
std::string describe(CURLcode code, const char* buffer) {
    return buffer[0] ? std::string(buffer) : std::string(curl_easy_strerror(code));
}

} // namespace

CurlTransport::CurlTransport() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_multi = curl_multi_init();
    if (!m_multi) Log::error("HTTP: libcurl multi handle could not be made; requests will fail");
}

CurlTransport::~CurlTransport() {
    std::vector<std::unique_ptr<Transfer>> transfers;
    // Emptying m_transfers first means that no request being cancelled is still listed. The multi
    // handle goes last because release needs it to detach each easy handle.
    transfers.swap(m_transfers);
    for (auto& t : transfers) {
        HttpRequest* request = t->request;
        release(*t);
        finishCancelled(*request, "HTTP client shut down");
    }
    if (m_multi) curl_multi_cleanup(static_cast<CURLM*>(m_multi));
}

// The order matters: detach from the multi handle, clean up the easy handle, and only then free
// the header list, which libcurl does not copy. Nulling the pointers makes a second call harmless.
void CurlTransport::release(Transfer& t) {
    if (t.easy) {
        if (m_multi) curl_multi_remove_handle(static_cast<CURLM*>(m_multi), t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }
    if (t.headerList) {
        curl_slist_free_all(t.headerList);
        t.headerList = nullptr;
    }
}

void CurlTransport::start(HttpRequest& request) {
    auto t = std::make_unique<Transfer>();
    t->request = &request;
    const HttpRequestSpec& spec = request.spec();
    const HttpOptions& o = spec.options;
    t->maxBody = o.maxBodyBytes;

    CURL* easy = m_multi ? curl_easy_init() : nullptr;
    t->easy = easy;
    if (easy) {
        curl_easy_setopt(easy, CURLOPT_URL, spec.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
        // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, ALLOWED_PROTOCOLS);
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, ALLOWED_PROTOCOLS);
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        // A negative value could mean unlimited redirects to libcurl, so it becomes 0, which
        // follows none.
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, o.maxRedirects)));
        // At least 1 ms, because 0 means the default connect timeout here and no time limit at all
        // for the total below.
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max(1, o.connectTimeoutMs)));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(1, o.totalTimeoutMs)));
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        // Stops early when the server announces a size over the limit; onBody catches bodies whose
        // size was not known beforehand.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBodyBytes));
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, t.get());
        const std::string agent = "TibbetRun/" + App::version();
        curl_easy_setopt(easy, CURLOPT_USERAGENT, agent.c_str());

        switch (spec.method) {
        case HttpMethod::Get:
            break;
        case HttpMethod::Head:
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
            break;
        case HttpMethod::Put:
            // Sends the body just as POST does, with only the verb replaced.
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
            [[fallthrough]];
        case HttpMethod::Post:
            // The body lives in the request, which outlives its transfer.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(spec.body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, spec.body.data());
            break;
        }

        curl_slist* list = nullptr;
        for (const HttpHeader& h : spec.headers.all()) {
            // "Name;" is libcurl's way of sending a header with an empty value.
            const std::string line = h.value.empty() ? h.name + ";" : h.name + ": " + h.value;
            list = curl_slist_append(list, line.c_str());
        }
        if (!spec.contentType.empty() && !spec.headers.has("Content-Type"))
            list = curl_slist_append(list, ("Content-Type: " + spec.contentType).c_str());
        // No "Expect: 100-continue" round trip before larger bodies.
        list = curl_slist_append(list, "Expect:");
        t->headerList = list;
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);

        // On failure the transfer is still recorded, with a null easy, so that its error comes
        // from pump and not from inside start.
        if (curl_multi_add_handle(static_cast<CURLM*>(m_multi), easy) != CURLM_OK) {
            curl_easy_cleanup(easy);
            t->easy = nullptr;
        }
    }
    m_transfers.push_back(std::move(t));
}

// Drops the transfer without calling finish. A request that is not listed, such as one already
// finished, is ignored.
void CurlTransport::abort(HttpRequest& request) {
    auto it = std::find_if(m_transfers.begin(), m_transfers.end(),
                           [&](const auto& t) { return t->request == &request; });
    if (it == m_transfers.end()) return;
    release(**it);
    m_transfers.erase(it);
}

void CurlTransport::pump() {
    if (m_transfers.empty()) return;
    CURLM* multi = static_cast<CURLM*>(m_multi);
    if (multi) {
        int running = 0;
        curl_multi_perform(multi, &running);
    }

    // Transfers that could not even be set up end here, at a pump, like any other.
    for (size_t i = 0; i < m_transfers.size();) {
        Transfer& t = *m_transfers[i];
        if (t.easy) {
            ++i;
            continue;
        }
        // Kept aside because erasing destroys the Transfer. The index stays put, as the next entry
        // moves into this place.
        HttpRequest* request = t.request;
        release(t);
        m_transfers.erase(m_transfers.begin() + static_cast<std::ptrdiff_t>(i));
        HttpReply reply;
        reply.failure = HttpFailure::Transport;
        reply.error = "libcurl could not start the transfer";
        finish(*request, std::move(reply));
    }
    if (!multi) return;

    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        // Result and handle are copied out first: msg is no longer valid once release removes the
        // handle.
        const CURLcode code = msg->data.result;
        Transfer* t = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        auto it =
            std::find_if(m_transfers.begin(), m_transfers.end(), [&](const auto& p) { return p.get() == t; });
        if (it == m_transfers.end()) continue;

        HttpReply reply = std::move(t->reply);
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        char* effective = nullptr;
        curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective);
        reply.status = status;
        // Copied now, since the text belongs to the easy handle and goes with it.
        if (effective) reply.finalUrl = effective;

        // tooLarge is tested before the other failures because a stop by onBody reaches here as a
        // plain write error.
        if (code == CURLE_OK) {
            // nothing to add: a status of 400 and above is turned into an error when finished
        } else if (t->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            reply.failure = HttpFailure::BodyTooLarge;
            reply.error = "Reply body larger than " + std::to_string(t->maxBody) + " bytes";
            reply.body.clear();
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            reply.failure = HttpFailure::Timeout;
            reply.error = "Request timeout: " + describe(code, t->errorBuffer);
        } else if (code == CURLE_UNSUPPORTED_PROTOCOL) {
            reply.failure = HttpFailure::BadScheme;
            reply.error = describe(code, t->errorBuffer);
        } else {
            reply.failure = HttpFailure::Transport;
            reply.error = describe(code, t->errorBuffer);
        }
        HttpRequest* request = t->request;
        release(*t);
        m_transfers.erase(it);
        finish(*request, std::move(reply));
    }
}

// Returns early on network activity, and at once when there are no transfers, so an idle client
// does not sleep out maxMs.
void CurlTransport::wait(int maxMs) {
    if (m_multi && !m_transfers.empty())
        curl_multi_poll(static_cast<CURLM*>(m_multi), nullptr, 0, std::max(0, maxMs), nullptr);
}

} // namespace engine
