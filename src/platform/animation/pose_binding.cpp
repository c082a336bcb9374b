/*
 * Turns clip curves into channels, each one property of one bone or transform, and blends two
 * clips, or a snapshot and a clip, through them. A blend runs in a fixed order: Prepare binds the
 * curves, BlendChannels computes values inside the channels, Write copies those to the targets.
 * When only bones are moved, the last two steps can be put off until the model's pose is read,
 * with the inputs parked in waiting_. Lists of destroyed bindings pass through a shared pool to
 * later ones.
 */
#include "platform/animation/pose_binding.h"

#include <algorithm>

#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/game_object.h"

namespace engine {
namespace {

// "A/B" below root: each step a child of the one before, searched among descendants for
// the first step so designers may name a deep child directly.
Transform* FindPath(Transform& root, const std::string& path) {
  if (path.empty()) return &root;
  Transform* at = &root;
  size_t start = 0;
  bool first = true;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string step = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    Transform* next = at->Find(step);
    if (!next && first) {
      // Depth-first search with an explicit stack, so among several descendants of the same name
      // the winner depends on visiting order, the subtrees of later siblings going first.
      std::vector<Transform*> open{at};
      while (!open.empty() && !next) {
        Transform* t = open.back();
        open.pop_back();
        for (int i = 0; i < t->childCount() && !next; ++i) {
          if (t->GetChild(i).name() == step) next = &t->GetChild(i);
          open.push_back(&t->GetChild(i));
        }
      }
    }
    if (!next) return nullptr;
    at = next;
    first = false;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return at;
}

// Enough for a crowd's worth of humans, at a few kilobytes each.
constexpr size_t kSpareListsKept = 512;

template <class List>
void ReserveAtLeast(List& list, size_t size) {
  if (list.capacity() < size) list.reserve(size);
}

}  // namespace

// The lists of bindings gone, and the most any binding has needed: a model made when none
// is spare takes room for that many at once, so meeting its clips one by one later in the
// match allocates nothing.
struct PoseBinding::SpareLists {
  struct Lists {
    std::vector<Channel> channels;
    std::vector<bool> covered;
    std::vector<ClipChannels> clips;
    std::vector<int> clipChannels;
  };
  std::vector<Lists> spare;
  // High-water marks over all bindings; they only grow, and TakeSpareLists reserves by them.
  size_t mostChannels = 0, mostClips = 0, mostClipChannels = 0;
  static SpareLists& Get() {
    // Never deleted, so a binding destroyed during program exit still finds the pool alive.
    static SpareLists* lists = new SpareLists();
    return *lists;
  }
};

PoseBinding::~PoseBinding() {
  if (!listsTaken_) return;
  SpareLists& spares = SpareLists::Get();
  if (spares.spare.size() >= kSpareListsKept) return;
  channels_.clear();
  covered_.clear();
  clips_.clear();
  clipChannels_.clear();
  spares.spare.push_back({std::move(channels_), std::move(covered_), std::move(clips_), std::move(clipChannels_)});
}

void PoseBinding::TakeSpareLists() {
  if (listsTaken_) return;
  listsTaken_ = true;
  SpareLists& spares = SpareLists::Get();
  if (!spares.spare.empty()) {
    SpareLists::Lists& lists = spares.spare.back();
    channels_ = std::move(lists.channels);
    covered_ = std::move(lists.covered);
    clips_ = std::move(lists.clips);
    clipChannels_ = std::move(lists.clipChannels);
    spares.spare.pop_back();
  }
  ReserveAtLeast(channels_, spares.mostChannels);
  ReserveAtLeast(covered_, spares.mostChannels);
  ReserveAtLeast(clips_, spares.mostClips);
  ReserveAtLeast(clipChannels_, spares.mostClipChannels);
}

// Called once, from Prepare. root_ and model_ stay those of the first owner, even if a later blend
// passes another.
void PoseBinding::Bind(Component& owner) {
  bound_ = true;
  TakeSpareLists();
  root_ = &owner.transform();
  model_ = owner.GetComponentInChildren<SkinnedMeshRenderer>(true);
}

void PoseBinding::Reserve(size_t clips, size_t curves) {
  TakeSpareLists();
  ReserveAtLeast(clips_, clips);
  ReserveAtLeast(clipChannels_, curves);
}

// Looks for a bone first, then a transform, and gives -1 when the path names neither. For a
// transform the rest value is its local pose at this moment, so binding has to precede the first
// write that moves it.
int PoseBinding::ChannelFor(const AnimationCurve& curve) {
  Channel channel;
  channel.property = curve.property;
  SkinnedMeshRenderer* model = model_.Get();
  int bone = model ? model->BoneIndex(curve.path) : -1;
  if (bone >= 0) {
    channel.bone = bone;
    model->pose();
    const BonePose& rest = model->restPose(bone);
    channel.restVector = curve.property == AnimatedProperty::Scale ? rest.scale : rest.position;
    channel.restRotation = rest.rotation;
  } else {
    Transform* target = root_ ? FindPath(*root_.Get(), curve.path) : nullptr;
    if (!target) return -1;
    channel.transform = target;
    movesTransforms_ = true;
    channel.restVector = curve.property == AnimatedProperty::Scale ? target->localScale() : target->localPosition();
    channel.restRotation = target->localRotation();
  }
  // Clips that drive the same property of the same target share a channel, which is what lets one
  // blend into the other. The rest values of the earlier binding are kept, since by now a
  // transform may hold an animated pose.
  for (size_t i = 0; i < channels_.size(); ++i) {
    const Channel& c = channels_[i];
    if (c.property == channel.property && c.bone == channel.bone && c.transform == channel.transform)
      return static_cast<int>(i);
  }
  channels_.push_back(channel);
  return static_cast<int>(channels_.size() - 1);
}

std::span<const int> PoseBinding::ChannelsOf(const AnimationClip& clip) {
  for (const ClipChannels& known : clips_)
    if (known.clip == &clip) return {clipChannels_.data() + known.first, known.count};
  const size_t first = clipChannels_.size();
  // Curves without a target are stored as -1, so entry i of the list still belongs to curve i;
  // Sample skips them.
  for (const auto& curve : clip.curves) clipChannels_.push_back(ChannelFor(curve));
  clips_.push_back({&clip, first, clip.curves.size()});
  SpareLists& spares = SpareLists::Get();
  spares.mostChannels = std::max(spares.mostChannels, channels_.size());
  spares.mostClips = std::max(spares.mostClips, clips_.size());
  spares.mostClipChannels = std::max(spares.mostClipChannels, clipChannels_.size());
  return {clipChannels_.data() + first, clip.curves.size()};
}

// Moves each channel from its present value towards the clip's by weight, so the order of calls
// matters: with weight 1 the clip replaces the value, with 0.25 a channel at 4 and a curve at 8
// give 5.
void PoseBinding::Sample(const Layer& layer, float weight) {
  if (!layer.clip || weight <= 0) return;
  const std::span<const int> channels = ChannelsOf(*layer.clip);
  float t = layer.clip->LocalTime(layer.time);
  for (size_t i = 0; i < channels.size(); ++i) {
    if (channels[i] < 0) continue;
    Channel& c = channels_[static_cast<size_t>(channels[i])];
    const AnimationCurve& curve = layer.clip->curves[i];
    if (c.property == AnimatedProperty::Rotation)
      c.rotation = Quaternion::Slerp(c.rotation, curve.SampleRotation(t), weight);
    else
      c.vector = Vector3::Lerp(c.vector, curve.SampleVector(t), weight);
  }
}

void PoseBinding::Apply(Component& owner, const Layer& from, const Layer& to, float toWeight) {
  Blend(owner, &from, to, toWeight);
}

void PoseBinding::Snapshot() {
  // A waiting pose has not reached the channels yet; without this the snapshot would keep the
  // values of an older blend.
  PoseNow();
  for (auto& c : channels_) {
    c.hasSnapshot = true;
    c.snapshotVector = c.vector;
    c.snapshotRotation = c.rotation;
  }
}

void PoseBinding::Blend(Component& owner, const Layer* from, const Layer& to, float toWeight) {
  // A pose written now replaces one still waiting to be read.
  waiting_.reset();
  Prepare(owner, from, to);
  BlendChannels(from, to, toWeight);
  Write();
}

void PoseBinding::ApplyWhenReadAfresh(Component& owner, const std::optional<Layer>& from, const Layer& to,
                                      float toWeight, const std::shared_ptr<const void>& clips) {
  const Layer* start = from ? &*from : nullptr;
  // Binding happens now even if posing waits, because model_ and movesTransforms_ are only settled
  // afterwards.
  Prepare(owner, start, to);
  SkinnedMeshRenderer* model = model_.Get();
  if (!model || movesTransforms_) {
    Blend(owner, start, to, toWeight);
    return;
  }
  waiting_ = WaitingPose{from, to, toWeight, clips};
  // The callback captures a raw pointer to this binding, which is why a waiting pose must be
  // settled before the binding is destroyed.
  model->PoseWhenRead(Handle<Component>(owner), [this] { PoseNow(); });
}

void PoseBinding::PoseNow() {
  if (!waiting_) return;
  // Taken out before the work, so a nested or repeated call finds nothing waiting and returns.
  const WaitingPose pose = std::move(*waiting_);
  waiting_.reset();
  BlendChannels(pose.from ? &*pose.from : nullptr, pose.to, pose.toWeight);
  Write();
}

// Must come before BlendChannels: a channel first created inside it, after the reset to rest,
// would be blended from default values.
void PoseBinding::Prepare(Component& owner, const Layer* from, const Layer& to) {
  if (!bound_) Bind(owner);
  if (from && from->clip) ChannelsOf(*from->clip);
  if (to.clip) ChannelsOf(*to.clip);
}

void PoseBinding::BlendChannels(const Layer* from, const Layer& to, float toWeight) {
  for (auto& c : channels_) {
    // A channel bound after the snapshot was taken has none and starts from rest.
    const bool snapshotStart = !from && c.hasSnapshot;
    c.vector = snapshotStart ? c.snapshotVector : c.restVector;
    c.rotation = snapshotStart ? c.snapshotRotation : c.restRotation;
  }
  if (from) Sample(*from, 1);
  if (to.clip && toWeight > 0) {
    // What the incoming clip leaves alone fades back to rest, so the outgoing clip ends
    // without a jump.
    covered_.assign(channels_.size(), false);
    for (int channel : ChannelsOf(*to.clip))
      if (channel >= 0) covered_[static_cast<size_t>(channel)] = true;
    for (size_t i = 0; i < channels_.size(); ++i) {
      if (covered_[i]) continue;
      // At weight 0.25, a value of 10 left by the outgoing clip over a rest of 2 becomes 8; at
      // weight 1 it is fully at rest.
      channels_[i].vector = Vector3::Lerp(channels_[i].vector, channels_[i].restVector, toWeight);
      channels_[i].rotation = Quaternion::Slerp(channels_[i].rotation, channels_[i].restRotation, toWeight);
    }
  }
  Sample(to, toWeight);
}

void PoseBinding::Write() {
  SkinnedMeshRenderer* model = model_.Get();
  // Null when the model is gone: its bone channels are then skipped, while transforms are still
  // written.
  std::vector<BonePose>* pose = model ? &model->pose() : nullptr;
  for (const auto& c : channels_) {
    if (c.bone >= 0) {
      if (!pose) continue;
      BonePose& bone = (*pose)[static_cast<size_t>(c.bone)];
      if (c.property == AnimatedProperty::Position) bone.position = c.vector;
      else if (c.property == AnimatedProperty::Rotation) bone.rotation = c.rotation;
      else bone.scale = c.vector;
    } else if (Transform* target = c.transform.Get()) {
      if (c.property == AnimatedProperty::Position) target->SetLocalPosition(c.vector);
      else if (c.property == AnimatedProperty::Rotation) target->SetLocalRotation(c.rotation);
      else target->SetLocalScale(c.vector);
    }
  }
}

}  // namespace engine
