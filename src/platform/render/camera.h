#pragma once
#include "platform/base/math/color.h"
#include "platform/base/math/matrix.h"
#include "platform/base/math/vector.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"

namespace engine {

struct CameraRay {
  Vector3 origin;
  Vector3 direction;  // unit length
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A perspective view from its object's pose, looking along its forward axis. Screen points
// are pixels of the Screen size with (0, 0) at the bottom-left corner, and a z that is the
// distance in front of the camera along its forward axis; viewport points are the same in
// 0..1.
class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  // Extra textures of the scene the camera renders, as a set of bits; the look needs
  // none, the flags are kept for effects that read them.
  static constexpr int kDepth = 1 << 0;
  static constexpr int kDepthNormals = 1 << 1;
  static constexpr int kMotionVectors = 1 << 2;
  int depthTextureMode = 0;

  ENGINE_FIELDS(fieldOfView, nearClipPlane, farClipPlane, depthTextureMode);

  // The enabled camera on an active object tagged "MainCamera", else the first enabled
  // camera; null when there is none.
  static Camera* main();

  // A switched-on camera is in the render lists.
  void OnEnable() override;
  void OnDisable() override;
  ~Camera() override;

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 projectionMatrix() const;

  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  // From the camera through the screen point.
  CameraRay ScreenPointToRay(Vector3 screen) const;

 private:
  int listSlot_ = -1;
};

}  // namespace engine
