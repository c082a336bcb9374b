#pragma once
#include <cstddef>
#include <new>
#include <string_view>
#include <vector>

#include "platform/base/math/matrix.h"
#include "platform/base/math/quaternion.h"
#include "platform/base/math/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/transform_placement.h"

namespace engine {

// Position, rotation and scale of a scene object relative to its parent, with the world
// pose derived through the parent chain. Every object has exactly one, created with it.
class alignas(64) Transform final : public Component {
 public:
  // Transforms come from a pool, so those made together sit together in memory: tweens,
  // bodies and renderers walk thousands of them a frame.
  static void* operator new(std::size_t size, std::align_val_t alignment);
  static void operator delete(void* block, std::size_t size, std::align_val_t alignment);

  Transform();
  ~Transform() override;

  Transform* parent() const { return parent_; }
  Transform& root();
  // worldPositionStays keeps the world pose; otherwise the local values are kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform& GetChild(int index) const { return *children_.at(index); }
  Transform* Find(std::string_view childName) const;  // direct children only
  bool IsChildOf(const Transform& ancestor) const;     // true for itself too

  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  const Vector3& localPosition() const { return placement_->localPosition; }
  const Quaternion& localRotation() const { return localRotation_; }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vector3& p) {
    Place(*placement_, p);
    if (!children_.empty()) MarkChildrenDirty();
  }
  void SetLocalRotation(const Quaternion& q);
  void SetLocalScale(const Vector3& s);
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

  Vector3 position() const;
  // Inline while the value kept is current: bodies and shapes ask many times a step.
  Quaternion rotation() const {
    if (!parent_) return localRotation_;
    return rotationStamp_ == placement_->stamp ? worldRotation_ : WorkOutRotation();
  }
  Vector3 lossyScale() const {
    if (!parent_) return localScale_;
    return scaleStamp_ == placement_->stamp ? worldScale_ : WorkOutScale();
  }
  void SetPosition(const Vector3& p) { SetLocalPosition(parent_ ? ParentInverseTransformPoint(p) : p); }
  void SetRotation(const Quaternion& q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }

  void Translate(const Vector3& delta, bool inWorldSpace = false);
  void Rotate(const Vector3& eulerDegrees, bool inWorldSpace = false);
  void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3::up());
  void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up()) {
    LookAt(target.position(), worldUp);
  }

  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  // Directions ignore scale; vectors do not.
  Vector3 TransformDirection(const Vector3& local) const;
  Vector3 InverseTransformDirection(const Vector3& world) const;
  Vector3 TransformVector(const Vector3& local) const;
  Vector3 InverseTransformVector(const Vector3& world) const;

  const Matrix4x4& localToWorldMatrix() const;
  const Matrix4x4& worldToLocalMatrix() const;

  // Bumped on every change of this transform or an ancestor; lets caches (physics,
  // renderers) skip work for objects that did not move.
  uint64_t changeStamp() const { return placement_->stamp; }
  // Where that stamp lives for the transform's whole life: a cache that tests thousands of
  // stamps a step reads them from the dense placement table, not through each transform.
  const uint64_t* changeStampAddress() const { return &placement_->stamp; }

  // For loops that move thousands of transforms a frame: a move through this handle
  // touches only the transform's placement, which sits with the others in one dense table.
  // Empty once the object is destroyed.
  PlacementHandle placementHandle() const {
    return instanceId().index == 0 ? PlacementHandle{} : PlacementHandle{placementIndex_, placement_->generation};
  }
  enum class Move : uint8_t { Done, Gone, NeedsTransform };
  // Sets the position as SetLocalPosition would (a world position is the local one of a
  // root). Writes nothing when the transform is gone, or when the move needs the transform
  // itself: it has children, or a parent for a world position.
  static Move MoveThrough(PlacementHandle handle, const Vector3& position, bool worldPosition) {
    Placement* placement = placement_table::Resolve(handle);
    if (!placement) return Move::Gone;
    if (placement->hasChildren | (worldPosition & placement->hasParent)) return Move::NeedsTransform;
    Place(*placement, position);
    return Move::Done;
  }

 private:
  friend class GameObject;
  friend class World;
  // Inline for the common leaf case: tweens and bodies move thousands of leaves a frame.
  void MarkDirty() {
    Touch(*placement_);
    if (!children_.empty()) MarkChildrenDirty();
  }
  // The cached world pose is out of date and the change stamp moves on.
  static void Touch(Placement& placement) {
    placement.worldDirty = true;
    placement.stamp = ++placement_table::lastStamp;
  }
  // Every position write: component by component, since a whole-vector copy goes through
  // the stack and stalls the loops that make thousands.
  static void Place(Placement& placement, const Vector3& position) {
    placement.localPosition.x = position.x;
    placement.localPosition.y = position.y;
    placement.localPosition.z = position.z;
    Touch(placement);
  }
  void MarkChildrenDirty();
  Quaternion WorkOutRotation() const;
  Vector3 WorkOutScale() const;
  // From the moment its object is destroyed, moves through placement handles stop.
  void RetirePlacementHandles() { ++placement_->generation; }
  Vector3 ParentInverseTransformPoint(const Vector3& world) const;
  void DetachFromParent();
  std::vector<Transform*>& SiblingList() const;

  Placement* placement_;  // owned: taken in the constructor, given back in the destructor
  uint32_t placementIndex_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  mutable Matrix4x4 localToWorld_ = Matrix4x4::Identity();
  // World values derived through the parent chain, each kept with the change stamp it was
  // worked out at: bodies and shapes read them many times a step, mostly unchanged.
  mutable uint64_t rotationStamp_ = 0;
  mutable uint64_t scaleStamp_ = 0;
  mutable uint64_t inverseStamp_ = 0;
  mutable Quaternion worldRotation_;
  mutable Vector3 worldScale_;
  mutable Matrix4x4 worldToLocal_;
};

}  // namespace engine
