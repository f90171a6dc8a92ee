// The desktop analytics line as nlohmann's ordered_json writes it (broken UTF-8 replaced), which is how the
// file was written before the game encoded its own lines: every line the game writes must be these bytes.
#pragma once

#include "engine/services/analytics.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

inline std::string orderedJsonAnalyticsLine(const engine::AnalyticsEvent& event, std::string_view time) {
    static constexpr const char* KINDS[] = {"event", "screen", "earn", "spend"};
    nlohmann::ordered_json line;
    line["time"] = time;
    line["kind"] = KINDS[static_cast<int>(event.kind)];
    line["name"] = event.name;
    auto& params = line["params"] = nlohmann::ordered_json::object();
    for (const auto& p : event.params) {
        if (const auto* s = std::get_if<std::string>(&p.value))
            params[p.name] = *s;
        else
            params[p.name] = std::get<int64_t>(p.value);
    }
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
