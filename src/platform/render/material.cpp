/*
 * Colours and floats live in two small name-value lists that are searched linearly, and the
 * setters overwrite an entry or append a new one. Each setter also raises version_, even when the
 * value is unchanged, so a differing version means a setter has run.
 */
#include "platform/render/material.h"

#include <algorithm>

namespace engine {
namespace {

// The pointer leads into the list itself, so it must be used before anything is appended.
template <class Value>
const Value* FindProperty(const std::vector<std::pair<std::string, Value>>& list, std::string_view name) {
  for (const auto& [key, value] : list)
    if (key == name) return &value;
  return nullptr;
}

template <class Value>
void StoreProperty(std::vector<std::pair<std::string, Value>>& list, std::string_view name, Value value) {
  for (auto& [key, stored] : list) {
    if (key == name) {
      stored = value;
      return;
    }
  }
  list.emplace_back(std::string(name), value);
}

}  // namespace

Material::Material(std::string shader) : shader_(std::move(shader)) {}

std::shared_ptr<Material> Material::Create(std::string shader) {
  return std::make_shared<Material>(std::move(shader));
}

void Material::SetShader(std::string shader) {
  shader_ = std::move(shader);
  ++version_;
}

// A missing colour reads as white, which leaves a product unchanged; a missing float reads as 0.
// HasProperty tells a stored default from an absent one.
Color Material::GetColor(std::string_view name) const {
  const Color* found = FindProperty(colors_, name);
  return found ? *found : Color::white();
}

void Material::SetColor(std::string_view name, Color value) {
  StoreProperty(colors_, name, value);
  ++version_;
}

float Material::GetFloat(std::string_view name) const {
  const float* found = FindProperty(floats_, name);
  return found ? *found : 0.0f;
}

void Material::SetFloat(std::string_view name, float value) {
  StoreProperty(floats_, name, value);
  ++version_;
}

bool Material::HasProperty(std::string_view name) const {
  return FindProperty(colors_, name) || FindProperty(floats_, name);
}

void Material::SetMainTexture(std::shared_ptr<Texture> texture) {
  mainTexture_ = std::move(texture);
  ++version_;
}

}  // namespace engine
