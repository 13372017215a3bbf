// The scene tree: parenting, sibling order, lookups and the activation cascade.
#include "platform/engine/SceneObject.h"

#include "platform/engine/BlockPool.h"
#include "platform/engine/Debug.h"
#include "platform/engine/World.h"

#include <algorithm>

namespace Engine {

namespace {

// Moves objects within a tree whose parents own their children through sibling lists, while a
// top-level object sits in its world's list instead. Whether an object is active is worked out
// from the parent chain each time, so changes to the flag or the parent compare the answer before
// and after, and run the subtree's component hooks only when it differs. Moves and new components
// also tell the world when its component order is affected. Those hooks can destroy objects and
// components, so the code holds handles across them.
constinit BlockPool g_objectPool{sizeof(SceneObject)};

}  // namespace

// The class is final, so every block is of its size.
void* SceneObject::operator new(std::size_t) { return g_objectPool.Allocate(); }

void SceneObject::operator delete(void* block) noexcept { g_objectPool.Release(block); }

SceneObject::SceneObject(Key, World& world, std::string name) : m_world(&world), m_name(std::move(name)) {}

SceneObject::~SceneObject()
{
    // Components first, while the object they belong to is still whole.
    m_components.Clear();
    // Children go while this object's remaining members still exist, since member destruction
    // starts only after this body.
    m_children.Clear();
}

bool SceneObject::activeInHierarchy() const
{
    // An ancestor that is being destroyed counts as inactive, just like one switched off.
    for (const SceneObject* at = this; at; at = at->m_parent)
        if (!at->m_activeSelf || at->m_destroying) return false;
    return true;
}

void SceneObject::SetActive(bool active)
{
    if (m_activeSelf == active) return;
    // Below an inactive parent the flag changes but the effective state stays false, so no hook
    // runs.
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
    // Starting at the new parent itself also catches an object being made its own parent.
    for (const SceneObject* at = parent; at; at = at->m_parent) {
        if (at == this) {
            Debug::LogError("\"" + m_name + "\" cannot be placed below itself.");
            return;
        }
    }
    // Both answers depend on the ancestors, so they must be read before the parent changes.
    const bool was = activeInHierarchy();
    const bool kept = IsDontDestroyOnLoad();
    // Siblings() picks the list from m_parent: the object must leave the old list before m_parent
    // changes and join the new one after. In between, this local pointer is the sole owner.
    std::unique_ptr<SceneObject> self = Siblings().Take(*this);
    m_parent = parent;
    // A child taken to the top stays in the set of objects it belonged to.
    if (!parent) m_keepOnLoad = kept;
    Siblings().Add(std::move(self));
    // A subtree without components leaves the component order as it was.
    if (HasComponentsBelow()) m_world->MarkOrderStale();
    if (was != activeInHierarchy()) RefreshSubtree();
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays)
{
    if (!worldPositionStays) {
        SetParent(parent);
        return;
    }
    const Vector3 position = m_transform.position();
    const Quaternion rotation = m_transform.rotation();
    const Vector3 scale = m_transform.lossyScale();
    SetParent(parent);
    // The one-argument form reports no refusal, so the parent is compared instead; a refused move
    // leaves the transform untouched.
    if (m_parent != parent) return;  // refused
    m_transform.SetPosition(position);
    m_transform.SetRotation(rotation);
    const Vector3 above = parent ? parent->transform().lossyScale() : Vector3{1, 1, 1};
    // Dividing by the parent's world scale gives the local scale: a world scale of 6 below a
    // parent scaled by 2 becomes 3. An axis the parent flattens to 0 keeps the undivided value.
    const auto unscale = [](float value, float by) { return by == 0 ? value : value / by; };
    m_transform.SetLocalScale({unscale(scale.x, above.x), unscale(scale.y, above.y), unscale(scale.z, above.z)});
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

// The count leaves out holes, so this is the last index once the list is compacted.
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
        // Returns on a failed step or on the last name. For "a/b", the first round finds "a" and
        // continues from it with "b"; "a/" ends with an empty name and so yields null.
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
    // Reconcile can run hooks that destroy the component, so the handle, not the reference, tells
    // the caller whether it survived.
    ObjectHandle<Component> handle(&added);
    m_components.Add(std::move(component));
    // The component is enlisted before its hooks can run, and the flag tells the world whether its
    // object is last in tree order.
    m_world->Enlist(added, EndsTreeOrder());
    added.Reconcile();
    return handle.IsAlive();
}

void SceneObject::Remove(Component& component)
{
    // The component leaves the list first and is destroyed when this pointer goes out of scope.
    std::unique_ptr<Component> doomed = m_components.Take(component);
}

SiblingList& SceneObject::Siblings() const { return m_parent ? m_parent->m_children : m_world->m_roots; }

bool SceneObject::HasComponentsBelow() const
{
    if (!m_components.Empty()) return true;
    for (const SceneObject* child : m_children)
        if (child->HasComponentsBelow()) return true;
    return false;
}

bool SceneObject::EndsTreeOrder() const
{
    // Any child comes later in tree order than its parent, so an object with children is never
    // last.
    if (!m_children.Empty()) return false;
    // Last() closes no holes, so this check is safe during iteration and costs one step per level.
    for (const SceneObject* at = this; at; at = at->m_parent)
        if (at->Siblings().Last() != at) return false;
    return true;
}

void SceneObject::PushComponents(HandleStack<Component>::Frame& frame) const
{
    for (Component* component : m_components) frame.Push(component);
}

void SceneObject::RefreshSubtree()
{
    // Hooks may reshape the tree: walk a snapshot and skip whatever died meanwhile. Only
    // objects with components have hooks to reconcile.
    HandleStack<SceneObject>::Frame objects(m_world->m_objectScratch);
    VisitSubtree([&objects](SceneObject& object) {
        if (!object.m_components.Empty()) objects.Push(&object);
    });
    for (std::size_t i = 0; i < objects.Size(); ++i) {
        SceneObject* object = objects[i];
        if (!object) continue;
        // Components are collected only when their object's turn comes, so ones added by earlier
        // hooks are included. Each is looked up again through its handle, as a hook may have
        // destroyed it or its object.
        HandleStack<Component>::Frame components(m_world->m_componentScratch);
        object->PushComponents(components);
        for (std::size_t j = 0; j < components.Size(); ++j)
            if (Component* live = components[j]) live->Reconcile();
    }
}

}  // namespace Engine
