/*
 * Builds triangle meshes, either from shape parameters or from JSON. The flat-sided shapes go
 * through AddFace and AddFlatTriangle, which give each face its own vertices so its edges stay
 * hard; sphere, capsule and cylinder sides go through AddLathe, which shares vertices between
 * quads so they shade round. RoundedBox lays out its own grid and closes it with two flat faces.
 * All of them list corners clockwise as seen from outside, and the flat normals depend on that
 * order.
 */
#include "platform/render/mesh.h"

#include <cmath>
#include <map>
#include "platform/base/json/json.h"

#include "platform/base/math/mathf.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Front faces wind clockwise when seen from outside (the left-handed convention).
void AddTriangle(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c) {
  mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// A flat quad with its own four vertices: corners in order around the face, seen from
// outside going clockwise.
void AddFace(Mesh& mesh, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
  // The clockwise order makes this point outwards: for a face looking up, b - a = (0, 0, 1) and c
  // - a = (1, 0, 1) give (0, 1, 0). Only three corners count, so d must lie in their plane.
  Vector3 normal = Vector3::Cross(b - a, c - a).normalized();
  auto base = static_cast<uint32_t>(mesh.vertices.size());
  mesh.vertices.push_back({a, normal, {0, 0}});
  mesh.vertices.push_back({b, normal, {0, 1}});
  mesh.vertices.push_back({c, normal, {1, 1}});
  mesh.vertices.push_back({d, normal, {1, 0}});
  AddTriangle(mesh, base, base + 1, base + 2);
  AddTriangle(mesh, base, base + 2, base + 3);
}

// As AddFace, for three corners: the normal follows from their order, so swapping two turns the
// triangle over.
void AddFlatTriangle(Mesh& mesh, Vector3 a, Vector3 b, Vector3 c) {
  Vector3 normal = Vector3::Cross(b - a, c - a).normalized();
  auto base = static_cast<uint32_t>(mesh.vertices.size());
  mesh.vertices.push_back({a, normal, {0, 0}});
  mesh.vertices.push_back({b, normal, {0, 1}});
  mesh.vertices.push_back({c, normal, {1, 1}});
  AddTriangle(mesh, base, base + 1, base + 2);
}

// Any closed shape given as a radius profile around y: rings from bottom to top.
struct Ring {
  // normalY is the vertical part of the unit normal; AddLathe works out the horizontal part from
  // it.
  float y, radius, normalY;
};

// Needs at least two rings and one slice, as both counts end up in divisors. Where a ring's radius
// is about 0, as at a sphere's poles, one triangle of each quad there shrinks to nothing.
void AddLathe(Mesh& mesh, const std::vector<Ring>& rings, int slices) {
  auto base = static_cast<uint32_t>(mesh.vertices.size());
  for (size_t r = 0; r < rings.size(); ++r) {
    // The rest of a unit normal: normalY 0.6 leaves 0.8. The max keeps rounding from putting a
    // negative number under the root.
    float horizontal = std::sqrt(std::max(0.0f, 1 - rings[r].normalY * rings[r].normalY));
    // Runs to slices inclusive: the last vertex repeats the first one's place with u = 1 instead
    // of 0, so a texture does not run backwards across the seam.
    for (int s = 0; s <= slices; ++s) {
      float angle = 2 * kPi * static_cast<float>(s) / static_cast<float>(slices);
      float cx = std::cos(angle), cz = std::sin(angle);
      mesh.vertices.push_back({{cx * rings[r].radius, rings[r].y, cz * rings[r].radius},
                               Vector3{cx * horizontal, rings[r].normalY, cz * horizontal}.normalized(),
                               {static_cast<float>(s) / static_cast<float>(slices),
                                static_cast<float>(r) / static_cast<float>(rings.size() - 1)}});
    }
  }
  auto row = static_cast<uint32_t>(slices + 1);
  // Written as r + 1 < size because size - 1 would wrap around for an empty list.
  for (uint32_t r = 0; r + 1 < rings.size(); ++r) {
    for (uint32_t s = 0; s < static_cast<uint32_t>(slices); ++s) {
      // a and b are neighbours on one ring, c and d the pair above them. With base 0 and 16 slices
      // a row is 17 long, so r = 1, s = 0 gives 17, 18, 34 and 35.
      uint32_t a = base + r * row + s, b = a + 1, c = a + row, d = c + 1;
      AddTriangle(mesh, a, c, d);
      AddTriangle(mesh, a, d, b);
    }
  }
}

std::shared_ptr<Mesh> Named(std::string name) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = std::move(name);
  return mesh;
}

}  // namespace

