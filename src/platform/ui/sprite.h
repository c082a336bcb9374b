#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/fields.h"
#include "platform/render/texture.h"

namespace engine {

// A picture for the screen interface, loaded from assets/pictures/<name>.png (the name
// may include folders: "Flags/fr"). Loaded once and shared.
struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;
};

using SpriteRef = std::shared_ptr<const Sprite>;

class Pictures {
 public:
  // Null, with the error logged, when the file is missing or not a picture.
  static SpriteRef Get(std::string_view name);
  static SpriteRef Get(std::string_view name, std::string& error);
  // Every picture of assets/pictures/<folder>, sorted by file name; pictures that do not
  // load are logged and left out.
  static std::vector<SpriteRef> InFolder(std::string_view folder);
  static void ClearCache();
};

// In scene files a picture is its name, or null for none.
template <>
struct FieldCodec<SpriteRef> {
  static void Read(SpriteRef& out, const Json& in, FieldReader& reader);
  static Json Write(const SpriteRef& value, FieldWriter&) { return value ? Json(value->name) : Json(); }
};

}  // namespace engine
