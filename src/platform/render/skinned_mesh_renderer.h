#pragma once
#include <functional>
#include <vector>

#include "platform/render/asset_field.h"
#include "platform/render/renderer.h"
#include "platform/render/rig.h"

namespace engine {

// Draws a jointed model (a Rig) in the pose an Animator gives its bones. Each bone's pose
// starts at the rig's rest pose.
class SkinnedMeshRenderer : public Renderer {
 public:
  SkinnedMeshRenderer() : Renderer(RendererKind::SkinnedMesh) {}
  RigField model;  // a rig file under assets, e.g. "models/human.json"

  ENGINE_FIELDS(model);

  void SetModel(std::shared_ptr<const Rig> rig, std::string name = {});
  const Rig* rig() const { return model.asset.get(); }

  int BoneIndex(std::string_view boneName) const { return rig() ? rig()->BoneIndex(boneName) : -1; }
  // The pose of every bone, resized to the rig on first use.
  std::vector<BonePose>& pose();
  const BonePose& restPose(int bone) const;

  // Lets an animator pose the bones only when the pose is read, so a frame nobody draws
  // costs no posing: `work` runs once, before pose() next returns, while `owner` lives.
  // Work left by another owner runs first, so the pose is what the calls made in turn
  // would have given.
  void PoseWhenRead(Handle<Component> owner, std::function<void()> work);

  // Object-to-world matrix of every part of the rig, in the rig's part order. `bones` is
  // room for the bones' matrices, which a caller drawing many models keeps for all.
  void ComputePartMatrices(std::vector<Matrix4x4>& out, std::vector<Matrix4x4>& bones);

 private:
  std::vector<BonePose> pose_;
  std::vector<BonePose> rest_;
  const Rig* posedRig_ = nullptr;
  Handle<Component> poseOwner_;
  std::function<void()> poseWork_;

  void RunPoseWork();
};

}  // namespace engine
