/*
 * Turns a rig's bone poses into world matrices for its parts, doing the posing work only when a
 * pose is read. PoseWhenRead stores one piece of work, and pose() first matches the pose to the
 * current rig and then runs it. ComputePartMatrices reads through pose(), so drawing triggers any
 * work still waiting.
 */
#include "platform/render/skinned_mesh_renderer.h"

#include "platform/scene/transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SkinnedMeshRenderer);

void SkinnedMeshRenderer::SetModel(std::shared_ptr<const Rig> rig, std::string name) {
  model = {std::move(name), std::move(rig)};
}

std::vector<BonePose>& SkinnedMeshRenderer::pose() {
  // A changed rig resets every bone to rest before the waiting work runs, so that work writes into
  // a pose of the right size.
  if (posedRig_ != rig()) {
    posedRig_ = rig();
    rest_.clear();
    if (posedRig_)
      for (const auto& bone : posedRig_->bones) rest_.push_back({bone.position, bone.rotation, Vector3::one()});
    pose_ = rest_;
  }
  RunPoseWork();
  return pose_;
}

void SkinnedMeshRenderer::PoseWhenRead(Handle<Component> owner, std::function<void()> work) {
  // While the same owner's work is still waiting, the earlier function stays and the new one is
  // dropped.
  if (poseWork_ && poseOwner_ == owner) return;
  RunPoseWork();
  poseOwner_ = std::move(owner);
  poseWork_ = std::move(work);
}

void SkinnedMeshRenderer::RunPoseWork() {
  if (!poseWork_) return;
  // Cleared first: the work writes the pose through pose().
  const std::function<void()> work = std::move(poseWork_);
  // A moved-from std::function has an unspecified value, so only this assignment guarantees that
  // the nested pose() call finds nothing to run.
  poseWork_ = nullptr;
  // Read before Reset() empties the handle; work whose owner has died is discarded.
  const bool ownerLives = static_cast<bool>(poseOwner_);
  poseOwner_.Reset();
  if (ownerLives) work();
}

// Filled by pose(): before its first call with a rig, at() throws for any index.
const BonePose& SkinnedMeshRenderer::restPose(int bone) const { return rest_.at(static_cast<size_t>(bone)); }

void SkinnedMeshRenderer::ComputePartMatrices(std::vector<Matrix4x4>& out, std::vector<Matrix4x4>& bones) {
  out.clear();
  // Must come before the posedRig_ test, since pose() is what updates it.
  const auto& posed = pose();
  if (!posedRig_) return;
  bones.resize(posed.size());
  const Matrix4x4& objectMatrix = transform().localToWorldMatrix();
  for (size_t i = 0; i < posed.size(); ++i) {
    Matrix4x4 local = Matrix4x4::TRS(posed[i].position, posed[i].rotation, posed[i].scale);
    int parent = posedRig_->bones[i].parent;
    // Parents precede their children, so the parent's matrix is already final. With no rotation or
    // scaling, a root at y 1 and its child at y 2 put the child at y 3 in object space.
    bones[i] = (parent < 0 ? objectMatrix : bones[static_cast<size_t>(parent)]) * local;
  }
  for (const auto& part : posedRig_->parts)
    out.push_back(bones[static_cast<size_t>(part.bone)] * Matrix4x4::TRS(part.position, part.rotation, part.scale));
}

}  // namespace engine
