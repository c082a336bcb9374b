#include "platform/scene/transform.h"

#include <algorithm>

#include "platform/base/block_pool.h"
#include "platform/base/debug_log.h"
#include "platform/scene/world.h"
#include "platform/scene/world_impl.h"

namespace engine {
namespace {

constexpr float kMinimumLookDistanceSquared = 1e-10f;
constexpr std::size_t kTransformsPerChunk = 512;

// Never destroyed: transforms of objects torn down at exit still give their blocks back.
BlockPool& Pool() {
  static BlockPool* pool = new BlockPool(sizeof(Transform), alignof(Transform), kTransformsPerChunk);
  return *pool;
}

// Child lists kept from transforms gone, so a template's parents made again find room.
constexpr std::size_t kSpareChildListsKept = 1024;

std::vector<std::vector<Transform*>>& SpareChildLists() {
  static auto* lists = new std::vector<std::vector<Transform*>>();
  return *lists;
}

float SafeDivide(float a, float b) { return b == 0 ? a : a / b; }

}  // namespace

// The class is final, so every request is for exactly one Transform.
void* Transform::operator new(std::size_t, std::align_val_t) { return Pool().Take(); }

void Transform::operator delete(void* block, std::size_t, std::align_val_t) { Pool().Give(block); }

Transform::Transform() : placementIndex_(placement_table::Take()) {
  placement_ = &placement_table::At(placementIndex_);
  auto& spare = SpareChildLists();
  if (!spare.empty()) {
    children_ = std::move(spare.back());
    spare.pop_back();
  }
}

Transform::~Transform() {
  placement_table::Give(placementIndex_);
  children_.clear();
  auto& spare = SpareChildLists();
  if (children_.capacity() > 0 && spare.size() < kSpareChildListsKept) spare.push_back(std::move(children_));
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

std::vector<Transform*>& Transform::SiblingList() const {
  return parent_ ? parent_->children_ : World::Current().impl_->roots;
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  std::erase(parent_->children_, this);
  parent_->placement_->hasChildren = !parent_->children_.empty();
  parent_ = nullptr;
  placement_->hasParent = false;
  // The world pose now comes without the parent.
  MarkDirty();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(*this)) {
    Debug::LogWarning("'" + name() + "' cannot become a child of its own descendant '" + parent->name() + "'");
    return;
  }
  const Vector3 worldPosition = position();
  const Quaternion worldRotation = rotation();
  const Vector3 worldScale = lossyScale();
  std::erase(SiblingList(), this);
  if (parent_) parent_->placement_->hasChildren = !parent_->children_.empty();
  parent_ = parent;
  SiblingList().push_back(this);
  // Moves through the placement handle go the long way for anything in a hierarchy.
  placement_->hasParent = parent_ != nullptr;
  if (parent_) parent_->placement_->hasChildren = true;
  if (worldPositionStays) {
    const Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3::one();
    localScale_ = {SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                   SafeDivide(worldScale.z, parentScale.z)};
    MarkDirty();
    SetPositionAndRotation(worldPosition, worldRotation);
  }
  MarkDirty();
  gameObject().RefreshActiveInHierarchy();
}

Transform* Transform::Find(std::string_view childName) const {
  for (Transform* child : children_)
    if (child->name() == childName) return child;
  return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  const auto& siblings = SiblingList();
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& siblings = SiblingList();
  std::erase(siblings, this);
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingList().size())); }

void Transform::SetLocalRotation(const Quaternion& q) {
  localRotation_ = q.normalized();
  MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  MarkDirty();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
  if (placement_->worldDirty) {
    const Matrix4x4 local = Matrix4x4::TRS(placement_->localPosition, localRotation_, localScale_);
    localToWorld_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    placement_->worldDirty = false;
  }
  return localToWorld_;
}

// The translation column alone when the matrix is out of date: a body reads its position
// each step between the step that moved it and the turn that moves it again, so the whole
// matrix would be worked out twice.
Vector3 Transform::position() const {
  if (placement_->worldDirty) {
    if (!parent_) return placement_->localPosition;
    return Matrix4x4::ProductTranslation(parent_->localToWorldMatrix(), placement_->localPosition);
  }
  return localToWorld_.GetPosition();
}

// The stamp moves whenever this transform or an ancestor changes, so a value kept at the
// current stamp is the one the parent chain gives now.
Quaternion Transform::WorkOutRotation() const {
  worldRotation_ = parent_->rotation() * localRotation_;
  rotationStamp_ = placement_->stamp;
  return worldRotation_;
}

Vector3 Transform::WorkOutScale() const {
  worldScale_ = Vector3::Scale(parent_->lossyScale(), localScale_);
  scaleStamp_ = placement_->stamp;
  return worldScale_;
}

const Matrix4x4& Transform::worldToLocalMatrix() const {
  if (inverseStamp_ != placement_->stamp) {
    worldToLocal_ = localToWorldMatrix().Inverse();
    inverseStamp_ = placement_->stamp;
  }
  return worldToLocal_;
}

Vector3 Transform::ParentInverseTransformPoint(const Vector3& world) const { return parent_->InverseTransformPoint(world); }

void Transform::SetRotation(const Quaternion& q) {
  SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  SetRotation(q);
  SetPosition(p);
}

void Transform::Translate(const Vector3& delta, bool inWorldSpace) {
  SetPosition(position() + (inWorldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool inWorldSpace) {
  if (inWorldSpace)
    SetRotation(Quaternion::Euler(eulerDegrees) * rotation());
  else
    SetLocalRotation(localRotation_ * Quaternion::Euler(eulerDegrees));
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
  const Vector3 direction = worldTarget - position();
  if (direction.sqrMagnitude() < kMinimumLookDistanceSquared) return;
  SetRotation(Quaternion::LookRotation(direction, worldUp));
}

Vector3 Transform::TransformPoint(const Vector3& local) const { return localToWorldMatrix().MultiplyPoint3x4(local); }
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  return worldToLocalMatrix().MultiplyPoint3x4(world);
}
Vector3 Transform::TransformDirection(const Vector3& local) const { return rotation() * local; }
Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
  return Quaternion::Inverse(rotation()) * world;
}
Vector3 Transform::TransformVector(const Vector3& local) const { return localToWorldMatrix().MultiplyVector(local); }
Vector3 Transform::InverseTransformVector(const Vector3& world) const {
  return worldToLocalMatrix().MultiplyVector(world);
}

// Each child, then its own children, as MarkDirty would, without a call for every leaf: a
// body turned each step carries a handful of them.
void Transform::MarkChildrenDirty() {
  for (Transform* child : children_) {
    Touch(*child->placement_);
    if (!child->children_.empty()) child->MarkChildrenDirty();
  }
}

}  // namespace engine