Vector3 Mesh::boundsMin() const {
  if (vertices.empty()) return {};
  // Starts from a real vertex, not from zero, which would pull the origin into the bounds of a
  // mesh lying away from it. Each call walks all the vertices.
  Vector3 low = vertices.front().position;
  for (const auto& v : vertices) low = Vector3::Min(low, v.position);
  return low;
}

Vector3 Mesh::boundsMax() const {
  if (vertices.empty()) return {};
  Vector3 high = vertices.front().position;
  for (const auto& v : vertices) high = Vector3::Max(high, v.position);
  return high;
}

std::shared_ptr<Mesh> Mesh::Box(Vector3 size) {
  auto mesh = Named("box");
  Vector3 h = size * 0.5f;
  // Each face listed clockwise as seen from outside.
  AddFace(*mesh, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z});  // -z
  AddFace(*mesh, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z});      // +z
  AddFace(*mesh, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-h.x, -h.y, -h.z});  // -x
  AddFace(*mesh, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z});      // +x
  AddFace(*mesh, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z});      // +y
  AddFace(*mesh, {-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z});  // -y
  return mesh;
}

std::shared_ptr<Mesh> Mesh::RoundedBox(Vector3 size, float radius, int segments) {
  // A sphere of the corner radius cut into octants pushed out to the box corners: the
  // grid repeats each octant boundary so the quads between them are the flat sides, and
  // the normals stay the sphere's so the edges shade round.
  auto mesh = Named("roundedBox");
  Vector3 h = size * 0.5f;
  // Larger than the smallest half side, the radius would make inner negative. A 1 x 0.2 x 1 box
  // asked for 0.2 gets 0.1, and inner becomes (0.4, 0, 0.4).
  radius = std::min({radius, h.x, h.y, h.z});
  Vector3 inner = h - Vector3{radius, radius, radius};
  segments = std::max(1, segments);
  struct Column {
    float theta, sx, sz;
  };
  std::vector<Column> columns;
  // Each quarter keeps both its end angles, so a quarter turn appears twice: once with sx = 1 and
  // once with sx = -1. The quads between those two columns are the flat +z side.
  for (int q = 0; q < 4; ++q) {
    for (int i = 0; i <= segments; ++i) {
      float theta = (static_cast<float>(q) + static_cast<float>(i) / static_cast<float>(segments)) * kPi / 2;
      columns.push_back({theta, (q == 0 || q == 3) ? 1.0f : -1.0f, q < 2 ? 1.0f : -1.0f});
    }
  }
  // Closes the loop: the quads from the last column, at a full turn with sz = -1, to this one are
  // the flat +x side.
  columns.push_back(columns.front());
  struct Row {
    float phi, sy;
  };
  std::vector<Row> rows;
  // The same trick upwards: phi = 0 ends the lower half and starts the upper one, and the band
  // between the two rows is the straight part of the sides.
  for (int half = 0; half < 2; ++half)
    for (int i = 0; i <= segments; ++i)
      rows.push_back({(static_cast<float>(half) + static_cast<float>(i) / static_cast<float>(segments)) * kPi / 2 - kPi / 2,
                      half == 0 ? -1.0f : 1.0f});
  auto base = static_cast<uint32_t>(mesh->vertices.size());
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t c = 0; c < columns.size(); ++c) {
      const auto& row = rows[r];
      const auto& col = columns[c];
      Vector3 n{std::cos(row.phi) * std::cos(col.theta), std::sin(row.phi), std::cos(row.phi) * std::sin(col.theta)};
      // The corner sphere's centre plus the radius along the normal. In a unit box with radius
      // 0.2, inner.x is 0.3, so the +x side lies at 0.3 + 0.2 = 0.5.
      Vector3 p = Vector3{inner.x * col.sx, inner.y * row.sy, inner.z * col.sz} + n * radius;
      mesh->vertices.push_back({p, n, {static_cast<float>(c) / static_cast<float>(columns.size() - 1),
                                       static_cast<float>(r) / static_cast<float>(rows.size() - 1)}});
    }
  }
  auto stride = static_cast<uint32_t>(columns.size());
  for (uint32_t r = 0; r + 1 < rows.size(); ++r) {
    for (uint32_t c = 0; c + 1 < stride; ++c) {
      uint32_t a = base + r * stride + c, b = a + 1, d = a + stride, e = d + 1;
      AddTriangle(*mesh, a, d, e);
      AddTriangle(*mesh, a, e, b);
    }
  }
  // In the first and last rows each corner's points meet at one spot above or below its sphere
  // centre, which leaves a rectangle open at the top and the bottom. These two faces fill it.
  AddFace(*mesh, {-inner.x, h.y, -inner.z}, {-inner.x, h.y, inner.z}, {inner.x, h.y, inner.z}, {inner.x, h.y, -inner.z});
  AddFace(*mesh, {-inner.x, -h.y, inner.z}, {-inner.x, -h.y, -inner.z}, {inner.x, -h.y, -inner.z}, {inner.x, -h.y, inner.z});
  return mesh;
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int slices, int stacks) {
  auto mesh = Named("sphere");
  std::vector<Ring> rings;
  for (int i = 0; i <= stacks; ++i) {
    // From pole to pole: four stacks give -90, -45, 0, 45 and 90 degrees.
    float phi = kPi * static_cast<float>(i) / static_cast<float>(stacks) - kPi / 2;
    rings.push_back({std::sin(phi) * radius, std::cos(phi) * radius, std::sin(phi)});
  }
  AddLathe(*mesh, rings, slices);
  return mesh;
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int slices, int capStacks) {
  auto mesh = Named("capsule");
  // The height includes both caps: height 2 with radius 0.5 gives half = 0.5, and the ends lie at
  // 0.5 + 0.5 = 1 from the middle. A height below twice the radius gives a plain sphere of that
  // radius.
  float half = std::max(0.0f, height * 0.5f - radius);
  std::vector<Ring> rings;
  for (int i = 0; i <= capStacks; ++i) {
    float phi = (kPi / 2) * static_cast<float>(i) / static_cast<float>(capStacks) - kPi / 2;
    rings.push_back({-half + std::sin(phi) * radius, std::cos(phi) * radius, std::sin(phi)});
  }
  // Starts again at phi = 0, so the equator appears at -half and at +half, and the quads between
  // them form the straight side.
  for (int i = 0; i <= capStacks; ++i) {
    float phi = (kPi / 2) * static_cast<float>(i) / static_cast<float>(capStacks);
    rings.push_back({half + std::sin(phi) * radius, std::cos(phi) * radius, std::sin(phi)});
  }
  AddLathe(*mesh, rings, slices);
  return mesh;
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int slices) {
  auto mesh = Named("cylinder");
  float h = height * 0.5f;
  // A normalY of 0 makes the side's normals level. The caps below bring their own vertices with
  // upright normals, which keeps the rim sharp.
  AddLathe(*mesh, {{-h, radius, 0}, {h, radius, 0}}, slices);
  for (int s = 0; s < slices; ++s) {
    float a0 = 2 * kPi * static_cast<float>(s) / static_cast<float>(slices);
    float a1 = 2 * kPi * static_cast<float>(s + 1) / static_cast<float>(slices);
    Vector3 p0{std::cos(a0) * radius, 0, std::sin(a0) * radius};
    Vector3 p1{std::cos(a1) * radius, 0, std::sin(a1) * radius};
    // p1 comes before p0 to face up; the bottom cap takes them the other way round to face down.
    AddFlatTriangle(*mesh, Vector3{0, h, 0}, p1 + Vector3{0, h, 0}, p0 + Vector3{0, h, 0});
    AddFlatTriangle(*mesh, Vector3{0, -h, 0}, p0 - Vector3{0, h, 0}, p1 - Vector3{0, h, 0});
  }
  return mesh;
}

