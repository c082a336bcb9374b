/*
 * Gives scene and template files a field that names a clip or controller. Its codec loads the
 * asset while the file is read, so a bad name is reported there with the loader's message, and
 * saving writes the name alone.
 */
#pragma once
// Clips and controllers from assets/animations/, named without the ".json", loaded once.
#include <memory>
#include <string>

#include "platform/animation/animation_clip.h"
#include "platform/animation/animator_controller.h"
#include "platform/data/fields.h"

namespace engine {

std::shared_ptr<const AnimationClip> LoadAnimationClip(const std::string& name, std::string& error);
std::shared_ptr<const AnimatorController> LoadAnimatorController(const std::string& name, std::string& error);

// A clip or controller named in a scene or template file, checked when the file loads.
template <class A>
struct AnimationAssetField {
  // Kept beside the asset because Write needs it to save the field.
  std::string name;
  std::shared_ptr<const A> asset;
  explicit operator bool() const { return asset != nullptr; }
};

using ClipField = AnimationAssetField<AnimationClip>;
using ControllerField = AnimationAssetField<AnimatorController>;

template <class A>
struct FieldCodec<AnimationAssetField<A>> {
  static void Read(AnimationAssetField<A>& out, const Json& in, FieldReader& reader) {
    // Null reads as an empty field and an empty name writes as null, so an unset field survives a
    // save and a load.
    if (in.is_null()) {
      out = {};
      return;
    }
    if (!in.is_string()) reader.Expected("an animation name", in);
    std::string error;
    std::shared_ptr<const A> asset;
    if constexpr (std::is_same_v<A, AnimationClip>) asset = LoadAnimationClip(in.get<std::string>(), error);
    else asset = LoadAnimatorController(in.get<std::string>(), error);
    if (!asset) reader.Fail(error);
    out = {in.get<std::string>(), std::move(asset)};
  }
  static Json Write(const AnimationAssetField<A>& value, FieldWriter&) {
    return value.name.empty() ? Json() : Json(value.name);
  }
};

}  // namespace engine
