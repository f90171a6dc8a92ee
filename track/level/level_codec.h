// The one codec of the level files, shared by the game's loaders and the editor's readers and writers:
// flags, numbers and vectors read from a member's text, and the pair writers that produce the exact
// written form (no whitespace, "True"/"False", vectors "x,y,z" with two decimals, the general number form).
#pragma once

#include "engine/core/math.h"
#include "engine/data/json.h"

#include <optional>
#include <string>
#include <string_view>

namespace LevelCodec {

// "true"/"false" in any letter case, blanks around allowed; anything else non-empty is an error.
std::optional<bool> strictFlag(std::string_view text);
// The parsed value for "true"/"false" in any case; otherwise true for any non-empty text.
bool lenientFlag(std::string_view text);

// The text split at every comma, the first three parts parsed as numbers; fewer parts or a part that is
// not a number is an error ("1.5,0.5,-3,7" reads as (1.5, 0.5, -3)).
std::optional<engine::Vec3> parseVector(std::string_view text);

// Writers. Each appends exactly the encoded value or pair; the caller writes the commas between pairs.
void appendVectorText(std::string& out, const engine::Vec3& v); // 0.00,0.50,12.00 (no quotes)
void appendVector(std::string& out, const engine::Vec3& v);     // "0.00,0.50,12.00"
void appendKey(std::string& out, std::string_view key);         // "key":
void appendName(std::string& out, std::string_view key, std::string_view value);
void appendFlag(std::string& out, std::string_view key, bool value);
void appendInt(std::string& out, std::string_view key, int value);       // unquoted
void appendGeneral(std::string& out, std::string_view key, float value); // unquoted
void appendGeneralQuoted(std::string& out, std::string_view key, float value);
void appendFixedQuoted(std::string& out, std::string_view key, float value); // "1.50"
void appendIntQuoted(std::string& out, std::string_view key, int value);
void appendVectorPair(std::string& out, std::string_view key, const engine::Vec3& v);

} // namespace LevelCodec
