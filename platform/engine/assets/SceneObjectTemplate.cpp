// Reading template trees and building scene objects from them.
#include "platform/engine/assets/SceneObjectTemplate.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/engine/assets/ComponentRegistry.h"
#include "platform/json/JsonDocument.h"

#include <cmath>
#include <set>

namespace Engine {

namespace {

// Turns JSON into trees of TemplateNode and builds scene objects from them. Reader checks a tree
// field by field and stops at the first error, naming the path to it. Build then makes an inactive
// root, lets a Builder fill it with components and children, resolves the references between them,
// and only then places the root under its parent and sets its active state. SceneObjectTemplate
// keeps one parsed tree and builds a new copy from it at each Instantiate. Errors in the JSON
// refuse the whole tree, while a component that fails during the build is logged or skipped and
// the rest goes on.
constexpr int kLayers = 32;

// Reads a list of `count` finite numbers; false when the value is anything else.
bool ReadNumbers(const nlohmann::json& value, std::size_t count, float* out)
{
    if (!value.is_array() || value.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!value[i].is_number()) return false;
        const double number = value[i].get<double>();
        // The largest float is about 3.403e38, so within this bound the cast below stays finite;
        // 1e39 is refused.
        if (!std::isfinite(number) || std::fabs(number) > 3.4e38) return false;
        out[i] = static_cast<float>(number);
    }
    return true;
}

// Fills nodes in place and writes the reason for a failure to the caller's string. After a failure
// the node may be half filled and has to be dropped, as Parse and ParseScene do.
class Reader {
public:
    explicit Reader(std::string& error) : m_error(error) {}

    // A key that is missing leaves the node's default, and an unknown key is ignored. where is the
    // path used in errors and depth starts at 1 for a root; a node exactly at MaxTreeDepth is
    // still accepted. The limit also bounds the recursion of Fill, which walks the same tree.
    bool Read(const nlohmann::json& tree, TemplateNode& node, const std::string& where, int depth)
    {
        if (depth > BundleFormat::MaxTreeDepth) return Fail(where, "the tree is nested too deeply");
        if (!tree.is_object()) return Fail(where, "an object is expected");
        if (auto name = tree.find("name"); name != tree.end()) {
            if (!name->is_string()) return Fail(Join(where, "name"), "a text is expected");
            node.name = name->get<std::string>();
        }
        if (auto active = tree.find("active"); active != tree.end()) {
            if (!active->is_boolean()) return Fail(Join(where, "active"), "true or false is expected");
            node.active = active->get<bool>();
        }
        if (auto layer = tree.find("layer"); layer != tree.end()) {
            // The range is tested in 64 bits before the value is narrowed to int: 4294967296 could
            // otherwise turn into layer 0. A number written as 2.0 is not an integer here and is
            // refused.
            if (!layer->is_number_integer() || layer->get<std::int64_t>() < 0 || layer->get<std::int64_t>() >= kLayers)
                return Fail(Join(where, "layer"), "a whole number from 0 to 31 is expected");
            node.layer = layer->get<int>();
        }
        if (auto position = tree.find("position"); position != tree.end())
            if (!ReadNumbers(*position, 3, &node.position.x)) return Fail(Join(where, "position"), "three numbers are expected");
        if (auto rotation = tree.find("rotation"); rotation != tree.end())
            if (!ReadNumbers(*rotation, 4, &node.rotation.x)) return Fail(Join(where, "rotation"), "four numbers are expected");
        if (auto scale = tree.find("scale"); scale != tree.end())
            if (!ReadNumbers(*scale, 3, &node.scale.x)) return Fail(Join(where, "scale"), "three numbers are expected");
        if (auto components = tree.find("components"); components != tree.end()) {
            const std::string at = Join(where, "components");
            if (!components->is_array()) return Fail(at, "a list is expected");
            for (std::size_t i = 0; i < components->size(); ++i) {
                const nlohmann::json& entry = (*components)[i];
                const std::string here = at + "[" + std::to_string(i) + "]";
                auto type = entry.is_object() ? entry.find("type") : entry.end();
                // The order of the tests matters: type may only be read once the entry is known to
                // be an object that has that key.
                if (!entry.is_object() || type == entry.end() || !type->is_string() || type->get_ref<const std::string&>().empty())
                    return Fail(here, "an object with a \"type\" name is expected");
                // The fields keep the whole entry except its type, for the registered component's
                // own apply functions to read.
                TemplateNode::ComponentEntry component{type->get<std::string>(), entry};
                component.fields.erase("type");
                node.components.push_back(std::move(component));
            }
        }
        if (auto children = tree.find("children"); children != tree.end()) {
            const std::string at = Join(where, "children");
            if (!children->is_array()) return Fail(at, "a list is expected");
            // Sized once before the recursion, so each child is read straight into its final
            // place.
            node.children.resize(children->size());
            for (std::size_t i = 0; i < children->size(); ++i)
                if (!Read((*children)[i], node.children[i], at + "[" + std::to_string(i) + "]", depth + 1)) return false;
        }
        return true;
    }

private:
    // Gives "layer" at an unnamed root and "[2].layer" inside the third tree of a scene.
    static std::string Join(const std::string& where, const char* key) { return where.empty() ? key : where + "." + key; }

