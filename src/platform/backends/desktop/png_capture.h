#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Reads the current GL read framebuffer (width x height, bottom-up) and writes it as an
// RGBA PNG, top row first. Returns the error line on failure.
std::optional<std::string> SaveFramebufferPng(int width, int height, const std::filesystem::path& file);

}  // namespace engine
