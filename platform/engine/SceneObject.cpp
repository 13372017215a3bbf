// The scene tree: parenting, sibling order, lookups and the activation cascade.
#include "platform/engine/SceneObject.h"

#include "platform/engine/Debug.h"
#include "platform/engine/World.h"

#include <algorithm>

namespace Engine {

SceneObject::SceneObject(Key, World& world, std::string name) : m_world(&world), m_name(std::move(name)) {}

SceneObject::~SceneObject()
{
    // Components first, while the object they belong to is still whole.
    m_components.clear();
    m_children.Clear();
}

bool SceneObject::activeInHierarchy() const
{
    for (const SceneObject* at = this; at; at = at->m_parent)
        if (!at->m_activeSelf || at->m_destroying) return false;
    return true;
}

void SceneObject::SetActive(bool active)
{
    if (m_activeSelf == active) return;
    const bool was = activeInHierarchy();
    m_activeSelf = active;
    if (was != activeInHierarchy()) RefreshSubtree();
}

void SceneObject::SetParent(SceneObject* parent)
{
    if (parent == m_parent) return;
    if (m_destroying || (parent && parent->m_destroying)) return;
    if (parent && parent->m_world != m_world) {
        Debug::LogError("\"" + m_name + "\" cannot take a parent from another world.");
        return;
    }
    for (const SceneObject* at = parent; at; at = at->m_parent) {
        if (at == this) {
            Debug::LogError("\"" + m_name + "\" cannot be placed below itself.");
            return;
        }
    }
    const bool was = activeInHierarchy();
    const bool kept = IsDontDestroyOnLoad();
    std::unique_ptr<SceneObject> self = Siblings().Take(*this);
    m_parent = parent;
    // A child taken to the top stays in the set of objects it belonged to.
    if (!parent) m_keepOnLoad = kept;
    Siblings().Add(std::move(self));
    if (HasComponentsBelow()) m_world->MarkOrderStale();
    if (was != activeInHierarchy()) RefreshSubtree();
}

SceneObject& SceneObject::Root()
{
    SceneObject* at = this;
    while (at->m_parent) at = at->m_parent;
    return *at;
}

SceneObject* SceneObject::GetChild(int index) const { return m_children.At(index); }

int SceneObject::GetSiblingIndex() const { return Siblings().IndexOf(*this); }

void SceneObject::SetSiblingIndex(int index)
{
    if (Siblings().Move(*this, index) && HasComponentsBelow()) m_world->MarkOrderStale();
}

void SceneObject::SetAsLastSibling() { SetSiblingIndex(Siblings().Count() - 1); }

SceneObject* SceneObject::FindChild(std::string_view name) const
{
    for (SceneObject* child : m_children)
        if (child->m_name == name) return child;
    return nullptr;
}

SceneObject* SceneObject::Find(std::string_view path) const
{
    const SceneObject* from = this;
    for (;;) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        SceneObject* found = name.empty() ? nullptr : from->FindChild(name);
        if (!found || slash == std::string_view::npos) return found;
        path.remove_prefix(slash + 1);
        from = found;
    }
}

bool SceneObject::IsDontDestroyOnLoad() const
{
    const SceneObject* at = this;
    while (at->m_parent) at = at->m_parent;
    return at->m_keepOnLoad;
}

bool SceneObject::Attach(std::unique_ptr<Component> component)
{
    Component& added = *component;
    added.m_object = this;
    ObjectHandle<Component> handle(&added);
    m_components.push_back(std::move(component));
    m_world->Enlist(added, EndsTreeOrder());
    added.Reconcile();
    return handle.IsAlive();
}

void SceneObject::Remove(Component& component)
{
    auto at = std::find_if(m_components.begin(), m_components.end(),
                           [&](const auto& owned) { return owned.get() == &component; });
    if (at == m_components.end()) return;
    std::unique_ptr<Component> doomed = std::move(*at);
    m_components.erase(at);
}

SiblingList& SceneObject::Siblings() const { return m_parent ? m_parent->m_children : m_world->m_roots; }

void SceneObject::CollectSubtree(std::vector<SceneObject*>& out)
{
    out.push_back(this);
    for (SceneObject* child : m_children) child->CollectSubtree(out);
}

bool SceneObject::HasComponentsBelow() const
{
    if (!m_components.empty()) return true;
    for (const SceneObject* child : m_children)
        if (child->HasComponentsBelow()) return true;
    return false;
}

bool SceneObject::EndsTreeOrder() const
{
    if (!m_children.Empty()) return false;
    for (const SceneObject* at = this; at; at = at->m_parent)
        if (at->Siblings().Last() != at) return false;
    return true;
}

std::vector<ObjectHandle<Component>> SceneObject::ComponentHandles() const
{
    std::vector<ObjectHandle<Component>> handles;
    handles.reserve(m_components.size());
    for (const auto& component : m_components) handles.emplace_back(component.get());
    return handles;
}

void SceneObject::RefreshSubtree()
{
    // Hooks may reshape the tree: walk a snapshot and skip whatever died meanwhile.
    std::vector<SceneObject*> subtree;
    subtree.reserve(16);
    CollectSubtree(subtree);
    // Only objects with components have hooks to reconcile.
    std::vector<ObjectHandle<SceneObject>> objects;
    objects.reserve(subtree.size());
    for (SceneObject* object : subtree)
        if (!object->m_components.empty()) objects.emplace_back(object);
    for (const auto& object : objects) {
        if (!object.IsAlive()) continue;
        for (const auto& component : object->ComponentHandles())
            if (Component* live = component.Get()) live->Reconcile();
    }
}

}  // namespace Engine
