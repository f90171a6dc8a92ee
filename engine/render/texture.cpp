/*
 * Holds RGBA8 pixels bottom row first and converts them from and to top-down images. Both loaders
 * end in fromImage, which logs a failure or copies the flipped rows into a new Texture; writePng
 * flips them back with the same helper. Changes raise a version number, and the destructor passes
 * the GPU handle to the release queue.
 */
#include "engine/render/texture.h"

#include "engine/core/log.h"

#include "engine/data/image.h"

#include <cstring>

namespace engine {

// Sizes below 1 become 1, so the pixel array is never empty: 0 by 5 gives 1 * 5 * 4 = 20 zero
// bytes.
Texture::Texture(int width, int height, std::string name)
    : m_name(std::move(name)), m_width(width > 0 ? width : 1), m_height(height > 0 ? height : 1),
      m_pixels(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4, 0) {}

Texture::~Texture() {
    GpuReleaseQueue::push(GpuResourceKind::Texture, m_gpu);
}

void Texture::setPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    // In a texture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    uint8_t* p =
        &m_pixels[(static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 4];
    p[0] = r, p[1] = g, p[2] = b, p[3] = a;
    ++m_version;
}

namespace {

// Image rows run top down; ours bottom up.
void flipRowsInto(const uint8_t* src, uint8_t* dst, int width, int height) {
    const size_t stride = static_cast<size_t>(width) * 4;
    // With height 3, source row 0 lands in row 2. The buffers must not overlap, because memcpy
    // copies the rows.
    for (int y = 0; y < height; ++y)
        std::memcpy(dst + stride * static_cast<size_t>(height - 1 - y), src + stride * static_cast<size_t>(y),
                    stride);
}

std::shared_ptr<Texture> fromImage(std::optional<Image> image, const std::string& error,
                                   const std::string& name) {
    if (!image || image->empty()) {
        Log::errorf("Texture '{}': {}", name, error.empty() ? "no image" : error);
        return nullptr;
    }
    auto tex = std::make_shared<Texture>(image->width, image->height, name);
    flipRowsInto(image->pixels.data(), tex->editPixels().data(), image->width, image->height);
    // Writing through editPixels leaves the version as it was, so it is raised here.
    tex->markChanged();
    return tex;
}

} // namespace

std::shared_ptr<Texture> Texture::decode(const uint8_t* data, size_t size, const std::string& name) {
    std::string error;
    std::optional<Image> image;
    // Null or empty data skips the decoder and leaves error empty; fromImage then logs "no image".
    if (data && size) image = decodeImage(std::span<const uint8_t>(data, size), MAX_SIZE, &error);
    return fromImage(std::move(image), error, name);
}

std::shared_ptr<Texture> Texture::loadPng(const std::string& path) {
    std::string error;
    return fromImage(loadImageFile(path, MAX_SIZE, &error), error, path);
}

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    // Widening to size_t before multiplying keeps the product out of int range limits. A longer
    // buffer is accepted and its tail ignored.
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Log::errorf("PNG '{}': {}x{} does not match the {} bytes given", path, width, height, rgba.size());
        return false;
    }
    Image image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    flipRowsInto(rgba.data(), image.pixels.data(), width, height);
    std::string error;
    if (!writePngFile(path, image, &error)) {
        Log::errorf("PNG '{}': could not be written: {}", path, error);
        return false;
    }
    return true;
}

} // namespace engine
