// RGBA8 textures: made from pixels, decoded from PNG (or JPEG) files or bytes with a size cap, written back
// as PNG.
// Rows run bottom to top, as screen points and texture coordinates do.
#pragma once

#include "engine/render/gpu_handle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class TextureFilter { Point, Bilinear };
enum class TextureWrap { Repeat, Clamp };

class Texture {
public:
    // Larger images are refused: they would only be a broken or hostile file on a phone-sized game.
    static constexpr int MAX_SIZE = 4096;

    Texture(int width, int height, std::string name = "Texture"); // transparent black
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // None (and one log line naming the source) when the data is missing, not an image, or too large.
    static std::shared_ptr<Texture> loadPng(const std::string& path);
    static std::shared_ptr<Texture> decode(const uint8_t* data, size_t size, const std::string& name);

    const std::string& name() const { return m_name; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // width * height * 4 bytes, row 0 at the bottom.
    const std::vector<uint8_t>& pixels() const { return m_pixels; }
    std::vector<uint8_t>& editPixels() { return m_pixels; }
    void markChanged() { ++m_version; }
    void setPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);

    TextureFilter filter() const { return m_filter; }
    void setFilter(TextureFilter f) { m_filter = f, ++m_version; }
    TextureWrap wrap() const { return m_wrap; }
    void setWrap(TextureWrap w) { m_wrap = w, ++m_version; }

    uint64_t version() const { return m_version; }
    GpuHandle& gpu() const { return m_gpu; }

private:
    std::string m_name;
    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_pixels;
    TextureFilter m_filter = TextureFilter::Bilinear;
    TextureWrap m_wrap = TextureWrap::Repeat;
    uint64_t m_version = 1;
    mutable GpuHandle m_gpu;
};

// Writes RGBA8 rows (row 0 at the bottom) as a PNG; false, with a log line, when the file cannot be written.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbaBottomUp);

} // namespace engine