// A single face looking up (+y), with no underside.
std::shared_ptr<Mesh> Mesh::Plane(float width, float depth) {
  auto mesh = Named("plane");
  float x = width * 0.5f, z = depth * 0.5f;
  AddFace(*mesh, {-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z});
  return mesh;
}

// A single face looking towards -z.
std::shared_ptr<Mesh> Mesh::Quad(float width, float height) {
  auto mesh = Named("quad");
  float x = width * 0.5f, y = height * 0.5f;
  AddFace(*mesh, {-x, -y, 0}, {-x, y, 0}, {x, y, 0}, {x, -y, 0});
  // Picture rows run top to bottom: v = 0 at the top edge.
  mesh->vertices[0].uv = {0, 1};
  mesh->vertices[1].uv = {0, 0};
  mesh->vertices[2].uv = {1, 0};
  mesh->vertices[3].uv = {1, 1};
  return mesh;
}

std::shared_ptr<Mesh> Mesh::Ramp(float width, float height, float depth) {
  auto mesh = Named("ramp");
  float x = width * 0.5f, z = depth * 0.5f;
  // The ramp stands on y = 0, where Box is centred on the origin, and rises from nothing at -z to
  // its full height at +z.
  Vector3 bl{-x, 0, -z}, br{x, 0, -z}, fl{-x, 0, z}, fr{x, 0, z}, tl{-x, height, z}, tr{x, height, z};
  AddFace(*mesh, bl, tl, tr, br);  // the slope
  AddFace(*mesh, fr, tr, tl, fl);  // the tall back at +z
  AddFace(*mesh, fl, bl, br, fr);  // the bottom
  // The two upright sides, at -x and then at +x; their corner orders mirror each other so that
  // both face outwards.
  AddFlatTriangle(*mesh, fl, tl, bl);
  AddFlatTriangle(*mesh, br, tr, fr);
  return mesh;
}

