#pragma once
// Drawing assets read from the assets folder by name, each loaded once and shared.
#include <memory>
#include <string>

#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace engine {

struct Rig;

// A primitive name ("box", "sphere", ...) or a mesh file under assets ("models/x.json").
std::shared_ptr<const Mesh> LoadMeshAsset(const std::string& name, std::string& error);
// A rig file under assets, e.g. "models/human.json".
std::shared_ptr<const Rig> LoadRigAsset(const std::string& name, std::string& error);
// A picture under assets, e.g. "pictures/arrow.png".
std::shared_ptr<Texture> LoadTextureAsset(const std::string& name, std::string& error);
// The name a texture was loaded under; empty for made-up textures.
std::string TextureAssetName(const Texture& texture);

}  // namespace engine
