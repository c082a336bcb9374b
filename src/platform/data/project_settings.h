#pragma once
// Project-wide settings from assets/settings/project.json: layer names, tags, the fixed
// step, the scene list, which layer pairs never collide and the most drawable pixels per
// CSS pixel a browser page draws (higher device pixel ratios are drawn at this one).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ProjectSettings {
 public:
  static constexpr int kLayerCount = 32;

  // Replaces the current settings; on error keeps them and returns the message.
  static std::optional<std::string> Load(const std::string& path);
  static const ProjectSettings& Get();

  int NameToLayer(std::string_view name) const;  // -1 if unknown
  const std::string& LayerToName(int layer) const;  // empty if unnamed or out of range
  bool IsTag(std::string_view tag) const;
  bool LayersCollide(int a, int b) const;
  const std::vector<std::string>& scenes() const { return scenes_; }
  const std::vector<std::string>& tags() const { return tags_; }
  float fixedTimestep() const { return fixedTimestep_; }
  float maxPixelRatio() const { return maxPixelRatio_; }
  // Differs between any two loads (and resets), so a reader can keep what it looked up
  // from one until the settings are replaced.
  uint32_t revision() const { return revision_; }

  // Unity-like defaults: layer 0 "Default", 5 "UI", tag "Untagged", 0.02 s step, all
  // collide; a pixel ratio of at most 2.
  ProjectSettings();

 private:
  std::array<std::string, kLayerCount> layers_;
  std::vector<std::string> tags_;
  std::vector<std::string> scenes_;
  float fixedTimestep_ = 0.02f;
  float maxPixelRatio_ = 2.0f;
  uint32_t revision_;
  std::array<uint32_t, kLayerCount> collides_;  // bit b of row a: layers a and b collide
};

}  // namespace engine
