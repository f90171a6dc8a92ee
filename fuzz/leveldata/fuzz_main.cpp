/*
 * Hands each fuzzer input unchanged to RunLevelFuzzInput and returns its result.
 */
#include "fuzz/leveldata/level_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return RunLevelFuzzInput(data, size);
}
