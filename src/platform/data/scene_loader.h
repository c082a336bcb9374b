#pragma once
// Building scene objects from files: scenes, template instances and clones of live objects.
// Every build is checked whole before the first object is made, and runs inside a
// World::LifecycleBatch so fields and references are set before any Awake.
#include <optional>
#include <string>

#include "platform/data/field_codec.h"
#include "platform/scene/world.h"

namespace engine {

// "<file>: <json path>: <what was expected>".
using LoadError = std::string;

// Adds the objects of a scene file to the world (the caller clears the old scene).
std::optional<LoadError> LoadSceneFile(const std::string& path);

// A loader for World::SetSceneLoader: build index i is the i-th file of the project's
// scene list, read from <assetsRoot>/scenes/.
SceneLoader SceneLoaderFor(const std::string& assetsRoot);

// A copy of a live object and its children. References inside the copy point into the copy;
// references to anything else keep their target.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
// An instance of a template at a world pose, under parent. nullptr (error logged) if the
// template is missing or bad.
GameObject* Instantiate(const TemplateRef& templateRef, Transform* parent, Vector3 position, Quaternion rotation);
// At the template's own pose, at the root.
GameObject* Instantiate(const TemplateRef& templateRef);

}  // namespace engine
