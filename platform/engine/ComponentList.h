// The components of one scene object, in the order they were added. Nearly every object has
// one, kept in place, so that making an object with a component allocates no list.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace Engine {

class Component;

class ComponentList {
public:
    class Iterator {
    public:
        Iterator(const ComponentList& list, std::size_t at) : m_list(&list), m_at(at) {}
        Component* operator*() const { return (*m_list)[m_at]; }
        Iterator& operator++()
        {
            ++m_at;
            return *this;
        }
        bool operator==(const Iterator& other) const { return m_at == other.m_at; }

    private:
        const ComponentList* m_list;
        std::size_t m_at;
    };

    ComponentList() = default;
    ComponentList(const ComponentList&) = delete;
    ComponentList& operator=(const ComponentList&) = delete;
    ~ComponentList();

    void Add(std::unique_ptr<Component> component);
    // The component, out of the list; null when it is not in it.
    std::unique_ptr<Component> Take(const Component& component);
    // Destroys every component, in order.
    void Clear();

    bool Empty() const { return !m_first; }
    std::size_t Size() const { return m_first ? 1 + m_rest.size() : 0; }
    Component* operator[](std::size_t index) const { return index == 0 ? m_first.get() : m_rest[index - 1].get(); }

    Iterator begin() const { return {*this, 0}; }
    Iterator end() const { return {*this, Size()}; }

private:
    std::unique_ptr<Component> m_first;
    std::vector<std::unique_ptr<Component>> m_rest;
};

}  // namespace Engine
