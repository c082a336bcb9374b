#pragma once
// Internals shared by the data layer's .cpp files.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/data/fields.h"

namespace engine {

class TemplatePlan;

// A parsed template file; its objects are built anew for every instance.
class Template {
 public:
  std::string name;
  std::string file;
  Json root;
  // Set once the whole template (and what it names) has been checked; later instances
  // skip the check.
  mutable bool checked = false;
  // What its objects are, worked out from root by the first instance that built: later
  // instances build from it without going through the file's objects again.
  mutable std::shared_ptr<TemplatePlan> plan;
};

namespace data_files {

// The parsed file; throws LoadFailure naming the line and column of a syntax error.
Json ReadJson(const std::string& path);
bool Exists(const std::string& path);
std::string Join(std::string_view path, std::string_view key);
std::string Index(std::string_view path, size_t index);

struct TemplateLookup {
  const Template* found = nullptr;
  bool missing = false;  // no such file (error is set either way)
  std::string error;
};
TemplateLookup LookupTemplate(std::string_view name);

struct AssetLookup {
  const void* found = nullptr;
  std::string typeName;  // the type the file declares, when it loaded
  bool missing = false;
  std::string error;
};
AssetLookup LookupAsset(std::string_view name);

// Fails the reader's load when the template is missing or anything in it is bad.
void CheckTemplate(FieldReader& reader, const std::string& name);
// The asset for a field of the given type; fails the reader's load when missing, bad or of
// another type.
const void* ResolveAsset(FieldReader& reader, const std::type_info& type, const std::string& name);

}  // namespace data_files
}  // namespace engine
