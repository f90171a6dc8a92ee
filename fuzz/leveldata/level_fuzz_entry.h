// One fuzz input through the game's two level readers and the editor's readers. The input's first byte
// picks the target; the rest is the text, which the quick JSON reader must also read as the full parser does.
// Returns 0; a crash, hang or sanitizer report is the finding.
#pragma once

#include <cstddef>
#include <cstdint>

int RunLevelFuzzInput(const uint8_t* data, size_t size);
