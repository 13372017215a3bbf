// The ordered children of a scene object, or the top-level objects of a world. Taking an
// object out leaves a hole that the next query by position closes, so that destroying many
// objects one after another costs each a constant time instead of a shift of the rest.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class SceneObject;

class SiblingList {
public:
    // Visits the objects in order, skipping holes. Ask no position while iterating: that
    // closes the holes under the iterator.
    class Iterator {
    public:
        using Items = std::vector<std::unique_ptr<SceneObject>>;
        Iterator(Items::const_iterator at, Items::const_iterator end) : m_at(at), m_end(end) { Skip(); }
        SceneObject* operator*() const { return m_at->get(); }
        Iterator& operator++()
        {
            ++m_at;
            Skip();
            return *this;
        }
        bool operator==(const Iterator& other) const { return m_at == other.m_at; }

    private:
        void Skip()
        {
            while (m_at != m_end && !*m_at) ++m_at;
        }
        Items::const_iterator m_at;
        Items::const_iterator m_end;
    };

    SiblingList() = default;
    SiblingList(const SiblingList&) = delete;
    SiblingList& operator=(const SiblingList&) = delete;
    ~SiblingList();

    void Add(std::unique_ptr<SceneObject> object);
    // The object, out of the list (it must be in it).
    std::unique_ptr<SceneObject> Take(SceneObject& object);
    // Destroys every object, in order.
    void Clear();

    int Count() const { return static_cast<int>(m_items.size()) - m_holes; }
    bool Empty() const { return m_items.empty(); }
    // Null outside [0, Count()).
    SceneObject* At(int index) const;
    int IndexOf(const SceneObject& object) const;
    // To `index`, clamped to the list; returns whether the order changed.
    bool Move(SceneObject& object, int index);
    // The list never ends in a hole.
    SceneObject* Last() const { return m_items.empty() ? nullptr : m_items.back().get(); }

    Iterator begin() const { return {m_items.begin(), m_items.end()}; }
    Iterator end() const { return {m_items.end(), m_items.end()}; }

private:
    void Compact() const;
    void Renumber(std::size_t from, std::size_t to) const;

    // Closing holes changes no order, so queries that need it may do it on a const list.
    mutable std::vector<std::unique_ptr<SceneObject>> m_items;
    mutable int m_holes = 0;
};

}  // namespace Engine
