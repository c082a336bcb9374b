#pragma once
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/base/handle.h"
#include "platform/scene/transform.h"

namespace engine {

class SkinnedMeshRenderer;

// Ties the curves of clips to what they move under one object: bones of the model's
// skinned renderer first, else child transforms by path. Unanimated channels rest at the
// pose they had when first bound, so blending two clips never pulls a limb to zero.
class PoseBinding {
 public:
  struct Layer {
    const AnimationClip* clip = nullptr;
    float time = 0;  // playing time, wrapped or held by the clip
  };

  // Writes the blend of from and to (weight of to in [0, 1]) onto the targets.
  void Apply(Component& owner, const Layer& from, const Layer& to, float toWeight);
  void Apply(Component& owner, const Layer& only) { Apply(owner, only, {}, 0); }

  // Keeps the pose written last, so a fade that interrupts another starts from what is on
  // screen instead of jumping to one of the two clips.
  void Snapshot();

  // As Apply, or from the snapshot when from is empty, but a model's bones are posed only when
  // their pose is read, with the same result: a frame that is not drawn (a headless run)
  // never poses them. `clips` keeps the layers' clips alive until then. Child transforms,
  // which game code may read, are still moved at once.
  void ApplyWhenRead(Component& owner, const std::optional<Layer>& from, const Layer& to, float toWeight,
                     const std::shared_ptr<const void>& clips) {
    // A pose still waits with the model, which keeps this binding's work until the pose is
    // read: only what it blends moves on. Most frames of a crowd nobody draws end here, so
    // this part is inline.
    if (waiting_ && waiting_->to.clip == to.clip && waiting_->from.has_value() == from.has_value() &&
        (!from || waiting_->from->clip == from->clip) && Object::Resolve(model_.id())) {
      waiting_->from = from;
      waiting_->to = to;
      waiting_->toWeight = toWeight;
      if (waiting_->clips != clips) waiting_->clips = clips;
      return;
    }
    ApplyWhenReadAfresh(owner, from, to, toWeight, clips);
  }
  // Poses the bones now if a pose is waiting; its owner calls this before it goes.
  void PoseNow();
  // Makes room for binding this many clips with this many curves in all.
  void Reserve(size_t clips, size_t curves);

  PoseBinding() = default;
  // Hands its lists to the next binding made: humans come and go all match long, and a
  // new one's first poses then allocate nothing.
  ~PoseBinding();
  PoseBinding(const PoseBinding&) = delete;
  PoseBinding& operator=(const PoseBinding&) = delete;

 private:
  struct Channel {
    int bone = -1;
    Handle<Transform> transform;
    AnimatedProperty property;
    Vector3 restVector;
    Quaternion restRotation;
    Vector3 vector;
    Quaternion rotation;
    bool hasSnapshot = false;
    Vector3 snapshotVector;
    Quaternion snapshotRotation;
  };

  void ApplyWhenReadAfresh(Component& owner, const std::optional<Layer>& from, const Layer& to, float toWeight,
                           const std::shared_ptr<const void>& clips);
  void Bind(Component& owner);
  // Once, before the lists are first used: those of a binding gone, or room for as many
  // as any binding has needed.
  void TakeSpareLists();
  // The channel of each curve of the clip, bound on first use; valid until the next call.
  std::span<const int> ChannelsOf(const AnimationClip& clip);
  int ChannelFor(const AnimationCurve& curve);
  void Sample(const Layer& layer, float weight);
  // The shared steps of both blends; from is null when the snapshot is the start.
  void Blend(Component& owner, const Layer* from, const Layer& to, float toWeight);
  // Binds the clips' curves, in the order a blend meets them.
  void Prepare(Component& owner, const Layer* from, const Layer& to);
  void BlendChannels(const Layer* from, const Layer& to, float toWeight);
  void Write();

  struct WaitingPose {
    std::optional<Layer> from;
    Layer to;
    float toWeight = 0;
    std::shared_ptr<const void> clips;
  };
  std::optional<WaitingPose> waiting_;
  bool movesTransforms_ = false;

  Handle<SkinnedMeshRenderer> model_;
  Handle<Transform> root_;
  bool bound_ = false;
  bool listsTaken_ = false;
  std::vector<Channel> channels_;
  // Which channels the incoming clip drives: room BlendChannels reuses blend after blend.
  std::vector<bool> covered_;
  // A model plays a handful of clips: a flat list is looked through faster than a tree.
  // Each clip's channels, one after another in clipChannels_.
  struct ClipChannels {
    const AnimationClip* clip;
    size_t first;
    size_t count;
  };
  std::vector<ClipChannels> clips_;
  std::vector<int> clipChannels_;

  // The lists of bindings gone, kept with their room for the next models bound.
  struct SpareLists;
};

}  // namespace engine
