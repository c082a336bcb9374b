#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A picture in CPU memory, RGBA 8 bits per channel, rows top to bottom. The drawing side
// uploads it on first use and again whenever version changes: call MarkChanged() after
// editing rgba.
struct Texture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  uint64_t version = 1;
  bool smooth = true;   // linear filtering; false for crisp pixel art
  bool repeat = false;  // wrap instead of clamping at the edges

  void MarkChanged() { ++version; }
  static std::shared_ptr<Texture> Solid(int width, int height, uint32_t rgbaPixel);
};

// Decodes a PNG or JPEG file into RGBA pixels. On failure returns null and sets reason to
// the decoder's reason alone, so callers word the message naming the file themselves.
std::shared_ptr<Texture> DecodePictureFile(const std::string& path, std::string& reason);

// As DecodePictureFile, with error set to a message naming the file and the reason.
std::shared_ptr<Texture> LoadTexture(const std::string& path, std::string& error);

}  // namespace engine
