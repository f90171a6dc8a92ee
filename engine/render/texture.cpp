#include "engine/render/texture.h"

#include "engine/core/log.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {

Texture::Texture(int width, int height, std::string name)
    : m_name(std::move(name)), m_width(width > 0 ? width : 1), m_height(height > 0 ? height : 1),
      m_pixels(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4, 0) {}

Texture::~Texture() {
    GpuReleaseQueue::push(GpuResourceKind::Texture, m_gpu);
}

void Texture::setPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    uint8_t* p =
        &m_pixels[(static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 4];
    p[0] = r, p[1] = g, p[2] = b, p[3] = a;
    ++m_version;
}

std::shared_ptr<Texture> Texture::decode(const uint8_t* data, size_t size, const std::string& name) {
    if (!data || size == 0 || size > static_cast<size_t>(INT32_MAX)) {
        Log::errorf("Texture '{}': no image data", name);
        return nullptr;
    }
    int w = 0, h = 0, comp = 0;
    // Check the header first so that an oversized image is never decoded.
    if (!stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &comp)) {
        Log::errorf("Texture '{}': not a readable image ({})", name, stbi_failure_reason());
        return nullptr;
    }
    if (w <= 0 || h <= 0 || w > MAX_SIZE || h > MAX_SIZE) {
        Log::errorf("Texture '{}': {}x{} is outside the allowed 1..{} pixels a side", name, w, h, MAX_SIZE);
        return nullptr;
    }
    unsigned char* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &comp, 4);
    if (!pixels) {
        Log::errorf("Texture '{}': decoding failed ({})", name, stbi_failure_reason());
        return nullptr;
    }
    auto tex = std::make_shared<Texture>(w, h, name);
    // Files store the top row first; ours is at the bottom. The flip is done here rather than through stb's
    // process-wide flag, which other decoders in the game share.
    const size_t stride = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::memcpy(tex->m_pixels.data() + stride * static_cast<size_t>(h - 1 - y),
                    pixels + stride * static_cast<size_t>(y), stride);
    stbi_image_free(pixels);
    return tex;
}

std::shared_ptr<Texture> Texture::loadPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::errorf("Texture: cannot open '{}'", path);
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decode(bytes.data(), bytes.size(), path);
}

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Log::errorf("PNG '{}': {}x{} does not match the {} bytes given", path, width, height, rgba.size());
        return false;
    }
    // PNG rows run top to bottom: hand stb the last row with a negative stride.
    const size_t stride = static_cast<size_t>(width) * 4;
    const uint8_t* lastRow = rgba.data() + stride * static_cast<size_t>(height - 1);
    if (!stbi_write_png(path.c_str(), width, height, 4, lastRow, -static_cast<int>(stride))) {
        Log::errorf("PNG '{}': could not be written", path);
        return false;
    }
    return true;
}

} // namespace engine
