/*
 * Keeps a material's colours and floats in two flat lists, searched by name or by interned id.
 * Setters go through StoreProperty, which replaces or appends, and then raise the version, even
 * when the value is the same. Colours and floats are separate, so one name can hold both.
 */
#include "platform/render/material.h"

#include <algorithm>

namespace engine {
namespace {

// The pointer leads into the list and holds only until the list next grows; the getters copy the
// value at once.
template <class Value>
const Value* FindProperty(const std::vector<std::pair<std::string, Value>>& list, std::string_view name) {
  for (const auto& [key, value] : list)
    if (key == name) return &value;
  return nullptr;
}

// Finds the position in ids and takes the value at the same position in list, so both must keep
// equal length and order.
template <class Value>
const Value* FindProperty(const std::vector<std::pair<std::string, Value>>& list, const std::vector<uint32_t>& ids,
                          uint32_t id) {
  for (size_t i = 0; i < ids.size(); ++i)
    if (ids[i] == id) return &list[i].second;
  return nullptr;
}

template <class Value>
void StoreProperty(std::vector<std::pair<std::string, Value>>& list, std::vector<uint32_t>& ids, std::string_view name,
                   uint32_t id, Value value) {
  // Setting "_Color" twice leaves one entry, in its first position, with the second value.
  for (size_t i = 0; i < ids.size(); ++i) {
    if (ids[i] == id) {
      list[i].second = value;
      return;
    }
  }
  // Both lists grow together; appending to one alone would pair later ids with the wrong values.
  list.emplace_back(std::string(name), value);
  ids.push_back(id);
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

Color Material::GetColor(std::string_view name) const {
  const Color* found = FindProperty(colors_, name);
  return found ? *found : Color::white();
}

void Material::SetColor(std::string_view name, Color value) {
  StoreProperty(colors_, colorIds_, name, MaterialPropertyId::Of(name).id(), value);
  ++version_;
}

float Material::GetFloat(std::string_view name) const {
  const float* found = FindProperty(floats_, name);
  return found ? *found : 0.0f;
}

void Material::SetFloat(std::string_view name, float value) {
  StoreProperty(floats_, floatIds_, name, MaterialPropertyId::Of(name).id(), value);
  ++version_;
}

bool Material::HasProperty(std::string_view name) const {
  return FindProperty(colors_, name) || FindProperty(floats_, name);
}

Color Material::GetColor(MaterialPropertyId id) const {
  const Color* found = FindProperty(colors_, colorIds_, id.id());
  return found ? *found : Color::white();
}

float Material::GetFloat(MaterialPropertyId id) const {
  const float* found = FindProperty(floats_, floatIds_, id.id());
  return found ? *found : 0.0f;
}

bool Material::HasProperty(MaterialPropertyId id) const {
  return FindProperty(colors_, colorIds_, id.id()) || FindProperty(floats_, floatIds_, id.id());
}

void Material::SetMainTexture(std::shared_ptr<Texture> texture) {
  mainTexture_ = std::move(texture);
  ++version_;
}

}  // namespace engine
