#pragma once
// The GLES 3 / WebGL2 renderer: the 3D world of every camera, then the screen interface,
// into the current context's default framebuffer.
#include <memory>
#include <string>

#include "platform/gl/gl_api.h"
#include "platform/gl/render_stats.h"

namespace engine {
class World;
struct UiDrawList;
}  // namespace engine

namespace engine::gl {

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();

  // Needs a current context. loader finds entry points (null: the system's GLES library).
  // False when they cannot be found. The programs are built by the time the first frame
  // draws; one that does not build is logged as an error then, and nothing is drawn.
  bool Init(ProcLoader loader, std::string& error);
  // Draws the world's cameras into a width x height drawable.
  void DrawScene(int width, int height);
  void DrawUi(const UiDrawList& list, int width, int height);
  // Closes the frame: lets go of unused GPU copies and keeps the frame's numbers.
  void EndFrame();

  // The last finished frame.
  const RenderStats& stats() const { return last_; }

 private:
  struct Passes;
  void Break(const std::string& error);
  std::unique_ptr<Passes> passes_;
  bool broken_ = false;
  RenderStats frame_;
  RenderStats last_;
};

// Draws every frame of world into the front end's context: the scene in the Render phase,
// the screen interface at the end of the frame once its draw list is complete. Logs an
// error and draws nothing when the context cannot be used.
void InstallGlRenderer(World& world);

}  // namespace engine::gl
