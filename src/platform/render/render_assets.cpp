/*
 * Turns asset names into shared meshes, rigs and textures. Each loader looks in its own map before
 * it goes to disk, and stores what it read under the name it was given. TextureAssetName goes the
 * other way, from a loaded texture back to its name.
 */
#include "platform/render/render_assets.h"

#include <map>
#include "platform/base/json/json.h"

#include "platform/data/assets.h"
#include "platform/data/json_file.h"
#include "platform/render/rig.h"

namespace engine {
namespace {

// Everything loaded stays for the program's life: assets are few and small, and sharing
// one copy is what lets renderers batch.
struct Loaded {
  std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> meshes;
  std::map<std::string, std::shared_ptr<const Rig>, std::less<>> rigs;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures;
};

Loaded& TheLoaded() {
  static Loaded loaded;
  return loaded;
}

}  // namespace

std::shared_ptr<const Mesh> LoadMeshAsset(const std::string& name, std::string& error) {
  // Primitives come before the map and the disk, so a mesh file named like one, such as "box", is
  // never reached.
  if (auto primitive = Mesh::Primitive(name)) return primitive;
  auto& meshes = TheLoaded().meshes;
  if (auto found = meshes.find(name); found != meshes.end()) return found->second;
  const std::string path = Assets::Root() + "/" + name;
  engine::Json data;
  if (!ReadJsonFile(path, data, error)) return nullptr;
  std::shared_ptr<const Mesh> mesh = Mesh::FromJson(data, path, error);
  // Only a success is kept: after a failure the next call reads the file again and reports afresh.
  if (mesh) meshes.emplace(name, mesh);
  return mesh;
}

std::shared_ptr<const Rig> LoadRigAsset(const std::string& name, std::string& error) {
  auto& rigs = TheLoaded().rigs;
  if (auto found = rigs.find(name); found != rigs.end()) return found->second;
  const std::string path = Assets::Root() + "/" + name;
  engine::Json data;
  if (!ReadJsonFile(path, data, error)) return nullptr;
  std::shared_ptr<const Rig> rig = Rig::FromJson(data, path, error);
  if (rig) rigs.emplace(name, rig);
  return rig;
}

std::shared_ptr<Texture> LoadTextureAsset(const std::string& name, std::string& error) {
  auto& textures = TheLoaded().textures;
  if (auto found = textures.find(name); found != textures.end()) return found->second;
  auto texture = LoadTexture(Assets::Root() + "/" + name, error);
  // The key is the name as passed, so two spellings of one path load two textures.
  if (texture) textures.emplace(name, texture);
  return texture;
}

// Matches by address, so a copy of a loaded texture has no name here.
std::string TextureAssetName(const Texture& texture) {
  for (const auto& [name, loaded] : TheLoaded().textures)
    if (loaded.get() == &texture) return name;
  return {};
}

}  // namespace engine
