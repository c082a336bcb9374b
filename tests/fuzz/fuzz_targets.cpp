#include "fuzz/fuzz_targets.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <typeinfo>

#include "match/game_settings.h"
#include "platform/animation/animation_assets.h"
#include "platform/audio/audio_clips.h"
#include "platform/base/debug_log.h"
#include "platform/base/json/json_reader.h"
#include "platform/data/assets.h"
#include "platform/data/project_settings.h"
#include "platform/data/scene_loader.h"
#include "platform/render/render_assets.h"
#include "platform/scene/world.h"
#include "platform/services/prefs/file_settings_backend.h"
#include "platform/services/script/input_script.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

// State that lasts from one input to the next, created by SetUp and used by all loaders.
struct Scratch {
  fs::path base;
  // Two assets folders used in turn: changing the root is what makes the asset and
  // template caches read a file again.
  fs::path roots[2];
  fs::path prefsFolder;
  int turn = 0;
  // Counts the names handed out by FreshName, not every input that is run.
  long long inputs = 0;
};

Scratch& TheScratch() {
  static Scratch scratch;
  return scratch;
}

void Write(const fs::path& file, std::string_view input) {
  // Never through a link into the shipped assets.
  fs::remove(file);
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(input.data(), static_cast<std::streamsize>(input.size()));
}

// The root to load from for this input, with the input written at `relative` in it.
fs::path Stage(const std::string& relative, std::string_view input) {
  Scratch& scratch = TheScratch();
  // Switches between 0 and 1, so two inputs in a row never load from the same root.
  scratch.turn = 1 - scratch.turn;
  const fs::path root = scratch.roots[scratch.turn];
  Write(root / relative, input);
  engine::Assets::SetRoot(root.string());
  return root;
}

// Clips and rigs are kept by name for the program's life: each input gets a new name.
std::string FreshName(const char* stem) { return std::string(stem) + std::to_string(TheScratch().inputs++); }

void LoadScene(std::string_view input) {
  const fs::path root = Stage("scenes/fuzz_input.json", input);
  // Reset before and after: no object of an earlier input is left, and tearing down what this
  // input built also counts as part of its run.
  engine::World::Current().Reset();
  (void)engine::LoadSceneFile((root / "scenes/fuzz_input.json").string());
  engine::World::Current().Reset();
}

void LoadTemplate(std::string_view input) {
  Stage("templates/FuzzInput.json", input);
  engine::World::Current().Reset();
  std::string error;
  // Only a template that was read is instantiated, so that building objects from its values is
  // exercised as well as the reading.
  if (engine::Templates::Get("FuzzInput", &error) != nullptr) (void)engine::Instantiate(engine::TemplateRef("FuzzInput"));
  engine::World::Current().Reset();
}

void LoadTuningAsset(std::string_view input) {
  Stage("settings/FuzzInput.json", input);
  std::string error;
  (void)engine::Assets::GetErased(typeid(game::GameSettings), "FuzzInput", &error);
}

void LoadProjectSettings(std::string_view input) {
  const fs::path root = Stage("settings/fuzz_project.json", input);
  (void)engine::ProjectSettings::Load((root / "settings/fuzz_project.json").string());
}

void LoadStoredSettings(std::string_view input) {
  // The settings file is no asset, so it gets a folder of its own and the asset root stays as it
  // is.
  const fs::path folder = TheScratch().prefsFolder;
  Write(folder / "settings.json", input);
  engine::FileSettingsBackend backend(folder / "settings.json", {"levelCount"});
  (void)backend.LoadAll();
  // Copies of damaged files pile up otherwise.
  for (const auto& entry : fs::directory_iterator(folder)) fs::remove(entry.path());
}

void LoadInputScript(std::string_view input) { (void)engine::ParseInputScript(input, "fuzz_input.json"); }

void LoadSoundRecipe(std::string_view input) {
  // A folder of its own with nothing but the input in it; in the sounds folder every run would
  // load the shipped recipes too.
  const fs::path root = Stage("fuzz_sounds/fuzz_input.json", input);
  (void)engine::AudioClips::LoadFolder(root / "fuzz_sounds");
  // Loading only checks a recipe; the synthesis is what a recipe's numbers drive.
  while (engine::AudioClips::MakeNextPending()) {
  }
  // Drops the clips just made, so they don't add up over the run.
  engine::AudioClips::Clear();
}

