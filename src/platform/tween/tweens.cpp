/*
 * Turns each public call into a TweenRecipe and hands it to the world's pool, which gives back the
 * handle. The overloads narrow down to a few helpers that differ in the recipe fields they fill: a
 * whole end value, a single axis, a float reached through functions or a field, or a material
 * property. Targets travel as instance ids; the one raw address passed on is the field of a float
 * tween. No start value is read here.
 */
#include "platform/tween/tweens.h"

#include <array>
#include <string>
#include <utility>

#include "platform/render/renderer.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween_manager.h"

namespace engine::Tweens {
namespace {

// Pads the vector with a 0 so that positions and scales fit the same four floats as rotations and
// colours.
std::array<float, 4> Vector(Vector3 v) { return {v.x, v.y, v.z, 0}; }

// Goes through Manager() rather than Find(), so starting a tween makes the runner if the world has
// none.
Tween Start(TweenRecipe recipe) { return TweenRunner::Manager().Create(std::move(recipe)); }

Tween Start(TweenKind kind, const Object& target, float duration, std::array<float, 4> end) {
  TweenRecipe recipe;
  recipe.kind = kind;
  recipe.target = target.instanceId();
  recipe.duration = duration;
  recipe.end = end;
  return Start(std::move(recipe));
}

// The value goes into the slot of end that belongs to the axis, and axis tells the pool which slot
// counts. MoveY to 5 gives axis 1 and end {0, 5, 0, 0}; the zeros are filler, not coordinates to
// reach.
Tween StartAxis(TweenKind kind, Transform& target, uint8_t axis, float value, float duration) {
  TweenRecipe recipe;
  recipe.kind = kind;
  recipe.target = target.instanceId();
  recipe.duration = duration;
  recipe.axis = axis;
  recipe.end[axis] = value;
  return Start(std::move(recipe));
}

// Callers give either the getter and setter or the field address and leave the other null.
Tween StartFloat(ObjectId owner, std::function<float()> getter, std::function<void(float)> setter,
                 float* field, float value, float duration) {
  TweenRecipe recipe;
  recipe.kind = TweenKind::Float;
  recipe.target = owner;
  recipe.duration = duration;
  recipe.end[0] = value;
  recipe.getter = std::move(getter);
  recipe.setter = std::move(setter);
  recipe.field = field;
  return Start(std::move(recipe));
}

Tween StartMaterial(TweenKind kind, Renderer& owner, std::string_view property, std::array<float, 4> end,
                    float duration) {
  TweenRecipe recipe;
  recipe.kind = kind;
  recipe.target = owner.instanceId();
  recipe.duration = duration;
  recipe.end = end;
  // Copied into a string because the view may point at text that is gone long before the tween
  // ends.
  recipe.property = std::string(property);
  return Start(std::move(recipe));
}

}  // namespace

Tween Move(Transform& target, Vector3 position, float duration) {
  return Start(TweenKind::Position, target, duration, Vector(position));
}
Tween MoveX(Transform& target, float x, float duration) { return StartAxis(TweenKind::PositionAxis, target, 0, x, duration); }
Tween MoveY(Transform& target, float y, float duration) { return StartAxis(TweenKind::PositionAxis, target, 1, y, duration); }
Tween MoveZ(Transform& target, float z, float duration) { return StartAxis(TweenKind::PositionAxis, target, 2, z, duration); }

Tween LocalMove(Transform& target, Vector3 localPosition, float duration) {
  return Start(TweenKind::LocalPosition, target, duration, Vector(localPosition));
}
Tween LocalMoveX(Transform& target, float x, float duration) {
  return StartAxis(TweenKind::LocalPositionAxis, target, 0, x, duration);
}
Tween LocalMoveY(Transform& target, float y, float duration) {
  return StartAxis(TweenKind::LocalPositionAxis, target, 1, y, duration);
}
Tween LocalMoveZ(Transform& target, float z, float duration) {
  return StartAxis(TweenKind::LocalPositionAxis, target, 2, z, duration);
}

Tween Jump(Transform& target, Vector3 position, float height, int jumps, float duration) {
  TweenRecipe recipe;
  recipe.kind = TweenKind::Jump;
  recipe.target = target.instanceId();
  recipe.duration = duration;
  recipe.end = Vector(position);
  recipe.jumps = jumps;
  recipe.jumpHeight = height;
  return Start(std::move(recipe));
}

Tween Path(Transform& target, std::vector<Vector3> points, float duration) {
  TweenRecipe recipe;
  recipe.kind = TweenKind::Path;
  recipe.target = target.instanceId();
  recipe.duration = duration;
  // The points are the destination here, so end keeps its zeros. The list is owned by the recipe,
  // and the caller may change its own copy afterwards.
  recipe.path = std::move(points);
  return Start(std::move(recipe));
}

// Angles become a quaternion before the tween exists, so the number of turns is lost: 270 degrees
// about one axis ends at the same rotation as -90, and 360 ends where 0 does.
Tween Rotate(Transform& target, Vector3 eulerDegrees, float duration) {
  return Rotate(target, Quaternion::Euler(eulerDegrees), duration);
}
Tween Rotate(Transform& target, Quaternion rotation, float duration) {
  return Start(TweenKind::Rotation, target, duration, {rotation.x, rotation.y, rotation.z, rotation.w});
}
Tween LocalRotate(Transform& target, Vector3 eulerDegrees, float duration) {
  return LocalRotate(target, Quaternion::Euler(eulerDegrees), duration);
}
Tween LocalRotate(Transform& target, Quaternion rotation, float duration) {
  return Start(TweenKind::LocalRotation, target, duration, {rotation.x, rotation.y, rotation.z, rotation.w});
}

Tween Scale(Transform& target, float uniform, float duration) {
  return Scale(target, Vector3{uniform, uniform, uniform}, duration);
}
Tween Scale(Transform& target, Vector3 scale, float duration) {
  return Start(TweenKind::Scale, target, duration, Vector(scale));
}
Tween ScaleX(Transform& target, float x, float duration) { return StartAxis(TweenKind::ScaleAxis, target, 0, x, duration); }
Tween ScaleY(Transform& target, float y, float duration) { return StartAxis(TweenKind::ScaleAxis, target, 1, y, duration); }
Tween ScaleZ(Transform& target, float z, float duration) { return StartAxis(TweenKind::ScaleAxis, target, 2, z, duration); }

Tween Color(Renderer& owner, std::string_view property, engine::Color color, float duration) {
  return StartMaterial(TweenKind::MaterialColor, owner, property, {color.r, color.g, color.b, color.a}, duration);
}
Tween Float(Renderer& owner, std::string_view property, float value, float duration) {
  return StartMaterial(TweenKind::MaterialFloat, owner, property, {value, 0, 0, 0}, duration);
}

Tween To(std::function<float()> getter, std::function<void(float)> setter, float value, float duration) {
  // With an empty id there is no target for KillAll to match, so this tween is stopped through its
  // handle or by a link set on it.
  return StartFloat({}, std::move(getter), std::move(setter), nullptr, value, duration);
}
Tween To(Component& owner, std::function<float()> getter, std::function<void(float)> setter, float value,
         float duration) {
  return StartFloat(owner.instanceId(), std::move(getter), std::move(setter), nullptr, value, duration);
}
// The reference is kept as an address, so it must not name storage that can move while the tween
// runs, such as an element of a growing vector.
Tween To(Component& owner, float& field, float value, float duration) {
  return StartFloat(owner.instanceId(), nullptr, nullptr, &field, value, duration);
}

Sequence NewSequence() { return TweenRunner::Manager().CreateSequence(); }

int KillAll(const Object& target, bool complete) {
  // Find() makes nothing, so asking to stop tweens where none were made returns 0 and leaves the
  // world without a runner.
  TweenRunner* runner = TweenRunner::Find();
  return runner ? runner->manager().KillAll(target, complete) : 0;
}

}  // namespace engine::Tweens
