#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A picture in CPU memory, 8 bits per channel, rows top to bottom. The drawing side
// uploads it on first use and again whenever version changes: call MarkChanged() after
// editing pixels.
struct Texture {
  enum class Format : uint8_t {
    Rgba,      // colour and alpha
    Coverage,  // one channel, drawn as white with that alpha (glyph atlases)
  };
  int width = 0;
  int height = 0;
  Format format = Format::Rgba;
  std::vector<uint8_t> pixels;
  uint64_t version = 1;
  bool smooth = true;   // linear filtering; false for crisp pixel art
  bool repeat = false;  // wrap instead of clamping at the edges
  // Set for a picture its owner can draw again: the drawing side then frees the pixels
  // once its own copy is made, and calls this to have them back when it needs them
  // (the copy was let go, or the owner changed the picture).
  std::function<void(Texture&)> refill;

  void MarkChanged() { ++version; }
  size_t BytesPerPixel() const { return format == Format::Coverage ? 1 : 4; }
  size_t ByteCount() const { return static_cast<size_t>(width) * static_cast<size_t>(height) * BytesPerPixel(); }
  bool HasPixels() const { return width > 0 && height > 0 && pixels.size() >= ByteCount(); }
  static std::shared_ptr<Texture> Solid(int width, int height, uint32_t rgbaPixel);
};

// Decodes a PNG or JPEG file into RGBA pixels. On failure returns null and sets reason to
// the decoder's reason alone, so callers word the message naming the file themselves.
std::shared_ptr<Texture> DecodePictureFile(const std::string& path, std::string& reason);

// As DecodePictureFile, with error set to a message naming the file and the reason.
std::shared_ptr<Texture> LoadTexture(const std::string& path, std::string& error);

}  // namespace engine
