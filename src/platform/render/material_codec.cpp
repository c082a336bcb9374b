/*
 * Converts materials to and from JSON and keeps the shared ones loaded from files. The field codec
 * sends a string to LoadSharedMaterial, which reads the file and caches the result, and an object
 * to MaterialFromJson, which makes a new material. Writing goes the other way: SharedMaterialName
 * looks for the material in the cache, and one that is not there is written out in full.
 */
#include "platform/render/material_codec.h"

#include <filesystem>
#include <map>

#include "platform/data/assets.h"
#include "platform/data/field_codec.h"
#include "platform/data/json_file.h"
#include "platform/render/render_assets.h"

namespace engine {
namespace {

struct SharedMaterials {
  // Keyed by the whole file path, so the same name under another assets root is another entry.
  std::map<std::string, std::shared_ptr<Material>, std::less<>> byName;
};

// Shared materials live as long as the program, like every other loaded asset.
SharedMaterials& TheSharedMaterials() {
  static SharedMaterials loaded;
  return loaded;
}

}  // namespace

// Stops at the first bad part and returns null, dropping the half-filled material. Keys other than
// shader, colors, floats and texture are ignored.
std::shared_ptr<Material> MaterialFromJson(const Json& in, const std::string& source, std::string& error) {
  if (!in.is_object()) {
    error = source + ": a material is an object with shader, colors and floats";
    return nullptr;
  }
  if (in.contains("shader") && !in["shader"].is_string()) {
    error = source + ": shader: expected a shader name";
    return nullptr;
  }
  auto material = Material::Create(in.value("shader", std::string("toon")));
  if (auto colors = in.find("colors"); colors != in.end()) {
    if (!colors->is_object()) {
      error = source + ": colors: expected an object of name to colour";
      return nullptr;
    }
    for (const auto& [name, value] : colors->items()) {
      // Stays empty until one of the two forms is accepted: a list of two or five values, or one
      // holding a non-number, ends in the error below.
      std::optional<Color> color;
      if (value.is_string()) color = FromHex(value.get<std::string>());
      if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        Color c;
        // Lets the loop fill the channels by index: [1, 0.5, 0] sets r, g and b and leaves a at
        // Color's own default.
        float* parts[4] = {&c.r, &c.g, &c.b, &c.a};
        bool numbers = true;
        for (size_t i = 0; i < value.size(); ++i) {
          // Once false it stays false, so nothing after a non-number is converted.
          numbers = numbers && value[i].is_number();
          if (numbers) *parts[i] = value[i].get<float>();
        }
        if (numbers) color = c;
      }
      if (!color) {
        error = source + ": colors." + name + ": expected \"#RRGGBB[AA]\" or [r, g, b(, a)]";
        return nullptr;
      }
      material->SetColor(name, *color);
    }
  }
  if (auto floats = in.find("floats"); floats != in.end()) {
    if (!floats->is_object()) {
      error = source + ": floats: expected an object of name to number";
      return nullptr;
    }
    for (const auto& [name, value] : floats->items()) {
      if (!value.is_number()) {
        error = source + ": floats." + name + ": expected a number";
        return nullptr;
      }
      material->SetFloat(name, value.get<float>());
    }
  }
  // A null texture counts as none.
  if (auto texture = in.find("texture"); texture != in.end() && !texture->is_null()) {
    if (!texture->is_string()) {
      error = source + ": texture: expected a picture path under assets";
      return nullptr;
    }
    auto loaded = LoadTextureAsset(texture->get<std::string>(), error);
    if (!loaded) return nullptr;
    material->SetMainTexture(loaded);
  }
  return material;
}

// Writes each colour as a list of four numbers, a form MaterialFromJson accepts.
Json MaterialToJson(const Material& material) {
  Json out{{"shader", material.shader()}};
  Json colors = Json::object();
  for (const auto& [name, c] : material.colors()) colors[name] = {c.r, c.g, c.b, c.a};
  Json floats = Json::object();
  for (const auto& [name, value] : material.floats()) floats[name] = value;
  out["colors"] = colors;
  out["floats"] = floats;
  if (material.mainTexture()) {
    std::string path = TextureAssetName(*material.mainTexture());
    // A texture without an asset name cannot be found again by path, so it is left out.
    if (!path.empty()) out["texture"] = path;
  }
  return out;
}

std::shared_ptr<Material> LoadSharedMaterial(const std::string& name, std::string& error) {
  auto& loaded = TheSharedMaterials();
  std::string path = Assets::Root() + "/materials/" + name + ".json";
  if (auto found = loaded.byName.find(path); found != loaded.byName.end()) return found->second;
  // The overload taking an error code returns false on a file system error instead of throwing.
  std::error_code ignored;
  if (!std::filesystem::exists(path, ignored)) {
    error = path + ": no such material";
    return nullptr;
  }
  Json data;
  if (!ReadJsonFile(path, data, error)) return nullptr;
  auto material = MaterialFromJson(data, path, error);
  // Only a material that was read in full is kept, so a failed name is tried again on the next
  // call.
  if (material) loaded.byName.emplace(path, material);
  return material;
}

std::string SharedMaterialName(const Material& material) {
  const std::string prefix = Assets::Root() + "/materials/";
  for (const auto& [path, shared] : TheSharedMaterials().byName) {
    // Compares addresses, not contents: a copy of a shared material has no shared name and is
    // written inline.
    if (shared.get() != &material) continue;
    // Takes off the folder and the 5 characters of ".json": "toon_white.json" has 15, which leaves
    // the 10 of "toon_white". An entry loaded under another root does not start with the prefix
    // and is passed over.
    if (path.rfind(prefix, 0) == 0) return path.substr(prefix.size(), path.size() - prefix.size() - 5);
  }
  return {};
}

void FieldCodec<std::shared_ptr<Material>>::Read(std::shared_ptr<Material>& out, const Json& in,
                                                 FieldReader& reader) {
  if (in.is_null()) {
    out = nullptr;
    return;
  }
  std::string error;
  std::shared_ptr<Material> material;
  if (in.is_string()) {
    // This loads during the check pass too, which leaves the material in the cache for later
    // reads.
    material = LoadSharedMaterial(in.get<std::string>(), error);
  } else if (in.is_object()) {
    material = MaterialFromJson(in, "material", error);
  } else {
    reader.Expected("a material name or a material object", in);
  }
  if (!material) reader.Fail(error);
  // The check pass must not leave materials behind on objects that do not exist yet.
  if (!reader.checking()) out = std::move(material);
}

Json FieldCodec<std::shared_ptr<Material>>::Write(const std::shared_ptr<Material>& value, FieldWriter&) {
  if (!value) return nullptr;
  std::string shared = SharedMaterialName(*value);
  return shared.empty() ? MaterialToJson(*value) : Json(shared);
}

}  // namespace engine
