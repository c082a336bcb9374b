/*
 * Keeps one current set of project settings and replaces it whole from a JSON file. Load fills a
 * separate object, going over the keys twice so that layer names are known before the collision
 * matrix uses them, and moves it into place once nothing has failed. A failure is thrown as a
 * LoadFailure and comes back as text. The lookups at the end answer unknown or out-of-range input
 * with -1, an empty name or false.
 */
#include "platform/data/project_settings.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/base/time.h"
#include "platform/data/data_files.h"

namespace engine {
namespace {

constexpr float kDefaultFixedTimestep = 0.02f;
// Fewer than 20 physics steps a second and fast bodies pass through thin colliders: the
// shipped match never ends at a step of 0.1 s (it takes 51 to 111 s at 0.02).
constexpr float kMaxFixedTimestep = 0.05f;
// Sharp on phones without drawing nine pixels for every CSS pixel at a ratio of 3.
constexpr float kDefaultMaxPixelRatio = 2.0f;
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

// Built on first use, so Get returns the constructor's defaults until a Load succeeds.
ProjectSettings& Current() {
  static ProjectSettings settings;
  return settings;
}

// Counts up from 1 as settings objects are constructed; a load refused part way through its keys
// has used up a number too.
uint32_t NextRevision() {
  static uint32_t last = 0;
  return ++last;
}

// Paths and messages for the settings file; no references can appear in it.
class SettingsReader final : public FieldReader {
 public:
  explicit SettingsReader(std::string file) { file_ = std::move(file); }
  bool checking() const override { return false; }
  GameObject* ResolveObject(const Json&) override { return nullptr; }
  Transform* ResolveTransform(const Json&) override { return nullptr; }
  Component* ResolveComponent(const Json&, const ComponentMatch&) override { return nullptr; }
  void CheckTemplate(const std::string&) override {}
  const void* ResolveAsset(const std::type_info&, const std::string&) override { return nullptr; }
};

std::string StepRangeText() {
  std::ostringstream text;
  text << "a number of seconds from " << Time::kMinFixedDeltaTime << " to " << kMaxFixedTimestep;
  return text.str();
}

}  // namespace

ProjectSettings::ProjectSettings()
    : tags_{"Untagged"},
      fixedTimestep_(kDefaultFixedTimestep),
      maxPixelRatio_(kDefaultMaxPixelRatio),
      revision_(NextRevision()) {
  layers_[0] = "Default";
  layers_[5] = "UI";
  collides_.fill(kAllLayers);
}

const ProjectSettings& ProjectSettings::Get() { return Current(); }

std::optional<std::string> ProjectSettings::Load(const std::string& path) {
  try {
    const Json doc = data_files::ReadJson(path);
    SettingsReader reader(path);
    if (!doc.is_object()) reader.Expected("an object", doc);
    ProjectSettings loaded;
    // The default layer names and tags go, so a file that does not name layer 5 has no "UI". The
    // step, pixel ratio and full collision rows stay unless the file changes them.
    loaded.layers_.fill({});
    loaded.tags_.clear();
    // Layers first: the collision matrix names them, and keys come in alphabetical order.
    for (const bool layersPass : {true, false})
    for (const auto& [key, value] : doc.items()) {
      // The first pass takes "layers" alone and the second takes the rest. In a single pass
      // "collisionMatrix" would come first and find no names.
      if ((key == "layers") != layersPass) continue;
      FieldReader::Step step(reader, key);
      if (key == "layers") {
        if (!value.is_object()) reader.Expected("an object of layer numbers to names", value);
        for (const auto& [number, name] : value.items()) {
          FieldReader::Step layerStep(reader, number);
          size_t used = 0;
          int layer = -1;
          try {
            // For "12abc" used is 2 but the key has 5 characters, so the test below refuses it. A
            // key that is no number throws and leaves layer at -1.
            layer = std::stoi(number, &used);
          } catch (const std::exception&) {
            used = 0;
          }
          if (used != number.size() || layer < 0 || layer >= kLayerCount)
            reader.Fail("expected a layer number from 0 to " + std::to_string(kLayerCount - 1));
          if (!name.is_string() || name.get_ref<const std::string&>().empty()) reader.Expected("a layer name", name);
          if (loaded.NameToLayer(name.get<std::string>()) >= 0) reader.Fail("layer name used twice");
          loaded.layers_[layer] = name.get<std::string>();
        }
      } else if (key == "tags") {
        FieldCodec<std::vector<std::string>>::Read(loaded.tags_, value, reader);
      } else if (key == "scenes") {
        FieldCodec<std::vector<std::string>>::Read(loaded.scenes_, value, reader);
      } else if (key == "fixedTimestep") {
        FieldCodec<float>::Read(loaded.fixedTimestep_, value, reader);
        // Written as a negated range so that NaN, which fails both comparisons, is refused too.
        if (!(loaded.fixedTimestep_ >= Time::kMinFixedDeltaTime && loaded.fixedTimestep_ <= kMaxFixedTimestep))
          reader.Expected(StepRangeText(), value);
      } else if (key == "maxPixelRatio") {
        FieldCodec<float>::Read(loaded.maxPixelRatio_, value, reader);
        if (!(loaded.maxPixelRatio_ >= 1) || !std::isfinite(loaded.maxPixelRatio_))
          reader.Expected("a pixel ratio of 1 or more", value);
      } else if (key == "collisionMatrix") {
        if (!value.is_object()) reader.Expected("{\"ignore\": [[layer, layer], ...]}", value);
        for (const auto& [matrixKey, pairs] : value.items()) {
          FieldReader::Step matrixStep(reader, matrixKey);
          if (matrixKey != "ignore") reader.Fail("unknown key (expected \"ignore\")");
          if (!pairs.is_array()) reader.Expected("an array of layer name pairs", pairs);
          for (size_t i = 0; i < pairs.size(); ++i) {
            FieldReader::Step pairStep(reader, i);
            std::array<std::string, 2> names;
            FieldCodec<std::array<std::string, 2>>::Read(names, pairs[i], reader);
            const int a = loaded.NameToLayer(names[0]), b = loaded.NameToLayer(names[1]);
            if (a < 0 || b < 0) reader.Fail("unknown layer \"" + names[a < 0 ? 0 : 1] + "\"");
            // The relation is kept symmetric: for layers 3 and 8, row 3 loses bit 8 and row 8
            // loses bit 3, so LayersCollide gives the same answer in either order.
            loaded.collides_[a] &= ~(1u << b);
            loaded.collides_[b] &= ~(1u << a);
          }
        }
      } else {
        reader.Fail("unknown key (expected layers, tags, fixedTimestep, maxPixelRatio, scenes or collisionMatrix)");
      }
    }
    if (loaded.layers_[0].empty()) loaded.layers_[0] = "Default";
    // IsTag("Untagged") must hold, because that is the tag objects start with; it goes to the
    // front as in the defaults.
    if (!loaded.IsTag("Untagged")) loaded.tags_.insert(loaded.tags_.begin(), "Untagged");
    // Reached only without a failure, so a refused file leaves the old settings as they were. The
    // new revision moves in with the rest.
    Current() = std::move(loaded);
    return std::nullopt;
  } catch (const LoadFailure& failure) {
    return failure.message;
  }
}

int ProjectSettings::NameToLayer(std::string_view name) const {
  // Unnamed layers hold empty strings, so without this an empty name would match the first of
  // them.
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i)
    if (layers_[i] == name) return i;
  return -1;
}

const std::string& ProjectSettings::LayerToName(int layer) const {
  static const std::string kNone;
  return layer >= 0 && layer < kLayerCount ? layers_[layer] : kNone;
}

bool ProjectSettings::IsTag(std::string_view tag) const {
  return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

bool ProjectSettings::LayersCollide(int a, int b) const {
  // The range test also keeps the shift below 32, past which shifting a 32-bit value is undefined.
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
  return (collides_[a] >> b) & 1u;
}

}  // namespace engine
