// The test server's switchable answers beside its fixtures: other house-ad lists by name, and the region
// lookup's answer.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace testserver {

// For "<houseAdBase>/<variant>/true": the fixture file "houseads_<variant>.xml"; none for other paths or
// variants that are not plain names.
std::optional<std::string> houseAdVariantFile(std::string_view path, std::string_view houseAdBase);

// The region lookup's body for an answer name: "true", "false" or "{}" (an answer without the member).
std::optional<std::string> regionAnswerBody(std::string_view answer);

} // namespace testserver