    // Returns false so that callers can report and leave in one statement.
    bool Fail(const std::string& where, const char* why)
    {
        m_error = (where.empty() ? std::string("the root") : where) + ": " + why;
        return false;
    }

    std::string& m_error;
};

// Serves one build of one tree. It keeps references to the world and the root name, so both must
// outlive it.
class Builder {
public:
    Builder(World& world, const std::string& rootName) : m_world(world), m_rootName(rootName) {}

    // Once the whole tree is filled: every component that keeps references resolves them
    // against this copy, in the order the components were made.
    void ApplyReferences(SceneObject& root)
    {
        if (m_pendingRefs.empty()) return;
        // One object serves the whole copy, so its record of messages already logged covers all
        // components.
        const TemplateReferences refs(root, m_rootName);
        for (const PendingRefs& pending : m_pendingRefs) {
            // Code run for another component may have destroyed this one since it was queued.
            Component* component = pending.component.Get();
            if (!component) continue;
            InvokeGuarded("References of " + pending.entry->type,
                          [&] { pending.registered->applyRefs(*component, pending.entry->fields, refs); });
        }
        m_pendingRefs.clear();
    }

    // `object` is inactive in the hierarchy while it is filled.
    void Fill(SceneObject& object, const TemplateNode& node)
    {
        object.SetLayer(node.layer);
        object.transform().SetLocalPosition(node.position);
        object.transform().SetLocalRotation(node.rotation);
        object.transform().SetLocalScale(node.scale);
        // Components are made before the node's children exist, which is why references have to
        // wait until the whole tree is filled.
        for (const TemplateNode::ComponentEntry& entry : node.components) AddComponent(object, entry);
        for (const TemplateNode& childNode : node.children) {
            SceneObject* child = m_world.CreateObject(childNode.name);
            // The child is parented before its active flag is set, so under the inactive root it
            // stays inactive in the hierarchy even when its own flag is true. Fill sets its local
            // transform after that, so the node's values are the final ones.
            child->SetParent(&object);
            child->SetActive(childNode.active);
            Fill(*child, childNode);
        }
    }

private:
    void AddComponent(SceneObject& object, const TemplateNode::ComponentEntry& entry)
    {
        const ComponentRegistry::Entry* registered = ComponentRegistry::Find(entry.type);
        if (!registered) {
            // Logged once per type and build: a tree that names the same unknown component on
            // fifty objects gives one message.
            if (m_unknown.insert(entry.type).second)
                Debug::LogError("\"" + m_rootName + "\" names the component \"" + entry.type +
                                "\", which is not registered; it is skipped.");
            return;
        }
        // A constructor that throws costs its component, not the tree.
        Component* component = nullptr;
        InvokeGuarded("Creating " + entry.type, [&] { component = registered->create(object); });
        if (!component) return;
        // Taken before the fields are applied, as that code may destroy the component; it then
        // gets no entry in the list of pending references.
        const ObjectHandle<Component> handle(component);
        if (registered->apply)
            InvokeGuarded("Fields of " + entry.type, [&] { registered->apply(*component, entry.fields); });
        if (registered->applyRefs && handle.IsAlive()) m_pendingRefs.push_back({handle, registered, &entry});
    }

    struct PendingRefs {
        ObjectHandle<Component> component;
        const ComponentRegistry::Entry* registered;  // registry entries never move
        const TemplateNode::ComponentEntry* entry;   // the tree outlives the build
    };

    World& m_world;
    std::vector<PendingRefs> m_pendingRefs;
    const std::string& m_rootName;
    std::set<std::string, std::less<>> m_unknown;
};

}  // namespace

// The empty path makes errors at the top read "the root".
std::optional<TemplateNode> TemplateNode::Parse(const nlohmann::json& tree, std::string& error)
{
    TemplateNode node;
    Reader reader(error);
    if (!reader.Read(tree, node, "", 1)) return std::nullopt;
    return node;
}

std::optional<std::vector<TemplateNode>> TemplateNode::ParseScene(std::string_view text, std::string& error)
{
    const nlohmann::json document = Json::ReadDocument(text);
    if (document.is_discarded() || !document.is_array()) {
        error = "the scene is not a JSON list of object trees";
        return std::nullopt;
    }
    // One bad tree refuses the whole scene, and the error starts with its index, as in
    // "[1].children[0].layer: a whole number from 0 to 31 is expected". An empty list is valid and
    // gives a scene without objects.
    std::vector<TemplateNode> roots(document.size());
    Reader reader(error);
    for (std::size_t i = 0; i < document.size(); ++i) {
        // Built step by step: g++ 12 at -O3 misreads `"[" + std::to_string(i)` as an overlapping copy.
        std::string path(1, '[');
        path += std::to_string(i);
        path += ']';
        if (!reader.Read(document[i], roots[i], path, 1)) return std::nullopt;
    }
    return roots;
}

