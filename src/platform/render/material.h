#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/interned_name.h"
#include "platform/base/math/color.h"

namespace engine {

struct Texture;

// Names of the properties the engine's shaders read. Materials accept any name, so game
// code can tween a property the shader does not know without an error.
namespace MaterialProperty {
inline constexpr std::string_view kColor = "_Color";
inline constexpr std::string_view kOutline = "_Outline";
inline constexpr std::string_view kOutlineColor = "_OutlineColor";
inline constexpr std::string_view kLightPositiveX = "_LightPositiveX";
inline constexpr std::string_view kLightPositiveY = "_LightPositiveY";
inline constexpr std::string_view kLightPositiveZ = "_LightPositiveZ";
}  // namespace MaterialProperty

// A property name interned once, so the drawing side compares a number instead of a string.
using MaterialPropertyId = InternedName;

// The ids of the properties the engine's shaders read.
namespace MaterialPropertyIds {
inline const MaterialPropertyId kColor = MaterialPropertyId::Of(MaterialProperty::kColor);
inline const MaterialPropertyId kOutline = MaterialPropertyId::Of(MaterialProperty::kOutline);
inline const MaterialPropertyId kOutlineColor = MaterialPropertyId::Of(MaterialProperty::kOutlineColor);
inline const MaterialPropertyId kLightPositiveX = MaterialPropertyId::Of(MaterialProperty::kLightPositiveX);
inline const MaterialPropertyId kLightPositiveY = MaterialPropertyId::Of(MaterialProperty::kLightPositiveY);
inline const MaterialPropertyId kLightPositiveZ = MaterialPropertyId::Of(MaterialProperty::kLightPositiveZ);
}  // namespace MaterialPropertyIds

// A shader name plus named colour and float properties and one texture slot. Materials
// are shared between renderers through std::shared_ptr; a renderer makes its own copy the
// first time game code asks for its material (see Renderer::material()).
class Material {
 public:
  explicit Material(std::string shader = "toon");
  static std::shared_ptr<Material> Create(std::string shader = "toon");

  const std::string& shader() const { return shader_; }
  void SetShader(std::string shader);

  // A missing colour reads white and a missing float reads 0, so an untouched material
  // draws plainly instead of vanishing.
  Color GetColor(std::string_view name) const;
  void SetColor(std::string_view name, Color value);
  float GetFloat(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  bool HasProperty(std::string_view name) const;
  // The same, by interned name.
  Color GetColor(MaterialPropertyId id) const;
  float GetFloat(MaterialPropertyId id) const;
  bool HasProperty(MaterialPropertyId id) const;

  // "_Color", the property most code touches.
  Color color() const { return GetColor(MaterialPropertyIds::kColor); }
  void SetColor(Color value) { SetColor(MaterialProperty::kColor, value); }

  const std::shared_ptr<Texture>& mainTexture() const { return mainTexture_; }
  void SetMainTexture(std::shared_ptr<Texture> texture);

  const std::vector<std::pair<std::string, Color>>& colors() const { return colors_; }
  const std::vector<std::pair<std::string, float>>& floats() const { return floats_; }

  // Bumped on every change so the drawing side can skip unchanged materials.
  uint64_t version() const { return version_; }

 private:
  std::string shader_;
  // Materials hold a handful of properties: a flat list beats a map here.
  std::vector<std::pair<std::string, Color>> colors_;
  std::vector<std::pair<std::string, float>> floats_;
  // The interned id of each name above, in the same order.
  std::vector<uint32_t> colorIds_;
  std::vector<uint32_t> floatIds_;
  std::shared_ptr<Texture> mainTexture_;
  uint64_t version_ = 1;
};

}  // namespace engine
