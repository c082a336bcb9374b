#pragma once
// Project-wide settings from assets/settings/project.json: layer names, tags, the fixed
// step, the scene list and which layer pairs never collide.
#include <array>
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

  // Unity-like defaults: layer 0 "Default", 5 "UI", tag "Untagged", 0.02 s step, all collide.
  ProjectSettings();

 private:
  std::array<std::string, kLayerCount> layers_;
  std::vector<std::string> tags_;
  std::vector<std::string> scenes_;
  float fixedTimestep_ = 0.02f;
  std::array<uint32_t, kLayerCount> collides_;  // bit b of row a: layers a and b collide
};

}  // namespace engine
