// A scene object: a named node of the scene tree with an active flag, a layer and
// components. Objects are made and owned by their World.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/ComponentList.h"
#include "platform/engine/HandleStack.h"
#include "platform/engine/ObjectHandle.h"
#include "platform/engine/SiblingList.h"
#include "platform/engine/Transform.h"

#include <cstddef>
#include <cstdint>

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

class World;

class SceneObject final : public Trackable {
public:
    // Only a World makes scene objects.
    class Key {
        friend class World;
        Key() = default;
    };
    SceneObject(Key, World& world, std::string name);
    ~SceneObject();

    // Scene objects come and go by the thousand: their storage is pooled.
    static void* operator new(std::size_t size);
    static void operator delete(void* block) noexcept;

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    int layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }

    void SetActive(bool active);
    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const;

    // nullptr makes the object top-level. Refused for a parent below the object itself,
    // of another world, or while either is being destroyed.
    // This form keeps the local position, rotation and scale.
    void SetParent(SceneObject* parent);
    // With worldPositionStays the object keeps its world position, rotation and (as far as the
    // new parent's scale allows) its scale; without, it is the one-argument form.
    void SetParent(SceneObject* parent, bool worldPositionStays);
    SceneObject* Parent() const { return m_parent; }
    SceneObject& Root();
    int ChildCount() const { return m_children.Count(); }
    SceneObject* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Direct children only, active or not.
    SceneObject* FindChild(std::string_view name) const;
    // "a/b/c" below this object, active or not; nothing for an empty name anywhere in the path.
    SceneObject* Find(std::string_view path) const;

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }

    World& GetWorld() const { return *m_world; }
    bool IsDontDestroyOnLoad() const;
    ObjectHandle<SceneObject> Handle() { return ObjectHandle<SceneObject>(this); }

    // Null when the new component's Awake destroyed it at once.
    template <class T, class... A>
    T* AddComponent(A&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Engine::Component");
        auto component = std::make_unique<T>(std::forward<A>(args)...);
        T* added = component.get();
        return Attach(std::move(component)) ? added : nullptr;
    }

    template <class T>
    T* GetComponent() const
    {
        for (Component* component : m_components)
            if (auto* match = dynamic_cast<T*>(component)) return match;
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const
    {
        std::vector<T*> found;
        for (Component* component : m_components)
            if (auto* match = dynamic_cast<T*>(component)) found.push_back(match);
        return found;
    }

private:
    friend class World;
    friend class Component;
    friend class SiblingList;

    bool Attach(std::unique_ptr<Component> component);
    void Remove(Component& component);
    SiblingList& Siblings() const;
    // This object, then its children's subtrees in order. Visits may not reshape the tree.
    template <class Visit>
    void VisitSubtree(Visit&& visit)
    {
        visit(*this);
        for (SceneObject* child : m_children) child->VisitSubtree(visit);
    }
    bool HasComponentsBelow() const;
    // The last object of the world's tree order (no children, last of every sibling list above).
    bool EndsTreeOrder() const;
    void PushComponents(HandleStack<Component>::Frame& frame) const;
    // Hooks follow a change of activeInHierarchy through the whole subtree.
    void RefreshSubtree();

    World* m_world;
    std::string m_name;
    SceneObject* m_parent = nullptr;
    SiblingList m_children;
    std::uint32_t m_siblingSlot = 0;  // the place in the parent's (or the world's) list
    ComponentList m_components;
    Transform m_transform{*this};
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_keepOnLoad = false;  // read on roots only
    bool m_pendingDestroy = false;
    bool m_destroying = false;
};

}  // namespace Engine
