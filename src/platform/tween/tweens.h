#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "platform/base/math/color.h"
#include "platform/base/math/quaternion.h"
#include "platform/base/math/vector.h"
#include "platform/tween/tween.h"

namespace engine {

class Component;
class Object;
class Renderer;
class Transform;

// Starting tweens. Each call starts a tween at once (game time, ease out-quad, no delay)
// and returns its handle for chaining. End values are taken now; start values are read
// from the target when the tween starts playing, that is after its delay. A zero duration
// applies the end value at once; the completion callback then runs at the next update.
// The tween holds its target by handle: if the target is destroyed the tween stops
// silently, without its callback.
namespace Tweens {

// World position.
Tween Move(Transform& target, Vector3 position, float duration);
Tween MoveX(Transform& target, float x, float duration);
Tween MoveY(Transform& target, float y, float duration);
Tween MoveZ(Transform& target, float z, float duration);
// Position relative to the parent.
Tween LocalMove(Transform& target, Vector3 localPosition, float duration);
Tween LocalMoveX(Transform& target, float x, float duration);
Tween LocalMoveY(Transform& target, float y, float duration);
Tween LocalMoveZ(Transform& target, float z, float duration);
// Hops to a world position: the straight-line part follows the ease, and the whole hop
// timeline is eased too, so each of the jumps rises by height above the line and lands.
Tween Jump(Transform& target, Vector3 position, float height, int jumps, float duration);
// Straight segments from the position at the start through each point, at an even speed
// along the whole length (the ease shapes progress along the path).
Tween Path(Transform& target, std::vector<Vector3> points, float duration);

// Turns the shortest way to the rotation (world or local), given as Euler angles or as a
// rotation.
Tween Rotate(Transform& target, Vector3 eulerDegrees, float duration);
Tween Rotate(Transform& target, Quaternion rotation, float duration);
Tween LocalRotate(Transform& target, Vector3 eulerDegrees, float duration);
Tween LocalRotate(Transform& target, Quaternion rotation, float duration);

// Local scale.
Tween Scale(Transform& target, float uniform, float duration);
Tween Scale(Transform& target, Vector3 scale, float duration);
Tween ScaleX(Transform& target, float x, float duration);
Tween ScaleY(Transform& target, float y, float duration);
Tween ScaleZ(Transform& target, float z, float duration);

// A named property of the renderer's own material instance (made on first use, see
// Renderer::material()). Stops when the renderer is destroyed.
Tween Color(Renderer& owner, std::string_view property, engine::Color color, float duration);
Tween Float(Renderer& owner, std::string_view property, float value, float duration);

// A plain float through a getter and setter. Without an owner the tween runs until it
// ends or is killed, so the getter and setter must stay valid that long; with an owner it
// stops when the owner is destroyed.
Tween To(std::function<float()> getter, std::function<void(float)> setter, float value, float duration);
Tween To(Component& owner, std::function<float()> getter, std::function<void(float)> setter, float value,
         float duration);
// A float field of the owner component itself (or anything that lives as long as it).
Tween To(Component& owner, float& field, float value, float duration);

// An empty sequence, started at once; fill it in the same frame.
Sequence NewSequence();

// Stops every tween on the target (a transform, renderer or owner component; for a scene
// object, any of its own components) or linked to it, and every sequence holding one;
// with complete, each jumps to its end and runs its callback first. Returns how many
// were stopped.
int KillAll(const Object& target, bool complete = false);

}  // namespace Tweens
}  // namespace engine