// The root gets rootName in place of its own node's name; children keep theirs. Returns null when
// the object could not be placed or did not survive the build.
SceneObject* TemplateNode::Build(World& world, SceneObject* parent, const std::string& rootName) const
{
    SceneObject* root = world.CreateObject(rootName);
    // Keeps the whole tree inactive in the hierarchy until components, children and references are
    // complete.
    root->SetActive(false);
    const ObjectHandle<SceneObject> made(root);
    Builder builder(world, rootName);
    builder.Fill(*root, *this);
    builder.ApplyReferences(*root);
    // Component code has run by now and may have destroyed the root.
    if (!made.IsAlive()) return nullptr;
    if (parent) {
        root->SetParent(parent);
        if (root->Parent() != parent) {
            // The parent refused it (being destroyed, another world): no half-placed tree is left.
            Debug::LogError("\"" + rootName + "\" cannot be placed under \"" + parent->name() + "\"; it was not made.");
            world.DestroyImmediate(root);
            return nullptr;
        }
    }
    // The result is read through a handle because activation may set off code that destroys the
    // object; the caller then gets null and not a dangling pointer.
    const ObjectHandle<SceneObject> handle(root);
    root->SetActive(active);
    return handle.Get();
}

TemplateReferences::TemplateReferences(SceneObject& root, std::string templateName)
    : m_root(&root), m_templateName(std::move(templateName))
{
}

// A JSON null is an intended empty reference and is not logged. An empty text means the root
// itself, and other texts are looked up from the root. Whatever does not resolve is logged once
// and gives null.
SceneObject* TemplateReferences::Object(const nlohmann::json& value) const
{
    if (value.is_null()) return nullptr;
    if (!value.is_string()) {
        LogOnce(value.dump(), "\"" + m_templateName + "\" refers to " + value.dump() +
                                  ", which is not a path in the template; the reference is empty.");
        return nullptr;
    }
    const std::string& path = value.get_ref<const std::string&>();
    SceneObject* found = Find(path);
    if (!found)
        LogOnce(path, "\"" + m_templateName + "\" refers to \"" + path +
                          "\", which names no object of the template; the reference is empty.");
    return found;
}

SceneObject* TemplateReferences::Find(std::string_view path) const
{
    SceneObject* root = m_root.Get();
    if (!root) return nullptr;
    return path.empty() ? root : root->Find(path);
}

void TemplateReferences::LogOnce(const std::string& key, const std::string& message) const
{
    // The keys are remembered per TemplateReferences, so each built copy reports its bad
    // references anew.
    if (m_logged.insert(key).second) Debug::LogError(message);
}

void TemplateReferences::LogMissingComponent(const std::string& path, const std::string& type) const
{
    // The key joins path and type, so one object lacking two component types gives two messages,
    // while repeats of the same pair give one.
    LogOnce(path + "\n" + type, "\"" + m_templateName + "\" refers to \"" + path + "\" for a " + type +
                                   ", which that object does not have; the reference is empty.");
}

SceneObjectTemplate::SceneObjectTemplate(std::string name, TemplateNode root)
    : Asset(std::move(name), AssetType::SceneObjectTemplate), m_root(std::make_shared<const TemplateNode>(std::move(root)))
{
}

// The given name is the asset's; the objects built take theirs from the tree.
std::shared_ptr<SceneObjectTemplate> SceneObjectTemplate::FromJson(std::string name, std::string_view text,
                                                                   std::string& error)
{
    const nlohmann::json document = Json::ReadDocument(text);
    if (document.is_discarded()) {
        error = "the template is not a JSON document";
        return nullptr;
    }
    std::optional<TemplateNode> root = TemplateNode::Parse(document, error);
    if (!root) return nullptr;
    return std::make_shared<SceneObjectTemplate>(std::move(name), std::move(*root));
}

SceneObject* SceneObjectTemplate::Instantiate(SceneObject* parent) const
{
    if (!IsAlive()) {
        Debug::LogError("The template \"" + name() + "\" is destroyed and cannot be instantiated.");
        return nullptr;
    }
    // A parent decides the world, so the copy is made where the parent lives even if another World
    // is current.
    World* world = parent ? &parent->GetWorld() : World::Current();
    if (!world) {
        Debug::LogError("The template \"" + name() + "\" cannot be instantiated: no world is running.");
        return nullptr;
    }
    // This share keeps the tree alive through the build. Component code may destroy the template
    // meanwhile, and the Builder holds pointers to the tree's entries until the references are
    // resolved.
    const std::shared_ptr<const TemplateNode> tree = m_root;
    return tree->Build(*world, parent, tree->name);
}

// Gives an empty node once the content is released. The reference does not keep the tree alive, so
// it must not be used after the template is destroyed.
const TemplateNode& SceneObjectTemplate::root() const
{
    static const TemplateNode empty;
    return m_root ? *m_root : empty;
}

// Drops only the template's own share; a build under way finishes with the one it holds.
void SceneObjectTemplate::ReleaseContent() { m_root.reset(); }

}  // namespace Engine
