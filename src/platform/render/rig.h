#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/json/json_fwd.h"

#include "platform/base/math/matrix.h"
#include "platform/base/math/quaternion.h"
#include "platform/base/math/vector.h"

namespace engine {

// A little jointed model: bones in a tree, each carrying rigid parts drawn with shared
// unit meshes. Moving a bone moves its parts; no vertex is blended, which keeps crowds
// cheap (every part of every model of one mesh is one instanced draw).
struct RigBone {
  std::string name;
  int parent = -1;  // index of an earlier bone, -1 for the root
  Vector3 position;  // rest pose, relative to the parent
  Quaternion rotation;
};

struct RigPart {
  int bone = 0;
  std::string mesh;  // a primitive name, see Mesh::Primitive
  Vector3 position;  // relative to the bone
  Quaternion rotation;
  Vector3 scale = Vector3::one();
  // Multiplies the material colour: below 1 darkens the part (shoes, hair), so one team
  // colour still reads as a shaded body.
  float shade = 1;
  // Parts whose shadow the others cover (eyes, a foot on the ground) leave it to them.
  bool castsShadow = true;
};

struct Rig {
  std::string name;
  std::vector<RigBone> bones;
  std::vector<RigPart> parts;

  int BoneIndex(std::string_view boneName) const;  // -1 when absent

  // {"bones": [{"name", "parent" (name or null), "position", "rotation" (Euler)}],
  //  "parts": [{"bone", "mesh", "position", "rotation", "scale", "shade", "castsShadow"}]}
  static std::shared_ptr<Rig> FromJson(const engine::Json& data, const std::string& source, std::string& error);
};

// One bone's pose relative to its parent.
struct BonePose {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale = Vector3::one();
};

}  // namespace engine
