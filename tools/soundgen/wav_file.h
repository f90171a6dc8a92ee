// 16-bit PCM mono WAV encoding of a generated signal.
#pragma once

#include "tools/soundgen/synth.h"

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

// Samples are clamped to [-1, 1] and rounded to 16 bits.
std::vector<uint8_t> encodeWav(const Signal& s, int sampleRate = SAMPLE_RATE);
// Returns false (and says why in error) when the file cannot be written.
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

} // namespace soundgen
