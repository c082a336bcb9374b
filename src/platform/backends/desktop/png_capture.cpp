#include "platform/backends/desktop/png_capture.h"

#include <GLES3/gl3.h>

#include <cstdint>
#include <cstring>
#include <vector>

// Static so another part of the program may carry its own copy of the writer.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {

namespace {
constexpr int kChannels = 4;
}

std::optional<std::string> SaveFramebufferPng(int width, int height, const std::filesystem::path& file) {
  if (width <= 0 || height <= 0) return file.string() + ": nothing drawn yet (empty framebuffer)";
  const std::size_t rowBytes = static_cast<std::size_t>(width) * kChannels;
  std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(height));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
    return file.string() + ": reading the frame failed (GL error " + std::to_string(error) + ")";
  }
  // The window shows the frame opaque whatever alpha the shaders left behind.
  for (std::size_t alpha = kChannels - 1; alpha < pixels.size(); alpha += kChannels) pixels[alpha] = 0xff;
  // GL rows run bottom-up; PNG rows top-down.
  std::vector<std::uint8_t> row(rowBytes);
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    std::uint8_t* a = pixels.data() + rowBytes * static_cast<std::size_t>(top);
    std::uint8_t* b = pixels.data() + rowBytes * static_cast<std::size_t>(bottom);
    std::memcpy(row.data(), a, rowBytes);
    std::memcpy(a, b, rowBytes);
    std::memcpy(b, row.data(), rowBytes);
  }
  if (stbi_write_png(file.c_str(), width, height, kChannels, pixels.data(), static_cast<int>(rowBytes)) == 0) {
    return file.string() + ": cannot write the PNG file";
  }
  return std::nullopt;
}

}  // namespace engine
