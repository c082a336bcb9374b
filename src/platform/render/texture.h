#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// A picture in memory: rows top to bottom, 4 bytes a texel (straight alpha). Whoever
// changes the texels bumps version so a renderer knows to upload it again.
struct Texture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  uint64_t version = 0;
};

}  // namespace engine
