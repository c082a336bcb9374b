#include "platform/gl/shadow_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace engine::gl {

namespace {

// How far towards the light the box reaches past what the camera sees: the towers and the
// floors above stand that high over the ground in view and still cast onto it.
constexpr float kCasterReach = 30;
// A little room behind the farthest ground in view.
constexpr float kReceiverMargin = 1;
// The box's sides grow and shrink in steps this long (world units), so its texels keep
// their size while the camera's turn changes the view's outline only a little.
constexpr float kExtentStep = 2;
// A light this close to straight up or down takes the world's forward axis as its up.
constexpr float kParallelDot = 0.999f;

float Snapped(float extent) { return std::ceil(extent / kExtentStep) * kExtentStep + kExtentStep; }

}  // namespace

ShadowView FitShadowView(const CameraView& camera, Vector3 lightDirection, float distance, int resolution) {
  const Vector3 along = lightDirection.normalized();
  const Vector3 up = std::abs(Vector3::Dot(along, Vector3::up())) > kParallelDot ? Vector3::forward() : Vector3::up();
  const Quaternion rotation = Quaternion::LookRotation(along, up);
  const Matrix4x4 view = Matrix4x4::Rotate(Quaternion::Inverse(rotation));

  // The view volume's corners, near and at distance, in the light's axes.
  const Matrix4x4 unproject = camera.viewProjection.Inverse();
  Vector3 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vector3 high = low * -1.f;
  for (int corner = 0; corner < 4; ++corner) {
    const float x = corner & 1 ? 1.f : -1.f, y = corner & 2 ? 1.f : -1.f;
    const Vector3 nearPoint = unproject.MultiplyPoint({x, y, -1});
    const Vector3 farPoint = unproject.MultiplyPoint({x, y, 1});
    const float nearDepth = Vector3::Dot(nearPoint - camera.position, camera.forward);
    const float farDepth = Vector3::Dot(farPoint - camera.position, camera.forward);
    const float reach = farDepth > nearDepth ? std::clamp((distance - nearDepth) / (farDepth - nearDepth), 0.f, 1.f) : 1.f;
    for (const Vector3 point : {nearPoint, nearPoint + (farPoint - nearPoint) * reach}) {
      const Vector3 p = view.MultiplyPoint3x4(point);
      low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
      high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
  }

  const int texels = std::max(resolution, 1);
  const float width = Snapped(high.x - low.x), height = Snapped(high.y - low.y);
  const float texelX = width / static_cast<float>(texels), texelY = height / static_cast<float>(texels);
  const float left = std::floor(low.x / texelX) * texelX, bottom = std::floor(low.y / texelY) * texelY;
  const float zNear = low.z - kCasterReach, zFar = high.z + kReceiverMargin;

  ShadowView shadow;
  CameraView& light = shadow.light;
  light.view = view;
  light.projection = Matrix4x4::Ortho(left, left + width, bottom, bottom + height, zNear, zFar);
  light.viewProjection = light.projection * light.view;
  light.rotation = rotation;
  light.forward = along;
  light.position = rotation * Vector3{left + width / 2, bottom + height / 2, zNear};
  light.pixelsPerUnit = static_cast<float>(texels) / std::max(width, height);
  light.frustum = FrustumPlanes(light.viewProjection);
  shadow.texelWorldSize = std::max(texelX, texelY);
  return shadow;
}

}  // namespace engine::gl
