// Scene-object templates: JSON files that describe an object tree with its components and fields, nest other
// templates with overrides, and are instantiated into the scene (SetRefs runs on every component before activation).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Scene;
class Transform;

/// A reference to a template asset by name, as a component field holds it ("prefabs/Spark.json").
struct TemplateRef {
    std::string Name;
    bool IsSet() const { return !Name.empty(); }
    bool operator==(const TemplateRef&) const = default;
};

/// Builds the template under the parent (or at the root), runs SetRefs, then activates it as the template says.
/// A bad template throws AssetError naming the file, the JSON path and what is wrong.
GameObject* Instantiate(const TemplateRef& i_Template, Transform* i_Parent = nullptr);
GameObject* Instantiate(const TemplateRef& i_Template, Vector3 i_Position, Quaternion i_Rotation,
                        Transform* i_Parent = nullptr);

/// Loads a scene file ({"objects": [...]}) into the scene: every root is built and bound first, then all are
/// activated together so that their components wake in one execution order.
void LoadScene(Scene& i_Scene, std::string_view i_Name);

/// Builds a template from JSON text (the fuzz target and tests); `i_Name` names it in errors.
GameObject* InstantiateJson(Scene& i_Scene, std::string_view i_Text, const std::string& i_Name);

} // namespace engine
