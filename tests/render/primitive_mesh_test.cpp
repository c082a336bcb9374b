/*
 * Checks the built-in shapes and the reading of meshes from JSON. Each named shape goes through
 * the same tests of bounds, normals, winding and, if closed, holes, so a new shape needs only a
 * line in the list of cases. The remaining tests cover sized shapes, an unknown name, files that
 * must be refused with an error naming the place, and normals worked out when a file has none.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include "platform/base/json/json.h"
#include <string>
#include <tuple>

#include "platform/render/mesh.h"

using namespace engine;

namespace {

// One shape with the corners of its expected bounds. A shape that is not closed skips the test for
// holes and the check that normals point away from the centre.
struct PrimitiveCase {
  const char* name;
  Vector3 low;
  Vector3 high;
  bool closed;
};

class Primitive : public ::testing::TestWithParam<PrimitiveCase> {
 protected:
  // Stores the mesh in the fixture so that the returned reference stays valid for the rest of the
  // test.
  const Mesh& mesh() {
    mesh_ = Mesh::Primitive(GetParam().name);
    EXPECT_NE(mesh_, nullptr);
    return *mesh_;
  }
  std::shared_ptr<const Mesh> mesh_;
};

Vector3 Centre(const Mesh& mesh) { return (mesh.boundsMin() + mesh.boundsMax()) * 0.5f; }

TEST_P(Primitive, FillsItsUnitBounds) {
  const Mesh& m = mesh();
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(m.boundsMin()[axis], GetParam().low[axis], 1e-4f) << "axis " << axis;
    EXPECT_NEAR(m.boundsMax()[axis], GetParam().high[axis], 1e-4f) << "axis " << axis;
  }
}

TEST_P(Primitive, NormalsAreUnitAndPointOut) {
  const Mesh& m = mesh();
  const Vector3 centre = Centre(m);
  for (size_t i = 0; i < m.vertices.size(); ++i) {
    const MeshVertex& v = m.vertices[i];
    EXPECT_NEAR(v.normal.magnitude(), 1, 1e-4f) << "vertex " << i;
    if (GetParam().closed) {
      // A normal must not point back towards the centre. This holds because the closed shapes
      // listed are convex: a box corner at (0.5, 0.5, 0.5) with normal (1, 0, 0) gives 0.5.
      EXPECT_GE(Vector3::Dot(v.normal, v.position - centre), -1e-4f) << "vertex " << i;
    }
  }
}

// The winding must agree with the normals, or back-face culling eats the shape.
TEST_P(Primitive, TrianglesWindClockwiseSeenFromTheirNormalsSide) {
  const Mesh& m = mesh();
  ASSERT_EQ(m.indices.size() % 3, 0u);
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const MeshVertex& a = m.vertices[m.indices[t]];
    const MeshVertex& b = m.vertices[m.indices[t + 1]];
    const MeshVertex& c = m.vertices[m.indices[t + 2]];
    // Its direction depends on the order of the corners; swapping two of them flips it and makes
    // the dot product below negative.
    Vector3 face = Vector3::Cross(b.position - a.position, c.position - a.position);
    // A triangle without area has no direction to compare.
    if (face.magnitude() < 1e-7f) continue;  // a pole's collapsed sliver
    EXPECT_GT(Vector3::Dot(face, a.normal + b.normal + c.normal), 0) << "triangle " << t / 3;
  }
}

// Closed: every edge, matched by position, is used once in each direction.
TEST_P(Primitive, ClosedShapesHaveNoHoles) {
  if (!GetParam().closed) GTEST_SKIP() << "an open sheet";
  const Mesh& m = mesh();
  // Vertices at one place may be stored several times with different normals, so edges are matched
  // by position rounded to 1/10000, not by index: 0.5 becomes 5000.
  auto key = [&](uint32_t index) {
    const Vector3 p = m.vertices[index].position;
    auto q = [](float f) { return static_cast<long>(std::lround(f * 1e4f)); };
    return std::make_tuple(q(p.x), q(p.y), q(p.z));
  };
  using Point = decltype(key(0));
  std::map<std::pair<Point, Point>, int> edges;
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    for (int e = 0; e < 3; ++e) {
      // The remainder closes the loop: corners 0 to 1, 1 to 2, then 2 back to 0.
      Point from = key(m.indices[t + e]), to = key(m.indices[t + (e + 1) % 3]);
      // Both ends round to the same point, so this is not a real edge and has no neighbour to
      // match.
      if (from == to) continue;
      ++edges[{from, to}];
    }
  }
  int open = 0;
  for (const auto& [edge, count] : edges) {
    auto reverse = edges.find({edge.second, edge.first});
    // Neighbours wound the same way run along their shared edge in opposite directions, so the
    // counts must agree. One missing triangle would leave three edges without a partner.
    if (reverse == edges.end() || reverse->second != count) ++open;
  }
  EXPECT_EQ(open, 0);
}

// Capsule and cylinder are two units tall, and the ramp stands on y = 0 instead of being centred.
// The function at the end uses the shape's name as the test's name.
INSTANTIATE_TEST_SUITE_P(
    Mesh, Primitive,
    ::testing::Values(PrimitiveCase{"box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                      PrimitiveCase{"roundedBox", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                      PrimitiveCase{"sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                      PrimitiveCase{"capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
                      PrimitiveCase{"cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
                      PrimitiveCase{"ramp", {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}, true},
                      PrimitiveCase{"plane", {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, false},
                      PrimitiveCase{"quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Mesh, PlaneFacesUpAndQuadFacesTheCamera) {
  for (const auto& v : Mesh::Primitive("plane")->vertices) EXPECT_NEAR(v.normal.y, 1, 1e-5f);
  for (const auto& v : Mesh::Primitive("quad")->vertices) EXPECT_NEAR(v.normal.z, -1, 1e-5f);
}

TEST(Mesh, UnknownPrimitiveIsNull) { EXPECT_EQ(Mesh::Primitive("teapot"), nullptr); }

TEST(Mesh, SizedShapesScaleTheirBounds) {
  // Box takes full sizes, so a height of 4 reaches up to 2. The capsule's height of 3 includes its
  // round ends, so it reaches 1.5, and its radius gives 0.25 in x.
  auto box = Mesh::Box({2, 4, 6});
  EXPECT_NEAR(box->boundsMax().y, 2, 1e-5f);
  auto capsule = Mesh::Capsule(0.25f, 3);
  EXPECT_NEAR(capsule->boundsMax().y, 1.5f, 1e-4f);
  EXPECT_NEAR(capsule->boundsMax().x, 0.25f, 1e-4f);
}

// The field where is text that must appear in the error, next to the file name.
struct BadMeshCase {
  const char* name;
  const char* json;
  const char* where;
};

class BadMesh : public ::testing::TestWithParam<BadMeshCase> {};

TEST_P(BadMesh, IsRefusedWithThePlace) {
  std::string error;
  EXPECT_EQ(Mesh::FromJson(engine::Json::parse(GetParam().json), "models/x.json", error), nullptr);
  EXPECT_NE(error.find("models/x.json"), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().where), std::string::npos) << error;
}

// Three vertices allow indices 0 to 2, so the 3 is reported at its own place, indices[2]. Two
// indices make no whole triangle, so there the list itself is named.
INSTANTIATE_TEST_SUITE_P(
    Mesh, BadMesh,
    ::testing::Values(BadMeshCase{"NoVertices", R"({"indices": []})", "vertices"},
                      BadMeshCase{"NameNotAString", R"({"name": 5, "vertices": [], "indices": []})", "name"},
                      BadMeshCase{"IndexPastTheVertices", R"({"vertices": [[0,0,0],[1,0,0],[0,1,0]], "indices": [0,1,3]})",
                                  "indices[2]"},
                      BadMeshCase{"NotTriangles", R"({"vertices": [[0,0,0],[1,0,0],[0,1,0]], "indices": [0,1]})",
                                  "indices"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Mesh, FileWithoutNormalsGetsFaceNormals) {
  std::string error;
  auto mesh = Mesh::FromJson(engine::Json::parse(R"({"vertices": [[0,0,0],[0,0,1],[1,0,0]], "indices": [0,1,2]})"),
                             "tri", error);
  ASSERT_TRUE(mesh) << error;
  // The edges from the first corner are (0, 0, 1) and (1, 0, 0); their cross product is (0, 1, 0),
  // so each vertex gets a normal pointing up.
  for (const auto& v : mesh->vertices) EXPECT_NEAR(v.normal.y, 1, 1e-5f);
}

}  // namespace
