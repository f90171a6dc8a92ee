// Images in memory as RGBA8 pixels: PNG and JPEG decoding with a size cap checked before any pixel is
// decoded, and PNG encoding to memory or to a file.
#pragma once

#include "engine/data/files.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {

// Widest and tallest image decoded unless the caller says otherwise; a downloaded picture larger than this
// is refused from its header, before it can claim its memory.
constexpr int DEFAULT_MAX_IMAGE_DIMENSION = 4096;

struct Image {
    int width = 0;
    int height = 0;
    Bytes pixels; // width * height * 4 bytes, R G B A, rows from the top down

    bool empty() const { return width <= 0 || height <= 0; }
};

enum class ImageFormat { Png, Jpeg };

struct ImageInfo {
    ImageFormat format = ImageFormat::Png;
    int width = 0;
    int height = 0;
};

// Format and size from the header alone; none for anything but a readable PNG or JPEG header.
std::optional<ImageInfo> probeImage(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

// PNG or JPEG to RGBA8 (grey, RGB and palette images gain full alpha). Refused, with the reason in *error
// or logged: other formats, headers wider or taller than maxDimension, and data that does not decode.
std::optional<Image> decodeImage(std::span<const std::uint8_t> bytes,
                                 int maxDimension = DEFAULT_MAX_IMAGE_DIMENSION,
                                 std::string* error = nullptr);
std::optional<Image> loadImageFile(const std::string& path, int maxDimension = DEFAULT_MAX_IMAGE_DIMENSION,
                                   std::string* error = nullptr);

// None when the image is empty or its pixel count does not match its size.
std::optional<Bytes> encodePng(const Image& image, std::string* error = nullptr);
// Encoded, then written atomically (parent folders created).
bool writePngFile(const std::string& path, const Image& image, std::string* error = nullptr);

} // namespace engine
