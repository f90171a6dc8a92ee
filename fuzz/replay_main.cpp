// Replays a fuzz target's corpus as a normal test: every file once through LLVMFuzzerTestOneInput. A crash
// or a sanitizer report fails the test; so does an empty corpus, which would test nothing.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Optional in a target, as for libFuzzer: its set-up before the first input.
extern "C" [[gnu::weak]] int LLVMFuzzerInitialize(int* argc, char*** argv);

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    int inputs = 0;
    for (int i = 1; i < argc; ++i) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(argv[i], ec)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
            if (LLVMFuzzerTestOneInput(bytes.data(), bytes.size()) != 0) {
                std::fprintf(stderr, "%s: rejected by the target\n", entry.path().c_str());
                return 1;
            }
            ++inputs;
        }
        if (ec) std::fprintf(stderr, "%s: %s\n", argv[i], ec.message().c_str());
    }
    std::printf("%d inputs replayed\n", inputs);
    return inputs > 0 ? 0 : 1;
}
