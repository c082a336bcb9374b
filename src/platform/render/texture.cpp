/*
 * Makes RGBA textures in memory, either filled with one colour or decoded from a picture file.
 * LoadTexture passes the path to DecodePictureFile, which reads the whole file, decodes it from
 * memory and copies the result into a Texture. Failure comes back as null plus a text, and
 * LoadTexture wraps the decoder's reason in a message with the path.
 */
#include "platform/render/texture.h"

// The engine's one copy of the decoder; its functions stay private to this file.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "platform/base/files/regular_file.h"

namespace engine {

// Red sits in the highest byte of rgbaPixel and alpha in the lowest: 0xFF8000FF gives the bytes
// 255, 128, 0, 255, an opaque orange.
std::shared_ptr<Texture> Texture::Solid(int width, int height, uint32_t rgbaPixel) {
  auto texture = std::make_shared<Texture>();
  texture->width = width;
  texture->height = height;
  // Widening width first makes the whole product size_t; a 2 by 2 texture takes 16 bytes.
  texture->pixels.resize(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < texture->pixels.size(); i += 4) {
    texture->pixels[i] = static_cast<uint8_t>(rgbaPixel >> 24);
    texture->pixels[i + 1] = static_cast<uint8_t>(rgbaPixel >> 16);
    texture->pixels[i + 2] = static_cast<uint8_t>(rgbaPixel >> 8);
    texture->pixels[i + 3] = static_cast<uint8_t>(rgbaPixel);
  }
  return texture;
}

std::shared_ptr<Texture> DecodePictureFile(const std::string& path, std::string& reason) {
  const RegularFileRead read = ReadDataFile(path);
  if (read.error) {
    reason = *read.error;
    return nullptr;
  }
  int width = 0, height = 0, channels = 0;
  // The final 4 asks for four channels whatever the file holds, which matches the texture's
  // default Rgba format; channels receives the file's own count and goes unused.
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(read.text.data()),
                                          static_cast<int>(read.text.size()), &width, &height, &channels, 4);
  if (!pixels) {
    reason = stbi_failure_reason();
    return nullptr;
  }
  auto texture = std::make_shared<Texture>();
  texture->width = width;
  texture->height = height;
  texture->pixels.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
  // The decoder owns its buffer, so it is released once the pixels have been copied.
  stbi_image_free(pixels);
  return texture;
}

std::shared_ptr<Texture> LoadTexture(const std::string& path, std::string& error) {
  std::string reason;
  auto texture = DecodePictureFile(path, reason);
  // On success error keeps whatever the caller had in it.
  if (!texture) error = path + ": cannot read picture (" + reason + ")";
  return texture;
}

}  // namespace engine
