/*
 * Keeps one GPU copy per mesh or picture, keyed by its CPU address. A lookup stamps the entry with
 * the current frame_, uploads if the entry is new or its version or fingerprint differs, and hands
 * back the GL names. EndFrame deletes entries whose stamp is too old and then advances frame_, so
 * it must run once per frame for the ages to mean frames. All of it needs the GL context to be
 * current.
 */
#include "platform/gl/gpu_resource_cache.h"

#include <cstddef>

#include "platform/gl/resource_fingerprint.h"
#include "platform/gl/shader_library.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace engine::gl {

namespace {

// Frames a copy may go unused before it is let go.
constexpr uint64_t kUnusedFramesBeforeRelease = 300;

}  // namespace

// The returned reference points into meshes_. An unordered_map keeps it valid while other meshes
// are added, but not once EndFrame erases the entry.
const GpuMesh& GpuResourceCache::MeshFor(const Mesh& mesh, GLuint instanceBuffer, RenderStats& stats) {
  MeshEntry& entry = meshes_[&mesh];
  entry.lastUsed = frame_;
  // The version is compared first, so the contents are sampled only when it still matches.
  if (entry.gpu.vertexArray == 0 || entry.version != mesh.version || Fingerprint(mesh) != entry.fingerprint) {
    Upload(mesh, entry, instanceBuffer);
    ++stats.meshUploads;
  }
  return entry.gpu;
}

void GpuResourceCache::Upload(const Mesh& mesh, MeshEntry& entry, GLuint instanceBuffer) {
  GpuMesh& gpu = entry.gpu;
  // GL names are made once; a later upload refills the same buffers, so the names held by the
  // entry stay the same.
  if (gpu.vertexArray == 0) {
    glGenVertexArrays(1, &gpu.vertexArray);
    glGenBuffers(1, &gpu.vertexBuffer);
    glGenBuffers(1, &gpu.indexBuffer);
  }
  glBindVertexArray(gpu.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
               mesh.vertices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  glEnableVertexAttribArray(Attribute::kPosition);
  // The pointer call records whichever buffer is bound to GL_ARRAY_BUFFER at that moment, so the
  // vertex buffer must stay bound until the last of the three.
  glVertexAttribPointer(Attribute::kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(Attribute::kNormal);
  glVertexAttribPointer(Attribute::kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(Attribute::kUv);
  glVertexAttribPointer(Attribute::kUv, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  for (int a = Attribute::kModel; a < Attribute::kCount; ++a) {
    glEnableVertexAttribArray(static_cast<GLuint>(a));
    // A divisor of 1 advances these inputs once per instance instead of once per vertex. The
    // vertex array remembers it; the pointers are not set here.
    glVertexAttribDivisor(static_cast<GLuint>(a), 1);
  }
  // The index buffer binding is part of the vertex array's state, so it has to be made while that
  // array is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  // Unbound so that a later index buffer binding elsewhere cannot change this mesh's vertex array.
  glBindVertexArray(0);
  gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
  entry.version = mesh.version;
  entry.fingerprint = Fingerprint(mesh);
}

GLuint GpuResourceCache::TextureFor(const Texture* texture, RenderStats& stats) {
  const bool drawable = texture && texture->width > 0 && texture->height > 0 &&
                        (texture->HasPixels() || texture->refill);
  // Returns before the map is touched, so a null or empty picture never gets an entry.
  if (!drawable) return White();
  TextureEntry& entry = textures_[texture];
  entry.lastUsed = frame_;
  if (entry.id == 0 || entry.version != texture->version || entry.fingerprint != Fingerprint(*texture)) {
    // The cache holds no copy of its own, only the upload: a picture its owner can draw
    // again is handed back without its pixels, so the CPU keeps no second copy.
    auto& owned = const_cast<Texture&>(*texture);
    if (!owned.HasPixels()) owned.refill(owned);
    // The entry's version and fingerprint are still the old ones here, so the next lookup tries
    // the refill again.
    if (!owned.HasPixels()) return White();
    Upload(owned, entry);
    ++stats.textureUploads;
    if (owned.refill) {
      owned.pixels.clear();
      // clear() alone keeps the capacity; this asks for the memory back. The fingerprint stays the
      // same, since it skips the pixels of a picture with a refill.
      owned.pixels.shrink_to_fit();
    }
  }
  return entry.id;
}

GLuint GpuResourceCache::White() {
  if (white_ == 0) {
    Texture white;
    white.width = white.height = 1;
    white.pixels.assign(4, 0xff);
    // A throwaway entry outside textures_, so EndFrame never ages out the shared white texture.
    TextureEntry entry;
    Upload(white, entry);
    white_ = entry.id;
  }
  return white_;
}

void GpuResourceCache::Upload(const Texture& texture, TextureEntry& entry) {
  if (entry.id == 0) glGenTextures(1, &entry.id);
  glBindTexture(GL_TEXTURE_2D, entry.id);
  // Rows are packed without padding. At GL's default alignment of 4, a Coverage row 3 pixels wide
  // would be read as 4 bytes and the picture would slant.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (texture.format == Texture::Format::Coverage) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, texture.width, texture.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 texture.pixels.data());
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture.width, texture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.pixels.data());
  }
  const GLint filter = texture.smooth ? GL_LINEAR : GL_NEAREST;
  const GLint wrap = texture.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps; without this the
  // texture would count as incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  entry.version = texture.version;
  entry.fingerprint = Fingerprint(texture);
}

void GpuResourceCache::EndFrame() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    // A copy last used in frame 1 survives frame 301 (300 is not more than 300) and goes at the
    // end of frame 302.
    if (frame_ - it->second.lastUsed > kUnusedFramesBeforeRelease) {
      glDeleteVertexArrays(1, &it->second.gpu.vertexArray);
      glDeleteBuffers(1, &it->second.gpu.vertexBuffer);
      glDeleteBuffers(1, &it->second.gpu.indexBuffer);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frame_ - it->second.lastUsed > kUnusedFramesBeforeRelease) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  ++frame_;
}

}  // namespace engine::gl
