/*
 * Measures how close or how deeply two placed shapes meet, and where a ray first enters one.
 * Spheres and capsules go through the same code as a core segment with a radius, so ContactBetween
 * needs just three tests: rounded with rounded, box with rounded, and box with box. The rounded
 * tests find the closest core points first and take the radii off afterwards, while boxes are
 * compared by projecting both onto candidate axes. The functions keep no state; they rely on box
 * axes being unit length and perpendicular, and on normals running from the first shape to the
 * second.
 */
#include "platform/physics/shape_geometry.h"

#include <algorithm>
#include <cmath>

#include "platform/base/math/mathf.h"

namespace engine::physics_detail {
namespace {

// Alternating projections between a capsule's core segment and a box converge quickly;
// a handful of rounds already place the closest points within a hair of the exact ones.
constexpr int kSegmentBoxRounds = 8;
// Compared with the change in the 0..1 position along the segment, so it is a fraction of the
// segment's length and not a world distance.
constexpr float kSegmentBoxConverged = 1e-5f;
// Below this length a direction is taken as undefined and a stable fallback is used.
constexpr float kDegenerateLength = 1e-6f;
// Edge-against-edge axes must beat the best face axis by this much to be chosen; faces
// give steadier normals for resting contacts.
constexpr float kFaceAxisPreference = 1e-3f;
// Box axes this close to a direction count as perpendicular to it when picking a support.
constexpr float kSupportFlatness = 1e-4f;

bool IsRounded(const WorldShape& s) { return s.kind != ShapeKind::Box; }

Vector3 AnyPerpendicular(Vector3 v) {
  const Vector3 candidate = std::fabs(v.x) < 0.9f ? Vector3::right() : Vector3::up();
  return Vector3::Cross(v, candidate).normalized();
}

// Minimises the distance between p1 + d1 * s and p2 + d2 * t with both parameters held in 0..1.
// Segments of almost no length act as points and keep their parameter at 0, which is how spheres
// pass through here.
void ClosestOnSegments(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, Vector3& c1, Vector3& c2) {
  const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const float a = Vector3::Dot(d1, d1), e = Vector3::Dot(d2, d2), f = Vector3::Dot(d2, r);
  float s = 0, t = 0;
  if (a <= kDegenerateLength && e <= kDegenerateLength) {
  } else if (a <= kDegenerateLength) {
    t = Mathf::Clamp01(f / e);
  } else {
    const float c = Vector3::Dot(d1, r);
    if (e <= kDegenerateLength) {
      s = Mathf::Clamp01(-c / a);
    } else {
      const float b = Vector3::Dot(d1, d2);
      const float denominator = a * e - b * b;
      // The denominator nears zero for parallel segments, where many pairs are equally close; s =
      // 0 picks one, and t is still worked out to match it.
      s = denominator > kDegenerateLength ? Mathf::Clamp01((b * f - c * e) / denominator) : 0.0f;
      t = (b * s + f) / e;
      // Once t is clamped, the earlier s no longer belongs to it and is solved again for that end.
      // With p1 (0,0,0), q1 (2,0,0), p2 (3,1,0), q2 (3,4,0), t comes out as -1/3, becomes 0, and s
      // = 6/4 clamps to 1: the points are (2,0,0) and (3,1,0).
      if (t < 0) {
        t = 0;
        s = Mathf::Clamp01(-c / a);
      } else if (t > 1) {
        t = 1;
        s = Mathf::Clamp01((b - c) / a);
      }
    }
  }
  c1 = p1 + d1 * s;
  c2 = p2 + d2 * t;
}

// Turns closest core points into a surface contact. Cores 3 apart with radii 1 and 1.5 leave a
// separation of 0.5, and the point lies 1.25 from onA. When the cores coincide there is no
// direction to divide out, so the caller must supply a unit fallback normal.
ShapeContact FromClosestPoints(Vector3 onA, float radiusA, Vector3 onB, float radiusB, Vector3 fallbackNormal) {
  const Vector3 d = onB - onA;
  const float distance = d.magnitude();
  const Vector3 normal = distance > kDegenerateLength ? d / distance : fallbackNormal;
  const Vector3 surfaceA = onA + normal * radiusA;
  const Vector3 surfaceB = onB - normal * radiusB;
  return {normal, distance - radiusA - radiusB, (surfaceA + surfaceB) * 0.5f};
}

ShapeContact RoundedAgainstRounded(const WorldShape& a, const WorldShape& b) {
  Vector3 onA, onB;
  ClosestOnSegments(a.segmentA, a.segmentB, b.segmentA, b.segmentB, onA, onB);
  Vector3 fallback = Vector3::up();
  const Vector3 dirA = a.segmentB - a.segmentA, dirB = b.segmentB - b.segmentA;
  // The fallback matters when the cores touch or cross. Perpendicular to both segments is the
  // direction that slides neither along its own length; parallel segments, or a lone capsule
  // against a sphere, take any perpendicular, and two spheres take up.
  if (dirA.sqrMagnitude() > kDegenerateLength) {
    const Vector3 across = Vector3::Cross(dirA, dirB);
    fallback = across.sqrMagnitude() > kDegenerateLength ? across.normalized() : AnyPerpendicular(dirA.normalized());
  } else if (dirB.sqrMagnitude() > kDegenerateLength) {
    fallback = AnyPerpendicular(dirB.normalized());
  }
  return FromClosestPoints(onA, a.radius, onB, b.radius, fallback);
}

// Dot products undo the box's rotation only because its axes are unit length and perpendicular;
// the result can be compared directly with halfExtents.
Vector3 ToBoxSpace(const WorldShape& box, Vector3 p) {
  const Vector3 d = p - box.center;
  return {Vector3::Dot(d, box.axis[0]), Vector3::Dot(d, box.axis[1]), Vector3::Dot(d, box.axis[2])};
}

Vector3 FromBoxSpace(const WorldShape& box, Vector3 local) {
  return box.center + box.axis[0] * local.x + box.axis[1] * local.y + box.axis[2] * local.z;
}

// As FromBoxSpace but without the centre, since a direction must not be shifted by the box's
// position.
Vector3 BoxDirection(const WorldShape& box, Vector3 local) {
  return box.axis[0] * local.x + box.axis[1] * local.y + box.axis[2] * local.z;
}

Vector3 ClampToBox(Vector3 p, Vector3 e) {
  return {Mathf::Clamp(p.x, -e.x, e.x), Mathf::Clamp(p.y, -e.y, e.y), Mathf::Clamp(p.z, -e.z, e.z)};
}

// Normal from the box to the rounded shape.
ShapeContact BoxAgainstRounded(const WorldShape& box, const WorldShape& rounded) {
  const Vector3 a = ToBoxSpace(box, rounded.segmentA);
  const Vector3 d = ToBoxSpace(box, rounded.segmentB) - a;
  const float dd = Vector3::Dot(d, d);
  const Vector3 e = box.halfExtents;
  // Position along the core segment nearest to a target, in box space. A sphere's segment has no
  // length, so it stays at 0.
  auto closestT = [&](Vector3 target) {
    return dd > kDegenerateLength ? Mathf::Clamp01(Vector3::Dot(target - a, d) / dd) : 0.0f;
  };
  // Starts from the segment point nearest the box centre, then alternates: clamp that point into
  // the box, and find the segment point nearest to the clamped one.
  float t = closestT(Vector3::zero());
  for (int round = 0; round < kSegmentBoxRounds; ++round) {
    const float next = closestT(ClampToBox(a + d * t, e));
    const bool converged = std::fabs(next - t) < kSegmentBoxConverged;
    t = next;
    if (converged) break;
  }
  const Vector3 p = a + d * t;
  const Vector3 q = ClampToBox(p, e);
  const Vector3 gap = p - q;
  const float distance = gap.magnitude();
  // Decided on the core, not the surface: a rounded shape whose skin overlaps the box while its
  // core is outside still gets its normal from the gap, with a negative separation.
  if (distance > kDegenerateLength) {
    const Vector3 normal = BoxDirection(box, gap / distance);
    const Vector3 surfaceBox = FromBoxSpace(box, q);
    const Vector3 surfaceRounded = FromBoxSpace(box, p) - normal * rounded.radius;
    return {normal, distance - rounded.radius, (surfaceBox + surfaceRounded) * 0.5f};
  }
  // The core segment reaches inside the box: push out along the face needing the least travel.
  const Vector3 b = a + d;
  float bestPush = Mathf::kInfinity;
  Vector3 bestNormal = Vector3::up();
  for (int i = 0; i < 3; ++i) {
    const float low = std::min(a[i], b[i]), high = std::max(a[i], b[i]);
    // The travel must bring the whole segment and its radius past the face, so the end farthest
    // from that face counts. With half extent 1, a segment spanning 0.2 to 0.6 and radius 0.5, the
    // positive face needs 1 - 0.2 + 0.5 = 1.3 and the negative one 0.6 + 1 + 0.5 = 2.1.
    const float pushPositive = e[i] - low + rounded.radius;
    const float pushNegative = high + e[i] + rounded.radius;
    if (pushPositive < bestPush) {
      bestPush = pushPositive;
      bestNormal = Vector3::zero();
      bestNormal[i] = 1;
    }
    if (pushNegative < bestPush) {
      bestPush = pushNegative;
      bestNormal = Vector3::zero();
      bestNormal[i] = -1;
    }
  }
  return {BoxDirection(box, bestNormal), -bestPush, FromBoxSpace(box, p)};
}

// Half the width of the box's shadow on an axis, a true length only if the axis is a unit vector.
// A box with half extents of 1, turned 45 degrees about up, reaches about 1.414 along world right.
float ProjectedRadius(const WorldShape& box, Vector3 axis) {
  return box.halfExtents.x * std::fabs(Vector3::Dot(box.axis[0], axis)) +
         box.halfExtents.y * std::fabs(Vector3::Dot(box.axis[1], axis)) +
         box.halfExtents.z * std::fabs(Vector3::Dot(box.axis[2], axis));
}

// Farthest point of the box in a direction. Axes nearly perpendicular to it add nothing, so a face
// met squarely yields its centre and not a corner chosen by rounding noise.
Vector3 Support(const WorldShape& box, Vector3 direction) {
  Vector3 p = box.center;
  for (int i = 0; i < 3; ++i) {
    const float along = Vector3::Dot(box.axis[i], direction);
    if (std::fabs(along) > kSupportFlatness) p += box.axis[i] * (along > 0 ? box.halfExtents[i] : -box.halfExtents[i]);
  }
  return p;
}

// Separating axis test: boxes are apart by at least the largest separation found on the three face
// axes of each and the nine cross products of their edges. One axis beyond maxSeparation settles
// it, so the search stops there.
std::optional<ShapeContact> BoxAgainstBox(const WorldShape& a, const WorldShape& b, float maxSeparation) {
  const Vector3 between = b.center - a.center;
  float best = -Mathf::kInfinity;
  Vector3 bestAxis = Vector3::up();
  auto consider = [&](Vector3 axis, bool isFace) {
    const float length = axis.magnitude();
    // Parallel edges have no cross product; the axis is skipped, not counted as a separation.
    if (length < kDegenerateLength) return true;
    axis = axis / length;
    const float separation = std::fabs(Vector3::Dot(between, axis)) - ProjectedRadius(a, axis) - ProjectedRadius(b, axis);
    if (separation > maxSeparation) return false;
    // The largest separation is the shallowest overlap. If the best face gives -0.2, an edge axis
    // at -0.1995 is passed over, and one at -0.19 wins.
    if (separation > best + (isFace ? 0.0f : kFaceAxisPreference)) {
      best = separation;
      bestAxis = Vector3::Dot(between, axis) < 0 ? -axis : axis;
    }
    return true;
  };
  // Faces go first so that the edge axes have a face result to beat.
  for (int i = 0; i < 3; ++i)
    if (!consider(a.axis[i], true) || !consider(b.axis[i], true)) return std::nullopt;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (!consider(Vector3::Cross(a.axis[i], b.axis[j]), false)) return std::nullopt;
  const Vector3 deepestA = Support(a, bestAxis);
  const Vector3 deepestB = Support(b, -bestAxis);
  return ShapeContact{bestAxis, best, (deepestA + deepestB) * 0.5f};
}

ShapeContact Flipped(ShapeContact c) {
  c.normal = -c.normal;
  return c;
}

// Needs a unit direction, which lets the quadratic drop its leading factor. From 5 units before
// the centre of a sphere of radius 1, b = -5 and c = 24, the discriminant is 1 and the hit is at
// 4. A start inside gives 0, and one outside heading away misses.
std::optional<float> RaySphere(Vector3 origin, Vector3 direction, Vector3 center, float radius) {
  const Vector3 m = origin - center;
  const float b = Vector3::Dot(m, direction);
  const float c = Vector3::Dot(m, m) - radius * radius;
  if (c <= 0) return 0.0f;
  if (b > 0) return std::nullopt;
  const float discriminant = b * b - c;
  if (discriminant < 0) return std::nullopt;
  return -b - std::sqrt(discriminant);
}

}  // namespace

Aabb WorldShape::Bounds() const {
  if (kind == ShapeKind::Box) {
    const Vector3 reach{ProjectedRadius(*this, Vector3::right()), ProjectedRadius(*this, Vector3::up()),
                        ProjectedRadius(*this, Vector3::forward())};
    return {center - reach, center + reach};
  }
  const Vector3 r{radius, radius, radius};
  return {Vector3::Min(segmentA, segmentB) - r, Vector3::Max(segmentA, segmentB) + r};
}

// Moves the centre and both segment ends together: box tests read the centre, rounded tests read
// the ends.
void WorldShape::Translate(Vector3 offset) {
  center += offset;
  segmentA += offset;
  segmentB += offset;
}

// BoxAgainstRounded takes the box first, so its normal is flipped when the rounded shape is a. A
// separation equal to maxSeparation still counts as a contact.
std::optional<ShapeContact> ContactBetween(const WorldShape& a, const WorldShape& b, float maxSeparation) {
  std::optional<ShapeContact> contact;
  if (IsRounded(a) && IsRounded(b)) contact = RoundedAgainstRounded(a, b);
  else if (IsRounded(a)) contact = Flipped(BoxAgainstRounded(b, a));
  else if (IsRounded(b)) contact = BoxAgainstRounded(a, b);
  else return BoxAgainstBox(a, b, maxSeparation);
  if (contact->separation > maxSeparation) return std::nullopt;
  return contact;
}

std::optional<RayHitOnShape> RaycastShape(const WorldShape& shape, Vector3 origin, Vector3 direction,
                                          float maxDistance) {
  std::optional<RayHitOnShape> hit;
  auto offer = [&](float distance, Vector3 normal) {
    if (distance <= maxDistance && (!hit || distance < hit->distance)) hit = RayHitOnShape{distance, normal};
  };
  if (shape.kind == ShapeKind::Box) {
    const Vector3 o = ToBoxSpace(shape, origin);
    const Vector3 d{Vector3::Dot(direction, shape.axis[0]), Vector3::Dot(direction, shape.axis[1]),
                    Vector3::Dot(direction, shape.axis[2])};
    // Intersects the ray's spans between the three pairs of faces. Starting enter at 0 drops what
    // lies behind the origin, and starting leave at maxDistance drops what lies beyond reach. With
    // half extent 1, o = -3 and d = 1, one span runs from 2 to 4.
    float enter = 0, leave = maxDistance;
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
      const float e = shape.halfExtents[i];
      if (std::fabs(d[i]) < kDegenerateLength) {
        if (o[i] < -e || o[i] > e) return std::nullopt;
        continue;
      }
      float t1 = (-e - o[i]) / d[i], t2 = (e - o[i]) / d[i];
      if (t1 > t2) std::swap(t1, t2);
      if (t1 > enter) {
        enter = t1;
        enterAxis = i;
      }
      leave = std::min(leave, t2);
      if (enter > leave) return std::nullopt;
    }
    // No entry axis means the ray did not cross a face from outside, so the normal faces back
    // along the ray.
    Vector3 normal = -direction;
    if (enterAxis >= 0) normal = shape.axis[enterAxis] * (d[enterAxis] > 0 ? -1.0f : 1.0f);
    offer(enter, normal);
    return hit;
  }
  const Vector3 a = shape.segmentA, b = shape.segmentB;
  for (Vector3 end : {a, b})
    if (auto t = RaySphere(origin, direction, end, shape.radius)) {
      const Vector3 outward = (origin + direction * *t - end).normalized();
      offer(*t, *t > 0 ? outward : -direction);
    }
  const Vector3 along = b - a;
  const float length = along.magnitude();
  if (length > kDegenerateLength) {
    const Vector3 u = along / length;
    const Vector3 m = origin - a;
    // Removing the parts along the core reduces the capsule's side to a circle in the plane across
    // it. A ray parallel to the core leaves qa near zero and can meet only the end spheres.
    const Vector3 dp = direction - u * Vector3::Dot(direction, u);
    const Vector3 mp = m - u * Vector3::Dot(m, u);
    const float qa = Vector3::Dot(dp, dp), qb = Vector3::Dot(mp, dp);
    const float qc = Vector3::Dot(mp, mp) - shape.radius * shape.radius;
    const float discriminant = qb * qb - qa * qc;
    if (qa > kDegenerateLength && discriminant >= 0) {
      const float t = std::max(0.0f, (-qb - std::sqrt(discriminant)) / qa);
      const float h = Vector3::Dot(m + direction * t, u);
      // The side exists just between the two ends; beyond them the end spheres decide.
      if (h >= 0 && h <= length) {
        const Vector3 outward = (origin + direction * t - (a + u * h)).normalized();
        offer(t, t > 0 ? outward : -direction);
      }
    }
  }
  return hit;
}

}  // namespace engine::physics_detail
