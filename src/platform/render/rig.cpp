#include "platform/render/rig.h"

#include <nlohmann/json.hpp>

#include "platform/core/data/json_vector.h"
#include "platform/render/mesh.h"

namespace engine {

int Rig::BoneIndex(std::string_view boneName) const {
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == boneName) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<Rig> Rig::FromJson(const nlohmann::json& data, const std::string& source, std::string& error) {
  auto fail = [&](const std::string& where, const std::string& what) -> std::shared_ptr<Rig> {
    error = source + ": " + where + ": " + what;
    return nullptr;
  };
  if (!data.is_object() || !data.contains("bones") || !data["bones"].is_array())
    return fail("bones", "a rig needs a list of bones");
  auto rig = std::make_shared<Rig>();
  rig->name = source;
  const auto& bones = data["bones"];
  for (size_t i = 0; i < bones.size(); ++i) {
    const std::string where = "bones[" + std::to_string(i) + "]";
    const auto& b = bones[i];
    if (!b.is_object() || !b.contains("name") || !b["name"].is_string()) return fail(where, "a bone needs a name");
    RigBone bone;
    bone.name = b["name"].get<std::string>();
    if (rig->BoneIndex(bone.name) >= 0) return fail(where, "a second bone named \"" + bone.name + "\"");
    if (b.contains("parent") && !b["parent"].is_null()) {
      if (!b["parent"].is_string()) return fail(where + ".parent", "expected a bone name");
      bone.parent = rig->BoneIndex(b["parent"].get<std::string>());
      if (bone.parent < 0) return fail(where + ".parent", "no earlier bone of that name");
    }
    if (b.contains("position") && !ReadVector(b["position"], bone.position))
      return fail(where + ".position", "expected [x, y, z]");
    Vector3 euler;
    if (b.contains("rotation") && !ReadVector(b["rotation"], euler))
      return fail(where + ".rotation", "expected Euler degrees [x, y, z]");
    bone.rotation = Quaternion::Euler(euler);
    rig->bones.push_back(std::move(bone));
  }
  if (data.contains("parts")) {
    const auto& parts = data["parts"];
    if (!parts.is_array()) return fail("parts", "expected a list");
    for (size_t i = 0; i < parts.size(); ++i) {
      const std::string where = "parts[" + std::to_string(i) + "]";
      const auto& p = parts[i];
      if (!p.is_object()) return fail(where, "expected an object");
      RigPart part;
      if (!p.contains("bone") || !p["bone"].is_string()) return fail(where + ".bone", "expected a bone name");
      part.bone = rig->BoneIndex(p["bone"].get<std::string>());
      if (part.bone < 0) return fail(where + ".bone", "no bone of that name");
      part.mesh = p.value("mesh", std::string("box"));
      if (!Mesh::Primitive(part.mesh)) return fail(where + ".mesh", "unknown primitive \"" + part.mesh + "\"");
      if (p.contains("position") && !ReadVector(p["position"], part.position))
        return fail(where + ".position", "expected [x, y, z]");
      Vector3 euler;
      if (p.contains("rotation") && !ReadVector(p["rotation"], euler))
        return fail(where + ".rotation", "expected Euler degrees [x, y, z]");
      part.rotation = Quaternion::Euler(euler);
      if (p.contains("scale") && !ReadVector(p["scale"], part.scale)) return fail(where + ".scale", "expected [x, y, z]");
      if (p.contains("shade")) {
        if (!p["shade"].is_number()) return fail(where + ".shade", "expected a number");
        part.shade = p["shade"].get<float>();
      }
      rig->parts.push_back(std::move(part));
    }
  }
  return rig;
}

}  // namespace engine
