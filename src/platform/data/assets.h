#pragma once
// Files under the assets folder: tuning assets, templates, text lists.
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/data/fields.h"

namespace engine {

class Assets {
 public:
  // The assets folder (default: "assets"). Forgets loaded templates; tuning assets already
  // handed out stay valid.
  static void SetRoot(std::string directory);
  static const std::string& Root();

  // The whole of assets/text/<name>.txt as it is stored; nullopt (and an error logged) if missing.
  static std::optional<std::string> TextAsset(std::string_view name);
  // Lines of assets/text/<name>.txt, blank lines dropped; empty (and an error logged) if missing.
  static std::vector<std::string> Text(std::string_view name);
  // File names (not paths) in assets/<subfolder>, sorted.
  static std::vector<std::string> FilesIn(std::string_view subfolder);

  // The tuning asset assets/settings/<name>.json, loaded once and shared; nullptr (and the
  // error logged) when missing, broken or of another type.
  template <class T>
  static const T* Get(std::string_view name) {
    return static_cast<const T*>(GetErased(typeid(T), name, nullptr));
  }
  // The same, with the error message instead of a log line.
  static const void* GetErased(const std::type_info& type, std::string_view name, std::string* error);
};

class Template;

class Templates {
 public:
  // The parsed template assets/templates/<name>.json; nullptr (error logged) if missing or bad.
  static const Template* Get(std::string_view name);
  static const Template* Get(std::string_view name, std::string* error);
};

}  // namespace engine