std::shared_ptr<const Mesh> Mesh::Primitive(std::string_view name) {
  // Immutable unit shapes made once: every renderer naming one shares the same upload.
  static const std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> primitives = {
      {"box", Box()},
      {"roundedBox", RoundedBox(Vector3::one(), 0.2f)},
      {"sphere", Sphere()},
      {"capsule", Capsule()},
      {"cylinder", Cylinder()},
      {"plane", Plane()},
      {"quad", Quad()},
      {"ramp", Ramp()},
  };
  // The map's std::less<> lets find take the string_view without building a string. An unknown
  // name gives null.
  auto found = primitives.find(name);
  return found == primitives.end() ? nullptr : found->second;
}

// Vertices are read before indices, because each index is checked against their number. Two empty
// lists are accepted and give an empty mesh.
std::shared_ptr<Mesh> Mesh::FromJson(const engine::Json& data, const std::string& source,
                                     std::string& error) {
  auto fail = [&](const std::string& where, const std::string& what) -> std::shared_ptr<Mesh> {
    error = source + ": " + where + ": " + what;
    return nullptr;
  };
  if (!data.is_object()) return fail("(top)", "a mesh is an object with vertices and indices");
  const auto vertices = data.find("vertices");
  const auto indices = data.find("indices");
  if (vertices == data.end() || !vertices->is_array()) return fail("vertices", "missing or not a list");
  if (indices == data.end() || !indices->is_array()) return fail("indices", "missing or not a list");
  if (data.contains("name") && !data["name"].is_string()) return fail("name", "expected a string");
  auto mesh = Named(data.value("name", source));
  for (size_t i = 0; i < vertices->size(); ++i) {
    const auto& v = (*vertices)[i];
    if (!v.is_array() || (v.size() != 3 && v.size() != 6 && v.size() != 8))
      return fail("vertices[" + std::to_string(i) + "]", "expected 3, 6 or 8 numbers");
    // Numbers not given stay 0: three set only the position, six add the normal, eight the texture
    // coordinates.
    float f[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    for (size_t k = 0; k < v.size(); ++k) {
      if (!v[k].is_number()) return fail("vertices[" + std::to_string(i) + "]", "not a number");
      f[k] = v[k].get<float>();
    }
    mesh->vertices.push_back({{f[0], f[1], f[2]}, {f[3], f[4], f[5]}, {f[6], f[7]}});
  }
  if (indices->size() % 3 != 0) return fail("indices", "count is not a multiple of 3");
  for (size_t i = 0; i < indices->size(); ++i) {
    const auto& index = (*indices)[i];
    // The type is tested first, so -1 or 1.5 is turned down before it is converted. With four
    // vertices, 3 is the highest index accepted.
    if (!index.is_number_unsigned() || index.get<size_t>() >= mesh->vertices.size())
      return fail("indices[" + std::to_string(i) + "]", "not a vertex number");
    mesh->indices.push_back(index.get<uint32_t>());
  }
  // The first vertex decides for the whole mesh.
  bool needNormals = !vertices->empty() && (*vertices)[0].size() == 3;
  if (needNormals) {
    for (size_t t = 0; t < mesh->indices.size(); t += 3) {
      auto& a = mesh->vertices[mesh->indices[t]];
      auto& b = mesh->vertices[mesh->indices[t + 1]];
      auto& c = mesh->vertices[mesh->indices[t + 2]];
      // Left unnormalized on purpose of weighting: its length is twice the triangle's area, so
      // large triangles count for more in a shared vertex's normal. Sides of 2 and 1 at a right
      // angle add a vector of length 2.
      Vector3 n = Vector3::Cross(b.position - a.position, c.position - a.position);
      a.normal += n;
      b.normal += n;
      c.normal += n;
    }
    // Only after every triangle has been added, since scaling earlier would lose the weights.
    for (auto& v : mesh->vertices) v.normal = v.normal.normalized();
  }
  return mesh;
}

}  // namespace engine
