#include "platform/animation/pose_binding.h"

#include "platform/scene/game_object.h"
#include "platform/render/skinned_mesh_renderer.h"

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
// A model's clips, looked up without the list growing on the way.
constexpr size_t kClipsRoom = 8;

}  // namespace

struct PoseBinding::SpareLists {
  struct Lists {
    std::vector<Channel> channels;
    std::vector<bool> covered;
    std::vector<std::pair<const AnimationClip*, std::vector<int>>> clipChannels;
  };
  std::vector<Lists> spare;
  static SpareLists& Get() {
    static SpareLists* lists = new SpareLists();
    return *lists;
  }
};

PoseBinding::~PoseBinding() {
  if (channels_.capacity() == 0 && clipChannels_.empty()) return;
  SpareLists& spares = SpareLists::Get();
  if (spares.spare.size() >= kSpareListsKept) return;
  channels_.clear();
  covered_.clear();
  spares.spare.push_back({std::move(channels_), std::move(covered_), std::move(clipChannels_)});
}

void PoseBinding::Bind(Component& owner) {
  bound_ = true;
  if (SpareLists& spares = SpareLists::Get(); channels_.capacity() == 0 && !spares.spare.empty()) {
    SpareLists::Lists& lists = spares.spare.back();
    channels_ = std::move(lists.channels);
    covered_ = std::move(lists.covered);
    clipChannels_ = std::move(lists.clipChannels);
    clipCount_ = 0;
    spares.spare.pop_back();
  } else if (clipChannels_.capacity() == 0) {
    clipChannels_.reserve(kClipsRoom);
  }
  root_ = &owner.transform();
  model_ = owner.GetComponentInChildren<SkinnedMeshRenderer>(true);
}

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
  for (size_t i = 0; i < channels_.size(); ++i) {
    const Channel& c = channels_[i];
    if (c.property == channel.property && c.bone == channel.bone && c.transform == channel.transform)
      return static_cast<int>(i);
  }
  channels_.push_back(channel);
  return static_cast<int>(channels_.size() - 1);
}

const std::vector<int>& PoseBinding::ChannelsOf(const AnimationClip& clip) {
  for (size_t i = 0; i < clipCount_; ++i)
    if (clipChannels_[i].first == &clip) return clipChannels_[i].second;
  if (clipCount_ == clipChannels_.size()) clipChannels_.emplace_back();
  auto& [known, channels] = clipChannels_[clipCount_];
  known = &clip;
  channels.clear();
  for (const auto& curve : clip.curves) channels.push_back(ChannelFor(curve));
  ++clipCount_;
  return channels;
}

void PoseBinding::Sample(const Layer& layer, float weight) {
  if (!layer.clip || weight <= 0) return;
  const auto& channels = ChannelsOf(*layer.clip);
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
  Prepare(owner, start, to);
  SkinnedMeshRenderer* model = model_.Get();
  if (!model || movesTransforms_) {
    Blend(owner, start, to, toWeight);
    return;
  }
  waiting_ = WaitingPose{from, to, toWeight, clips};
  model->PoseWhenRead(Handle<Component>(owner), [this] { PoseNow(); });
}

void PoseBinding::PoseNow() {
  if (!waiting_) return;
  const WaitingPose pose = std::move(*waiting_);
  waiting_.reset();
  BlendChannels(pose.from ? &*pose.from : nullptr, pose.to, pose.toWeight);
  Write();
}

void PoseBinding::Prepare(Component& owner, const Layer* from, const Layer& to) {
  if (!bound_) Bind(owner);
  if (from && from->clip) ChannelsOf(*from->clip);
  if (to.clip) ChannelsOf(*to.clip);
}

void PoseBinding::BlendChannels(const Layer* from, const Layer& to, float toWeight) {
  for (auto& c : channels_) {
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
      channels_[i].vector = Vector3::Lerp(channels_[i].vector, channels_[i].restVector, toWeight);
      channels_[i].rotation = Quaternion::Slerp(channels_[i].rotation, channels_[i].restRotation, toWeight);
    }
  }
  Sample(to, toWeight);
}

void PoseBinding::Write() {
  SkinnedMeshRenderer* model = model_.Get();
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
