/*
 * Runs a callback with a reader that refuses scene objects, templates and assets; a failure is
 * thrown as a LoadFailure, which ends the callback, and its message is returned.
 */
#include "platform/data/plain_data.h"

namespace engine {
namespace {

class PlainDataReader final : public FieldReader {
 public:
  explicit PlainDataReader(std::string file) { file_ = std::move(file); }
  bool checking() const override { return false; }
  GameObject* ResolveObject(const Json& in) override { return Refuse(in); }
  Transform* ResolveTransform(const Json& in) override { return Refuse(in); }
  Component* ResolveComponent(const Json& in, const ComponentMatch&) override { return Refuse(in); }
  void CheckTemplate(const std::string&) override { Fail("this file cannot name templates"); }
  const void* ResolveAsset(const std::type_info&, const std::string&) override {
    Fail("this file cannot name assets");
  }

 private:
  std::nullptr_t Refuse(const Json& in) {
    // Null passes, so a reference field written as null reads as no object; other values, such as
    // {"ref": "door"}, fail here.
    if (!in.is_null()) Fail("this file cannot refer to scene objects");
    return nullptr;
  }
};

}  // namespace

std::optional<std::string> ReadPlainData(const std::string& file, const std::function<void(FieldReader& reader)>& read) {
  PlainDataReader reader(file);
  try {
    read(reader);
  } catch (const LoadFailure& failure) {
    return failure.message;
  }
  return std::nullopt;
}

}  // namespace engine
