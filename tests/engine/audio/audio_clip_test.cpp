/*
 * Checks that audio clips are decoded from WAV and Ogg Vorbis bytes, and that damaged or
 * unsupported input gives no clip and an error that names the problem. WAV input is built in
 * memory: a spec describes the layout, a writer turns it into bytes, and a cutter shortens the
 * result without correcting its sizes. Ogg input comes from a recorded fixture file, used whole,
 * cut or replaced by garbage. The last test goes through loading by path, where failures are
 * logged instead of returned as text.
 */
#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

using namespace engine;

namespace {

// The defaults describe a valid 16-bit mono file at 8000 Hz, so a test names only what differs.
// The designated initializers in the tests must follow the order of the fields here.
struct WavSpec {
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 16;
    std::vector<uint8_t> data;
    bool extensible = false;
    bool oddChunkBeforeData = false;
    bool dataBeforeFormat = false;
    bool noData = false;
    int64_t declaredDataSize = -1; // -1: the real size
    // The format chunk is cut to this many bytes but never grown. An extensible header is 40 bytes
    // long, so it needs 40 here or its sub-format is lost.
    uint32_t formatSize = 16;
};

// WAV numbers are little-endian, so the low byte goes first: 0x1234 is written as 34 12.
void put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, uint16_t(v));
    put16(b, uint16_t(v >> 16));
}
// Copies exactly four characters without the terminator, so the text must have at least four.
void tag(std::vector<uint8_t>& b, const char* t) {
    b.insert(b.end(), t, t + 4);
}

// Builds the format chunk first, because its final size has to be known before the chunks are
// joined, and wraps them in the RIFF header last for the same reason.
std::vector<uint8_t> makeWav(const WavSpec& s) {
    std::vector<uint8_t> fmt;
    put16(fmt, s.extensible ? 0xFFFE : s.format);
    put16(fmt, s.channels);
    put32(fmt, s.rate);
    // Bytes per second, then bytes per frame: 8000 * 1 * 16 / 8 = 16000 and 1 * 16 / 8 = 2 for the
    // defaults.
    put32(fmt, s.rate * s.channels * s.bits / 8);
    put16(fmt, uint16_t(s.channels * s.bits / 8));
    put16(fmt, s.bits);
    if (s.extensible) {
        // The extension is 22 bytes: 2 for the valid bits, 4 for the channel mask and 16 for the
        // sub-format, whose first two bytes hold the real format.
        put16(fmt, 22);
        put16(fmt, s.bits);
        put32(fmt, 0);
        put16(fmt, s.format);
        for (int i = 0; i < 14; ++i)
            fmt.push_back(0);
    }
    if (s.formatSize < fmt.size()) fmt.resize(s.formatSize);

    std::vector<uint8_t> body;
    tag(body, "WAVE");
    auto addFormat = [&] {
        tag(body, "fmt ");
        put32(body, uint32_t(fmt.size()));
        body.insert(body.end(), fmt.begin(), fmt.end());
    };
    auto addData = [&] {
        tag(body, "data");
        // The declared size may differ from the bytes that follow, which is how a header that
        // promises too much is made.
        put32(body, s.declaredDataSize < 0 ? uint32_t(s.data.size()) : uint32_t(s.declaredDataSize));
        body.insert(body.end(), s.data.begin(), s.data.end());
    };
    // Data asked for before the format is written here whatever noData says; that flag only
    // suppresses the usual place below.
    if (s.dataBeforeFormat) addData();
    addFormat();
    if (s.oddChunkBeforeData) {
        tag(body, "LIST");
        // The size says 3 while four bytes follow, because RIFF pads chunks to an even length and
        // leaves the pad out of the size.
        put32(body, 3);
        body.insert(body.end(), {'a', 'b', 'c', 0}); // three bytes and the pad byte
    }
    if (!s.dataBeforeFormat && !s.noData) addData();
    std::vector<uint8_t> file;
    tag(file, "RIFF");
    put32(file, uint32_t(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

std::vector<uint8_t> samples16(std::initializer_list<int16_t> values) {
    std::vector<uint8_t> b;
    for (int16_t v : values)
        put16(b, uint16_t(v));
    return b;
}

std::vector<uint8_t> readFile(const std::string& path) {
    // A file that cannot be opened gives an empty vector, not an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Half a second of a stereo 22.05 kHz two-tone signal, encoded with oggenc -q 0.
const std::string OGG_FIXTURE =
    std::string(TIBBET_SOURCE_DIR) + "/tests/engine/audio/data/tone_half_second.ogg";

} // namespace

// The file cut off `removed` bytes before its end, its sizes left as they were.
std::vector<uint8_t> cutWav(std::vector<uint8_t> bytes, size_t removed) {
    // The subtraction is unsigned, so removed must not be larger than the file.
    bytes.resize(bytes.size() - removed);
    return bytes;
}

TEST(AudioClipWav, ACutFileIsReadToWhatItHoldsWithOneWarning) {
    engine::LogCapture log;
    std::string error;
    AudioClipPtr clip =
        AudioClip::fromWav(cutWav(makeWav({.data = samples16({1, 2, 3, 4})}), 4), "cut", error);
    ASSERT_TRUE(clip) << error;
    // Four samples are 8 bytes, and cutting 4 leaves the first two.
    EXPECT_EQ(clip->samples(), (std::vector<int16_t>{1, 2}));
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.contains("declares 8 bytes but the file holds 4"));
}

struct WavCase {
    const char* name;
    WavSpec spec;
    int channels;
    std::vector<int16_t> samples;
    float length;
};

// Eight-bit samples are shifted to signed and scaled by 256: 255 becomes 127 * 256 = 32512 and 0
// becomes -32768. Length counts frames, not samples, so four stereo samples last 2 / 8000 s.
TEST(AudioClipWav, DecodesPcmLayouts) {
    const std::vector<WavCase> cases = {
        {"16-bit mono",
         {.data = samples16({0, 1000, -1000, 32767})},
         1,
         {0, 1000, -1000, 32767},
         4 / 8000.0f},
        {"8-bit stereo is centred on 128",
         {.channels = 2, .bits = 8, .data = {128, 255, 0, 128}},
         2,
         {0, 32512, -32768, 0},
         2 / 8000.0f},
        {"extensible header with PCM sub-format",
         {.data = samples16({5, 6}), .extensible = true, .formatSize = 40},
         1,
         {5, 6},
         2 / 8000.0f},
        {"odd-sized chunk before the data is skipped with its pad byte",
         {.data = samples16({7, 8}), .oddChunkBeforeData = true},
         1,
         {7, 8},
         2 / 8000.0f},
        {"data size beyond the end of the file takes what is there",
         {.data = samples16({9, 10}), .declaredDataSize = 1000},
         1,
         {9, 10},
         2 / 8000.0f},
        {"a trailing half frame of stereo is dropped",
         {.channels = 2, .data = samples16({1, 2, 3})},
         2,
         {1, 2},
         1 / 8000.0f},
    };
    for (const WavCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        AudioClipPtr clip = AudioClip::fromWav(makeWav(c.spec), "clip", error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), int(c.spec.rate));
        EXPECT_EQ(clip->samples(), c.samples);
        EXPECT_FLOAT_EQ(clip->length(), c.length);
    }
}

TEST(AudioClipWav, RejectsWhatItCannotPlay) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* errorFragment;
    };
    std::vector<uint8_t> notRiff = makeWav({.data = samples16({1})});
    std::memcpy(notRiff.data(), "RIFX", 4);
    // Each entry breaks one thing, and the fragment ties the refusal to that cause. The cut files
    // lose 8 of 8 and 3 of 4 data bytes, so neither has a whole sample left.
    const std::vector<Case> cases = {
        {"empty", {}, "RIFF"},
        {"not RIFF", notRiff, "RIFF"},
        {"float samples", makeWav({.format = 3, .bits = 32, .data = samples16({1, 2})}), "PCM"},
        {"24-bit", makeWav({.bits = 24, .data = {1, 2, 3}}), "24"},
        {"three channels", makeWav({.channels = 3, .data = samples16({1, 2, 3})}), "channel"},
        {"zero sample rate", makeWav({.rate = 0, .data = samples16({1})}), "rate"},
        {"data before format", makeWav({.data = samples16({1}), .dataBeforeFormat = true}), "before"},
        {"no data", makeWav({.data = samples16({1}), .noData = true}), "no data"},
        {"short format chunk", makeWav({.data = samples16({1}), .formatSize = 10}), "short"},
        {"cut to its header", cutWav(makeWav({.data = samples16({1, 2, 3, 4})}), 8), "no samples"},
        {"one byte of a 16-bit sample", cutWav(makeWav({.data = samples16({1, 2})}), 3), "no samples"},
        {"half a stereo frame", makeWav({.channels = 2, .data = samples16({1})}), "no samples"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(AudioClip::fromWav(c.bytes, "bad", error));
        EXPECT_NE(error.find(c.errorFragment), std::string::npos) << error;
    }
}

