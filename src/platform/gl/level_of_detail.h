#pragma once
// Coarser copies of the round unit primitives for parts that cover few pixels: a crowd
// of small figures costs far fewer triangles and looks the same at that size.
#include <string_view>

namespace engine {
struct Mesh;
}

namespace engine::gl {

enum class Detail { Full, Medium, Low };

// The detail a part needs when it spans this many pixels on screen.
Detail DetailForPixels(float pixels);

// The version of a shared unit primitive at that detail; the primitive itself for full
// detail, for shapes without a coarser version (boxes, quads) and for any other mesh.
const Mesh* AtDetail(const Mesh* mesh, Detail detail);

}  // namespace engine::gl
