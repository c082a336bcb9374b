#pragma once
// Materials in scene and template files: a name ("toon_white" reads
// assets/materials/toon_white.json once and shares it, as a shared material) or an inline
// object {"shader": "toon", "colors": {"_Color": "#ff0000"}, "floats": {"_Outline": 0.02},
// "texture": "pictures/arrow.png"}, which gives the renderer a material of its own.
#include <memory>
#include <string>

#include "platform/data/fields.h"
#include "platform/render/material.h"

namespace engine {

// Reads an inline material description; error names the place on bad input.
std::shared_ptr<Material> MaterialFromJson(const Json& in, const std::string& source, std::string& error);
Json MaterialToJson(const Material& material);
// The shared material assets/materials/<name>.json; null with error when missing or bad.
std::shared_ptr<Material> LoadSharedMaterial(const std::string& name, std::string& error);
// The name a shared material was loaded under; empty for other materials.
std::string SharedMaterialName(const Material& material);

template <>
struct FieldCodec<std::shared_ptr<Material>> {
  static void Read(std::shared_ptr<Material>& out, const Json& in, FieldReader& reader);
  static Json Write(const std::shared_ptr<Material>& value, FieldWriter& writer);
};

}  // namespace engine
