/*
 * Converts points between world, viewport and screen space for a camera and builds its matrices.
 * Screen conversions go through viewport space, and results follow the current transform, field of
 * view and screen size because nothing is cached.
 */
#include "platform/render/camera.h"

#include <cmath>

#include "platform/base/math/mathf.h"
#include "platform/input/screen.h"
#include "platform/render/render_lists.h"
#include "platform/scene/transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Camera);

Camera* Camera::main() { return RenderLists::Get().mainCamera(); }

void Camera::OnEnable() { RenderLists::Get().cameras_.Add(*this, listSlot_); }

void Camera::OnDisable() { RenderLists::Get().cameras_.Remove(listSlot_); }

// The qualified call makes plain that no override runs during destruction. It can follow an
// ordinary OnDisable, so Remove has to accept a camera already taken out.
Camera::~Camera() { Camera::OnDisable(); }

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

// A height of 0 counts as 1 to avoid dividing by zero.
float Camera::aspect() const {
  return static_cast<float>(pixelWidth()) / static_cast<float>(std::max(1, pixelHeight()));
}

// Uses a scale of one so that a scaled object does not stretch the view.
Matrix4x4 Camera::worldToCameraMatrix() const {
  return Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one()).Inverse();
}

// The point conversions below work from fieldOfView and aspect() themselves, so a change to the
// projection has to be made there too.
Matrix4x4 Camera::projectionMatrix() const {
  return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
  float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::kDeg2Rad);
  // Points behind the camera mirror through the centre, as projection does; callers test z.
  float depth = std::abs(view.z) < 1e-6f ? 1e-6f : view.z;
  float ndcX = view.x / (depth * tanHalf * aspect());
  float ndcY = view.y / (depth * tanHalf);
  // Returns the real view.z, not the substituted depth, so its sign still tells front from behind.
  // With a 90 degree view and aspect 2, view point (2, 1, 2) gives (0.75, 0.75, 2).
  return {(ndcX + 1) * 0.5f, (ndcY + 1) * 0.5f, view.z};
}

// Inverse of WorldToViewportPoint; z must be the distance ahead, as 0 collapses every point onto
// the camera's position.
Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::kDeg2Rad);
  float ndcX = viewport.x * 2 - 1, ndcY = viewport.y * 2 - 1;
  Vector3 view{ndcX * viewport.z * tanHalf * aspect(), ndcY * viewport.z * tanHalf, viewport.z};
  return transform().position() + transform().rotation() * view;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
  return {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()), screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
  return {viewport.x * static_cast<float>(pixelWidth()), viewport.y * static_cast<float>(pixelHeight()), viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

CameraRay Camera::ScreenPointToRay(Vector3 screen) const {
  Vector3 origin = transform().position();
  // Any positive depth gives the same direction; 1 is enough. The ray starts at the camera itself,
  // not at the near plane.
  Vector3 farPoint = ScreenToWorldPoint({screen.x, screen.y, 1});
  return {origin, (farPoint - origin).normalized()};
}

}  // namespace engine