void LoadAnimationClip(std::string_view input) {
  const std::string name = FreshName("fuzz_clip_");
  const fs::path root = Stage("animations/" + name + ".json", input);
  std::string error;
  (void)engine::LoadAnimationClip(name, error);
  // Names are never used twice, so without this each input would leave another file in the scratch
  // folder.
  fs::remove(root / "animations" / (name + ".json"));
}

void LoadRig(std::string_view input) {
  // A rig is asked for by its whole path below the root, while a clip goes by its bare name; hence
  // the different names here.
  const std::string name = "models/" + FreshName("fuzz_rig_") + ".json";
  const fs::path root = Stage(name, input);
  std::string error;
  (void)engine::LoadRigAsset(name, error);
  fs::remove(root / name);
}

// Whatever the reader accepts, the writer writes as text that reads back as the same value
// and writes the same again.
void RoundTripJson(std::string_view input) {
  engine::Json value;
  if (engine::ParseJson(input, value)) return;
  const std::string text = value.dump();
  engine::Json again;
  if (engine::ParseJson(text, again) || !(again == value) || again.dump() != text) {
    std::fprintf(stderr, "fuzz json: the written text does not read back the same: %s\n", text.c_str());
    std::abort();
  }
}

// Every shipped file of the assets folder, linked into `root` folder by folder.
void LinkAssets(const fs::path& shipped, const fs::path& root) {
  fs::create_directories(root / "fuzz_sounds");
  for (const auto& entry : fs::recursive_directory_iterator(shipped)) {
    const fs::path relative = fs::relative(entry.path(), shipped);
    if (entry.is_directory()) {
      fs::create_directories(root / relative);
    } else {
      // The link target has to be absolute, since a relative one would be resolved from the link's
      // own folder. A folder is visited before its contents, so the link's parent exists by now.
      fs::create_symlink(fs::absolute(entry.path()), root / relative);
    }
  }
}

}  // namespace

const std::vector<Target>& Targets() {
  static const std::vector<Target> targets = {
      {"scene", LoadScene, "scenes"},
      {"template", LoadTemplate, "templates"},
      {"tuning_asset", LoadTuningAsset, "settings"},
      {"project_settings", LoadProjectSettings, "settings"},
      {"stored_settings", LoadStoredSettings, ""},
      {"input_script", LoadInputScript, ""},
      {"sound_recipe", LoadSoundRecipe, "sounds"},
      {"animation_clip", LoadAnimationClip, "animations"},
      {"rig", LoadRig, "models"},
      {"json", RoundTripJson, "settings"},
  };
  return targets;
}

// The pointer leads into the static table and stays valid for the whole program; an unknown name
// gives null.
const Target* FindTarget(std::string_view name) {
  for (const Target& target : Targets())
    if (name == target.name) return &target;
  return nullptr;
}

void SetUp() {
  Scratch& scratch = TheScratch();
  // mkdtemp replaces the six X's in place, so this must be a writable string, and it holds the
  // real folder name only after the call.
  std::string pattern = (fs::temp_directory_path() / "race_fuzz_XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return;
  const fs::path base = pattern;
  scratch.base = base;
  const fs::path shipped = RACE_DEFAULT_ASSETS_DIR;
  for (int i = 0; i < 2; ++i) {
    scratch.roots[i] = base / ("assets" + std::to_string(i));
    LinkAssets(shipped, scratch.roots[i]);
  }
  scratch.prefsFolder = base / "prefs";
  fs::create_directories(scratch.prefsFolder);
  (void)engine::ProjectSettings::Load((shipped / "settings/project.json").string());
  // Millions of refused files would drown the fuzzer's own output.
  engine::Debug::SetSink([](engine::Debug::Level, std::string_view) {});
}

void TearDown() {
  std::error_code error;
  // Removing the tree deletes the links themselves and not the shipped files they lead to. With an
  // error code passed in, a failed removal does not throw.
  fs::remove_all(TheScratch().base, error);
  engine::Debug::SetSink({});
}

}  // namespace fuzz
