// Names that come from outside (server-supplied ids, file names in downloaded lists) turned into file
// names that stay inside their folder, and a join that refuses any path leading out of its root.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Longest name safeName returns, in bytes; well under the 255 of common Linux file systems.
constexpr size_t SAFE_NAME_MAX_LENGTH = 120;

// One path component for any input: ASCII letters, digits, '.', '_' and '-' are kept, every other byte
// becomes %XX (upper-case hex). "." and ".." come out as "%2E" and "%2E%2E", the empty name as "%".
// Names that would encode longer than SAFE_NAME_MAX_LENGTH keep a prefix, then '~' and a 128-bit hash of
// the whole input, then a short extension (".png") when the name ended in one. Distinct inputs give
// distinct names (up to a hash collision for the shortened ones).
std::string safeName(std::string_view name);

// root joined with a relative path of '/'-separated components ("HouseAds/advertCache.xml"). None when the
// relative path is absolute, or the result, lexically or after following links that exist, is not strictly
// inside root. Never logs: the caller says what was refused.
std::optional<std::string> safeJoin(std::string_view root, std::string_view relative);

// safeJoin(root, safeName(name)): the file for an outside name, directly in root.
std::optional<std::string> joinSafeName(std::string_view root, std::string_view name);

} // namespace engine