TEST(AudioClipOgg, DecodesVorbisWithItsLength) {
    std::string error;
    AudioClipPtr clip = AudioClip::fromOgg(readFile(OGG_FIXTURE), "tone", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_NEAR(clip->length(), 0.5f, 0.01f);
}

TEST(AudioClipOgg, DamagedStreamsGiveNoClip) {
    std::vector<uint8_t> bytes = readFile(OGG_FIXTURE);
    // Taking the first 100 bytes below needs a file at least that long. It also catches a fixture
    // that could not be read.
    ASSERT_GT(bytes.size(), 200u);
    std::vector<uint8_t> garbage(bytes.size(), 0x5a);
    std::vector<uint8_t> headerOnly(bytes.begin(), bytes.begin() + 100);
    for (const auto& b : {garbage, headerOnly}) {
        std::string error;
        EXPECT_FALSE(AudioClip::fromOgg(b, "bad", error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(AudioClipFile, PicksTheDecoderByExtensionAndLogsFailures) {
    Log::setConsoleEnabled(false);
    {
        AudioClipPtr clip = AudioClip::loadFile(OGG_FIXTURE);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), "tone_half_second");
    }
    const std::string wrongExtension = testing::TempDir() + "/tone.mp3";
    {
        // The bytes are a valid Ogg stream, so the failure can only come from the extension.
        std::vector<uint8_t> bytes = readFile(OGG_FIXTURE);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // it is loaded.
        std::ofstream(wrongExtension, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    for (const std::string& path : {std::string("/nonexistent/sound.wav"), wrongExtension}) {
        // A new capture for each path keeps the count at one error per failed load.
        LogCapture capture;
        EXPECT_FALSE(AudioClip::loadFile(path));
        ASSERT_EQ(capture.count(LogLevel::Error), 1u);
        EXPECT_TRUE(capture.contains(path));
    }
}
