// The quick path of JsonDocument::parse: a reader for well-formed text in plain form.
//
// It builds exactly the tree nlohmann's parser builds (member order, a repeated member keeping its first
// place and its last value, unsigned / signed / floating numbers as that parser types them), but sizes each
// object and array once and copies strings straight from the text. Whatever it does not take (\u escapes,
// a byte-order mark, numbers out of range, nesting past the limit) or finds wrong, it gives up on and
// leaves out untouched: the full parser then reads the text and says what is wrong with it.
#pragma once

#include "engine/data/json.h"

#include <string_view>

namespace engine {

bool readPlainJson(std::string_view text, int maxDepth, OrderedJson& out);

// Whether two trees are the same to the last detail: kinds (unsigned, signed and floating numbers apart),
// values (floats bit for bit) and member order. The reader's promise, as the tests and the fuzzer check it.
bool identicalJson(const OrderedJson& a, const OrderedJson& b);

} // namespace engine
