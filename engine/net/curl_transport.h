// The real transport: one libcurl multi handle, moved on by pump() on the main thread.
#pragma once

#include "engine/net/http_transport.h"

#include <memory>
#include <vector>

namespace engine {

class CurlTransport : public HttpTransport {
public:
    CurlTransport();
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    void start(HttpRequest& request) override;
    void abort(HttpRequest& request) override;
    void pump() override;
    void wait(int maxMs) override;
    std::size_t activeCount() const override { return m_transfers.size(); }

    struct Transfer;

private:
    void release(Transfer& transfer);

    void* m_multi = nullptr; // CURLM*
    std::vector<std::unique_ptr<Transfer>> m_transfers;
};

} // namespace engine
