// Object templates: a scene object tree read from JSON (the template form also used by scene
// content) and instantiated as a new tree in a World.
#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/ObjectHandle.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/assets/Asset.h"
#include "platform/reflect/TypeName.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class World;

// The objects of one new copy of a template, reached by paths relative to its root ("" is the
// root itself, "Panel/Btn_Ok" goes by child names). Handed to each component's
// ApplyReferences while the copy is being built, so references never cross copies.
class TemplateReferences {
public:
    TemplateReferences(SceneObject& root, std::string templateName);

    // The object a field value names: a path text. Null for JSON null, and (logged once per
    // path with the template's name) for a path that names nothing or a value that is not a text.
    SceneObject* Object(const nlohmann::json& value) const;
    SceneObject* Find(std::string_view path) const;
    // The first component of class T on the object the value names; null (logged) when that
    // object has none.
    template <class T>
    T* Get(const nlohmann::json& value) const
    {
        SceneObject* object = Object(value);
        if (!object) return nullptr;
        T* component = object->GetComponent<T>();
        if (!component) LogMissingComponent(value.get<std::string>(), Reflect::FullName<T>());
        return component;
    }

    const std::string& templateName() const { return m_templateName; }

private:
    void LogOnce(const std::string& key, const std::string& message) const;
    void LogMissingComponent(const std::string& path, const std::string& type) const;

    ObjectHandle<SceneObject> m_root;
    std::string m_templateName;
    mutable std::set<std::string, std::less<>> m_logged;
};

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
    // only then do components resolve their references in the finished tree, and the root is
    // placed under `parent` and given its active flag, so every Awake sees the finished tree. Unregistered component names are logged and skipped. Null when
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
