// Reports whose names and values are any bytes (they come from level files, the network and the player's
// names): the desktop file's line must be the one nlohmann's ordered_json writes for the same report.
#include "engine/services/analytics.h"
#include "tests/support/analytics_reference.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The input as fields: a length byte, then that many bytes (cut short at the end).
class Fields {
public:
    Fields(const uint8_t* data, size_t size) : m_data(reinterpret_cast<const char*>(data)), m_size(size) {}
    bool done() const { return m_at >= m_size; }
    uint8_t byte() { return done() ? 0 : static_cast<uint8_t>(m_data[m_at++]); }
    std::string_view text() {
        const size_t length = std::min<size_t>(byte(), m_size - std::min(m_at, m_size));
        const std::string_view t(m_data + m_at, length);
        m_at += length;
        return t;
    }

private:
    const char* m_data;
    size_t m_size;
    size_t m_at = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fields in(data, size);
    engine::AnalyticsEvent event;
    event.kind = static_cast<engine::AnalyticsKind>(in.byte() % 4);
    const std::string time(in.text());
    event.name = in.text();
    while (!in.done()) {
        const std::string_view name = in.text();
        // An odd tag makes a number of the next eight bytes; names may repeat, as a report's can.
        if (in.byte() & 1) {
            uint64_t bits = 0;
            for (int i = 0; i < 8; ++i)
                bits = bits << 8 | in.byte();
            event.params.emplace_back(name, static_cast<int64_t>(bits));
        } else {
            event.params.emplace_back(name, in.text());
        }
    }
    const std::string ours = engine::DesktopAnalytics::encode(event, time);
    const std::string theirs = orderedJsonAnalyticsLine(event, time);
    if (ours != theirs) {
        std::fprintf(stderr, "the line differs from ordered_json's\n ours   %s\n theirs %s\n", ours.c_str(),
                     theirs.c_str());
        std::abort();
    }
    return 0;
}
