// Object templates: a scene object tree read from JSON (the template form also used by scene
// content) and instantiated as a new tree in a World.
#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/assets/Asset.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class SceneObject;
class World;

// One object of a template tree, fully checked when it is read, so that building never fails
// half-way. Components name a class of the ComponentRegistry; the lookup happens at build time.
struct TemplateNode {
    struct ComponentEntry {
        std::string type;
        nlohmann::json fields;  // the entry's other members
    };

    std::string name = "SceneObject";
    bool active = true;
    int layer = 0;  // 0 to 31
    Vector3 position;
    Quaternion rotation;
    Vector3 scale{1, 1, 1};
    std::vector<ComponentEntry> components;
    std::vector<TemplateNode> children;

    // None, with `error` naming the place ("children[1].layer: ..."), for a malformed tree or
    // one deeper than BundleFormat::MaxTreeDepth.
    static std::optional<TemplateNode> Parse(const nlohmann::json& tree, std::string& error);
    // A scene's content: a JSON list of top-level trees.
    static std::optional<std::vector<TemplateNode>> ParseScene(std::string_view text, std::string& error);

    // The whole tree is made while its root is inactive, components get their fields, and
    // only then is the root placed under `parent` and given its active flag, so every Awake
    // sees the finished tree. Unregistered component names are logged and skipped. Null when
    // a hook destroyed the new root at once.
    SceneObject* Build(World& world, SceneObject* parent, const std::string& rootName) const;
};

class SceneObjectTemplate : public Asset {
public:
    static constexpr AssetType AssetKind = AssetType::SceneObjectTemplate;

    SceneObjectTemplate(std::string name, TemplateNode root);
    // None, with `error` set, when the text is not a well-formed template tree.
    static std::shared_ptr<SceneObjectTemplate> FromJson(std::string name, std::string_view text, std::string& error);

    // An empty node once the template is destroyed.
    const TemplateNode& root() const;

    // A new tree, its root named as the template's root, in the parent's world (the current
    // one without a parent). Null (logged) when the template is destroyed, no world runs or
    // the parent refuses the new child.
    SceneObject* Instantiate(SceneObject* parent = nullptr) const;

private:
    void ReleaseContent() override;
    // Shared with each running instantiation: a component it makes may destroy the template.
    std::shared_ptr<const TemplateNode> m_root;
};

}  // namespace Engine
