#pragma once
// Files of plain data (rigs, animation clips, sound recipes, input scripts) read through
// field declarations, so they give the messages scenes give: "<file>: <json path>:
// expected <what>, got <value>", refuse unknown fields and never let a library exception
// out. They name no scene objects, templates or assets.
//
//   struct BoneFile { std::string name; Vector3 position; ENGINE_FIELDS(name, position); };
//   BoneFile bone;
//   if (auto error = ReadPlainData(path, [&](FieldReader& reader) {
//         FieldCodec<BoneFile>::Read(bone, json, reader);
//         FieldReader::Step step(reader, "name");
//         if (bone.name.empty()) reader.Fail("a bone needs a name");
//       })) ...
#include <functional>
#include <optional>
#include <string>

#include "platform/data/field_codec.h"

namespace engine {

// Runs read with a reader for the file; the message of the first failure, if any.
std::optional<std::string> ReadPlainData(const std::string& file, const std::function<void(FieldReader& reader)>& read);

}  // namespace engine
