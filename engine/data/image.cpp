#include "engine/data/image.h"

#include "engine/core/log.h"

#include <climits>
#include <cstring>

// Debian's libstb carries the compiled decoders and encoder; only the declarations are wanted here.
#include <stb_image.h>
#include <stb_image_write.h>

namespace engine {
namespace {

constexpr std::uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t JPEG_SIGNATURE[3] = {0xFF, 0xD8, 0xFF};

template <typename T> std::optional<T> refuse(std::string* error, std::string message) {
    if (error)
        *error = std::move(message);
    else
        Log::warning(message);
    return std::nullopt;
}

bool startsWith(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> signature) {
    return bytes.size() >= signature.size() &&
           std::memcmp(bytes.data(), signature.data(), signature.size()) == 0;
}

std::uint32_t be32(std::span<const std::uint8_t> bytes, size_t at) {
    return (std::uint32_t(bytes[at]) << 24) | (std::uint32_t(bytes[at + 1]) << 16) |
           (std::uint32_t(bytes[at + 2]) << 8) | std::uint32_t(bytes[at + 3]);
}

std::string stbReason() {
    const char* reason = stbi_failure_reason();
    return reason ? reason : "unknown";
}

// The size a PNG's header claims, read here because the decoder refuses sizes beyond its own far larger
// limit as an "unknown image type", which hides the real reason.
std::optional<std::pair<std::uint32_t, std::uint32_t>> pngHeaderSize(std::span<const std::uint8_t> bytes) {
    if (!startsWith(bytes, PNG_SIGNATURE) || bytes.size() < 24 ||
        std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        return std::nullopt;
    return std::pair{be32(bytes, 16), be32(bytes, 20)};
}

// The first chunk of a PNG whose length claims more bytes than the file holds, if any. The decoder grows
// its buffer for a chunk's data by the length the chunk claims before it reads the data, so a file of a
// few bytes could make it ask for gigabytes.
std::optional<std::uint32_t> pngChunkPastTheEnd(std::span<const std::uint8_t> bytes) {
    if (!startsWith(bytes, PNG_SIGNATURE)) return std::nullopt;
    // Length, type and CRC: twelve bytes around each chunk's data.
    for (size_t at = sizeof PNG_SIGNATURE; bytes.size() - at >= 12;) {
        const std::uint32_t length = be32(bytes, at);
        if (length > bytes.size() - at - 12) return length;
        if (std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0) break;
        at += 12 + size_t(length);
    }
    return std::nullopt;
}

std::string tooLarge(std::uint64_t width, std::uint64_t height, int maxDimension) {
    return fmt::format("Image of {}x{} is larger than the {}x{} allowed: {} is the limit", width, height,
                       maxDimension, maxDimension, maxDimension);
}

} // namespace

std::optional<ImageInfo> probeImage(std::span<const std::uint8_t> bytes, std::string* error) {
    ImageInfo info;
    // stb knows more formats than these two, but only these come from our servers; the rarer decoders are
    // kept away from downloaded data.
    if (startsWith(bytes, PNG_SIGNATURE))
        info.format = ImageFormat::Png;
    else if (startsWith(bytes, JPEG_SIGNATURE))
        info.format = ImageFormat::Jpeg;
    else
        return refuse<ImageInfo>(error,
                                 fmt::format("Image of {} bytes is neither PNG nor JPEG", bytes.size()));
    if (bytes.size() > static_cast<size_t>(INT_MAX))
        return refuse<ImageInfo>(error, fmt::format("Image of {} bytes is too large to read", bytes.size()));
    int components = 0;
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &info.width, &info.height,
                               &components) ||
        info.width <= 0 || info.height <= 0)
        return refuse<ImageInfo>(error, "Image header is not readable: " + stbReason());
    return info;
}

std::optional<Image> decodeImage(std::span<const std::uint8_t> bytes, int maxDimension, std::string* error) {
    std::string reason;
    if (auto claimed = pngHeaderSize(bytes); claimed && (claimed->first > std::uint32_t(maxDimension) ||
                                                         claimed->second > std::uint32_t(maxDimension)))
        return refuse<Image>(error, tooLarge(claimed->first, claimed->second, maxDimension));
    if (auto length = pngChunkPastTheEnd(bytes))
        return refuse<Image>(error, fmt::format("Image of {} bytes has a chunk of {} bytes: it is cut short",
                                                bytes.size(), *length));
    const auto info = probeImage(bytes, &reason);
    if (!info) return refuse<Image>(error, reason);
    if (info->width > maxDimension || info->height > maxDimension)
        return refuse<Image>(error,
                             tooLarge(std::uint64_t(info->width), std::uint64_t(info->height), maxDimension));

    int width = 0, height = 0, components = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &components, 4);
    if (!pixels) return refuse<Image>(error, "Image does not decode: " + stbReason());
    // The decoder reads the size again from the data; hold it to the same cap.
    if (width <= 0 || height <= 0 || width > maxDimension || height > maxDimension) {
        stbi_image_free(pixels);
        return refuse<Image>(error, fmt::format("Image decoded to {}x{}, outside the cap", width, height));
    }
    Image image;
    image.width = width;
    image.height = height;
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    image.pixels.assign(pixels, pixels + size);
    stbi_image_free(pixels);
    return image;
}

std::optional<Image> loadImageFile(const std::string& path, int maxDimension, std::string* error) {
    std::string reason;
    const auto bytes = Files::readBytes(path, &reason);
    if (!bytes) return refuse<Image>(error, reason);
    auto image = decodeImage(*bytes, maxDimension, &reason);
    if (!image) return refuse<Image>(error, fmt::format("Image file '{}': {}", path, reason));
    return image;
}

std::optional<Bytes> encodePng(const Image& image, std::string* error) {
    if (image.empty() || image.width > INT_MAX / 4)
        return refuse<Bytes>(error,
                             fmt::format("Cannot encode an image of {}x{}", image.width, image.height));
    if (image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
        return refuse<Bytes>(error, fmt::format("Cannot encode an image of {}x{} from {} bytes of pixels",
                                                image.width, image.height, image.pixels.size()));
    Bytes out;
    auto append = [](void* context, void* data, int size) {
        auto* target = static_cast<Bytes*>(context);
        const auto* begin = static_cast<const std::uint8_t*>(data);
        target->insert(target->end(), begin, begin + size);
    };
    if (!stbi_write_png_to_func(append, &out, image.width, image.height, 4, image.pixels.data(),
                                image.width * 4))
        return refuse<Bytes>(error, fmt::format("PNG encoding of {}x{} failed", image.width, image.height));
    return out;
}

bool writePngFile(const std::string& path, const Image& image, std::string* error) {
    std::string reason;
    const auto png = encodePng(image, &reason);
    if (!png) {
        refuse<bool>(error, fmt::format("Cannot write '{}': {}", path, reason));
        return false;
    }
    return Files::writeBytes(path, *png, WriteMode::Atomic, error);
}

} // namespace engine
