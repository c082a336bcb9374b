/*
 * Loads pictures by name from a folder under the asset root and shares each decoded one through a
 * cache. A name is looked up in the cache first, then resolved to a file, decoded and stored.
 * Folder listings and sprite fields read from data go through the same lookup, so they share the
 * cached sprites.
 */
#include "platform/ui/sprite.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "platform/base/debug_log.h"
#include "platform/data/assets.h"

namespace engine {
namespace {

constexpr const char* kPicturesFolder = "pictures";
constexpr const char* kExtensions[] = {".png", ".jpg", ".jpeg"};

// The transparent comparator lets a string_view be looked up without building a string.
std::map<std::string, SpriteRef, std::less<>>& cache() {
  static std::map<std::string, SpriteRef, std::less<>> loaded;
  return loaded;
}

std::filesystem::path PicturesRoot() { return std::filesystem::path(Assets::Root()) / kPicturesFolder; }

bool IsPicture(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return std::any_of(std::begin(kExtensions), std::end(kExtensions), [&](const char* e) { return ext == e; });
}

std::filesystem::path FileOf(std::string_view name) {
  const std::filesystem::path base = PicturesRoot() / std::string(name);
  // Only a known picture extension counts, so a name such as "icon.v2" still goes on to the search
  // below.
  if (base.has_extension() && IsPicture(base)) return base;
  for (const char* ext : kExtensions) {
    std::filesystem::path candidate = base;
    // Appends to the whole name, where replace_extension would cut "icon.v2" down to "icon". The
    // order of kExtensions decides which file wins.
    candidate += ext;
    if (std::filesystem::exists(candidate)) return candidate;
  }
  // Nothing was found, but a path is still returned so the error can name it.
  return base.string() + ".png";
}

}  // namespace

SpriteRef Pictures::Get(std::string_view name, std::string& error) {
  // Only successes are stored, so a failed name is tried again on the next call.
  if (const auto it = cache().find(name); it != cache().end()) return it->second;
  const std::filesystem::path file = FileOf(name);
  std::string reason;
  auto texture = DecodePictureFile(file.string(), reason);
  if (!texture) {
    error = file.string() + ": " + (std::filesystem::exists(file) ? reason : "no such picture");
    return nullptr;
  }
  auto sprite = std::make_shared<const Sprite>(Sprite{std::string(name), std::move(texture)});
  cache()[std::string(name)] = sprite;
  return sprite;
}

SpriteRef Pictures::Get(std::string_view name) {
  std::string error;
  SpriteRef sprite = Get(name, error);
  if (!sprite) Debug::LogError(error);
  return sprite;
}

std::vector<SpriteRef> Pictures::InFolder(std::string_view folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(PicturesRoot() / std::string(folder), ec))
    if (entry.is_regular_file() && IsPicture(entry.path()))
      names.push_back((std::filesystem::path(std::string(folder)) / entry.path().stem()).generic_string());
  if (ec) Debug::LogError((PicturesRoot() / std::string(folder)).string() + ": " + ec.message());
  // Directory order is unspecified; sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  std::vector<SpriteRef> sprites;
  for (const std::string& name : names)
    if (SpriteRef sprite = Get(name)) sprites.push_back(std::move(sprite));
  return sprites;
}

// The next Get of a name decodes its file again and makes a new sprite object.
void Pictures::ClearCache() { cache().clear(); }

void FieldCodec<SpriteRef>::Read(SpriteRef& out, const Json& in, FieldReader& reader) {
  // Null is a valid way to say no picture, and is not reported as a failure.
  if (in.is_null()) {
    out = nullptr;
    return;
  }
  if (!in.is_string()) reader.Expected("a picture name", in);
  std::string error;
  out = Pictures::Get(in.get<std::string>(), error);
  if (!out) reader.Fail(error);
}

}  // namespace engine
