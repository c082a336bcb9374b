#pragma once
// A drawing asset named in a scene or template file, checked when the file loads: a bad
// name stops the load with a message instead of an invisible object later.
#include <memory>
#include <string>
#include <type_traits>

#include "platform/data/fields.h"
#include "platform/render/render_assets.h"
#include "platform/render/rig.h"

namespace engine {

template <class A>
struct AssetField {
  std::string name;
  std::shared_ptr<A> asset;

  explicit operator bool() const { return asset != nullptr; }
};

using MeshField = AssetField<const Mesh>;
using RigField = AssetField<const Rig>;
using TextureField = AssetField<Texture>;

template <class A>
std::shared_ptr<A> LoadAssetNamed(const std::string& name, std::string& error) {
  if constexpr (std::is_same_v<A, const Mesh>) return LoadMeshAsset(name, error);
  if constexpr (std::is_same_v<A, const Rig>) return LoadRigAsset(name, error);
  if constexpr (std::is_same_v<A, Texture>) return LoadTextureAsset(name, error);
}

template <class A>
struct FieldCodec<AssetField<A>> {
  static void Read(AssetField<A>& out, const Json& in, FieldReader& reader) {
    if (in.is_null()) {
      out = {};
      return;
    }
    if (!in.is_string()) reader.Expected("an asset name", in);
    std::string error;
    auto asset = LoadAssetNamed<A>(in.get<std::string>(), error);
    if (!asset) reader.Fail(error);
    out = {in.get<std::string>(), std::move(asset)};
  }
  static Json Write(const AssetField<A>& value, FieldWriter&) { return value.name.empty() ? Json() : Json(value.name); }
};

}  // namespace engine
