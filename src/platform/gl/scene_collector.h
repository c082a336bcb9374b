#pragma once
// Turns the world's renderers into instanced draws for one camera. No GL: it reads the
// scene side only, so what gets drawn (and how it groups) can be checked without a context.
#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/base/math/color.h"
#include "platform/base/math/matrix.h"
#include "platform/base/math/quaternion.h"
#include "platform/base/math/vector.h"
#include "platform/gl/draw_batcher.h"
#include "platform/ui/font.h"

namespace engine {
class Camera;
struct Rig;
}  // namespace engine

namespace engine::gl {

// Sky, light, ambient and fog of the frame: the active lighting set-up and the main light,
// or a bright daylight default when the scene has neither.
struct SceneLook {
  Color skyTop{0.45f, 0.72f, 1.0f, 1};
  Color skyHorizon{0.85f, 0.93f, 1.0f, 1};
  Color ambient{0.55f, 0.58f, 0.65f, 1};
  float ambientFromBelow = 1;  // see LightingSetup
  Color fog{0.85f, 0.93f, 1.0f, 1};
  float fogStart = 40;
  float fogEnd = 140;
  Vector3 lightDirection{0.35f, -0.8f, 0.5f};  // the way the light travels, unit length
  Color lightColor = Color::white();
  // The main light's shadows (see Light); a strength of 0 draws none.
  float shadowStrength = 0;
  float shadowSoftness = 1;
  int shadowResolution = 1;
  float shadowDistance = 0;
};
SceneLook CurrentSceneLook();

struct CameraView {
  Matrix4x4 view;
  Matrix4x4 projection;
  Matrix4x4 viewProjection;
  Vector3 position;
  Vector3 forward;
  Quaternion rotation;
  // Screen pixels spanned by one world unit one unit in front of the camera.
  float pixelsPerUnit = 1;
  // The six sides of the view volume as planes (normal xyz pointing inwards, w offset).
  std::array<Vector4, 6> frustum{};
};
CameraView ViewOf(const Camera& camera);
// The six sides of the volume a clip matrix sees, as planes pointing inwards.
std::array<Vector4, 6> FrustumPlanes(const Matrix4x4& viewProjection);
// False when the sphere lies wholly outside the view volume.
bool SphereInView(const CameraView& view, Vector3 centre, float radius);

// Camera::main first, then every other enabled camera in scene order, into `cameras`
// (room the caller keeps from frame to frame).
void CamerasInDrawOrder(std::vector<Camera*>& cameras);

// A mesh's box and the sphere around it, in its own space.
struct MeshSphere {
  Vector3 min, max;
  Vector3 centre;
  float radius = 0;
};

// A frame that draws real shadows: the light's view and where its casters go.
struct ShadowCasting {
  const CameraView* light = nullptr;
  DrawBatcher* casters = nullptr;
};

class SceneCollector {
 public:
  // Adds every enabled renderer of every active object, as seen from view. With casting,
  // the opaque lit bodies in the light's view also go to its casters (as depth draws),
  // and blob shadows are left out: the real ones take their place.
  void Collect(const CameraView& view, DrawBatcher& out, const ShadowCasting* casting = nullptr);

 private:
  // Both caches hold a weak reference to what they describe, so an asset freed and a new
  // one made at its address is never mistaken for the old one.
  const std::vector<std::shared_ptr<const Mesh>>& PartMeshes(const std::shared_ptr<const Rig>& rig);
  const MeshSphere& BoundsOf(const std::shared_ptr<const Mesh>& mesh);
  // Forgets entries whose asset is gone once the caches have grown.
  void Prune();

  struct CachedBounds {
    std::weak_ptr<const Mesh> mesh;
    uint64_t version = 0;
    size_t vertexCount = 0;
    MeshSphere bounds;
  };
  struct CachedParts {
    std::weak_ptr<const Rig> rig;
    std::vector<std::shared_ptr<const Mesh>> meshes;
  };
  std::unordered_map<const Mesh*, CachedBounds> bounds_;
  std::unordered_map<const Rig*, CachedParts> partMeshes_;
  size_t pruneAt_ = kFirstPruneSize;
  static constexpr size_t kFirstPruneSize = 256;

  std::vector<Matrix4x4> partMatrices_;
  std::vector<Matrix4x4> boneMatrices_;  // room for each model's bones in turn
  Font::Layout textLayout_;  // room for each 3D text's layout, reused
};

}  // namespace engine::gl
