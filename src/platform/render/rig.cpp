/*
 * Builds a rig, bones linked by parent index and parts hung on bones, from JSON that links them by
 * name. The data is first read whole into plain entry structs, then checked and converted. Bones
 * are converted before parts, so a part may name any bone in the file.
 */
#include "platform/render/rig.h"

#include <optional>

#include "platform/base/json/json.h"

#include "platform/data/plain_data.h"
#include "platform/render/mesh.h"

namespace engine {

// While a rig is being read this sees only the bones added so far, which the parent and duplicate
// checks in FromJson rely on.
int Rig::BoneIndex(std::string_view boneName) const {
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == boneName) return static_cast<int>(i);
  return -1;
}

namespace {

// The rig file as written; names are resolved to indices once every bone is read.
struct BoneEntry {
  std::string name;
  // Unset for a root, whose parent index then stays -1.
  std::optional<std::string> parent;
  Vector3 position;
  Vector3 rotation;  // Euler degrees
  ENGINE_FIELDS(name, parent, position, rotation);
};

struct PartEntry {
  std::string bone;
  std::string mesh = "box";
  Vector3 position;
  Vector3 rotation;  // Euler degrees
  Vector3 scale = Vector3::one();
  float shade = 1;
  bool castsShadow = true;
  ENGINE_FIELDS(bone, mesh, position, rotation, scale, shade, castsShadow);
};

struct RigEntry {
  std::vector<BoneEntry> bones;
  std::vector<PartEntry> parts;
  ENGINE_FIELDS(bones, parts);
};

}  // namespace

std::shared_ptr<Rig> Rig::FromJson(const engine::Json& data, const std::string& source, std::string& error) {
  auto rig = std::make_shared<Rig>();
  rig->name = source;
  const auto failure = ReadPlainData(source, [&](FieldReader& reader) {
    RigEntry entry;
    FieldCodec<RigEntry>::Read(entry, data, reader);
    {
      FieldReader::Step bonesStep(reader, "bones");
      if (entry.bones.empty()) reader.Fail("a rig needs a list of bones");
      for (size_t i = 0; i < entry.bones.size(); ++i) {
        FieldReader::Step boneStep(reader, i);
        const BoneEntry& in = entry.bones[i];
        if (in.name.empty()) reader.Fail("a bone needs a name");
        if (rig->BoneIndex(in.name) >= 0) reader.Fail("a second bone named \"" + in.name + "\"");
        RigBone bone{in.name, -1, in.position, Quaternion::Euler(in.rotation)};
        if (in.parent) {
          FieldReader::Step parentStep(reader, "parent");
          // The bone itself is not in the list yet, so a parent must come earlier: that rules out
          // cycles and lets one forward pass meet parents before children. With "hips" first and
          // "spine" under it, spine gets parent 0.
          bone.parent = rig->BoneIndex(*in.parent);
          if (bone.parent < 0) reader.Fail("no earlier bone named \"" + *in.parent + "\"");
        }
        rig->bones.push_back(std::move(bone));
      }
    }
    FieldReader::Step partsStep(reader, "parts");
    for (size_t i = 0; i < entry.parts.size(); ++i) {
      FieldReader::Step partStep(reader, i);
      const PartEntry& in = entry.parts[i];
      // The bone index 0 only holds the place until the lookup below.
      RigPart part{0, in.mesh, in.position, Quaternion::Euler(in.rotation), in.scale, in.shade, in.castsShadow};
      {
        FieldReader::Step boneStep(reader, "bone");
        part.bone = rig->BoneIndex(in.bone);
        if (part.bone < 0) reader.Fail("no bone named \"" + in.bone + "\"");
      }
      FieldReader::Step meshStep(reader, "mesh");
      // Only primitives pass here; a mesh file name that LoadMeshAsset would take is refused.
      if (!Mesh::Primitive(part.mesh)) reader.Fail("unknown primitive \"" + part.mesh + "\"");
      rig->parts.push_back(std::move(part));
    }
  });
  // A partly filled rig is dropped here, so callers get a whole one or null.
  if (failure) {
    error = *failure;
    return nullptr;
  }
  return rig;
}

}  // namespace engine
