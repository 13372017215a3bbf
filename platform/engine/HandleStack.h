// Scratch space for walks that call hooks (destruction, activation): a walk pushes handles
// of what it will visit, reads them back by index while nested walks push and pop above
// them, and pops its own when it ends. One buffer serves every depth, so once it has grown
// a walk allocates nothing.
#pragma once

#include "platform/engine/ObjectHandle.h"

#include <cstddef>
#include <vector>

namespace Engine {

template <class T>
class HandleStack {
public:
    // One walk's share of the stack. Push only while no later frame is open.
    class Frame {
    public:
        explicit Frame(HandleStack& stack) : m_items(stack.m_items), m_base(stack.m_items.size()) {}
        Frame(const Frame&) = delete;
        Frame& operator=(const Frame&) = delete;
        ~Frame() { m_items.resize(m_base); }

        void Push(T* object) { m_items.emplace_back(object); }
        std::size_t Size() const { return m_items.size() - m_base; }
        // Null once that object is gone.
        T* operator[](std::size_t index) const { return m_items[m_base + index].Get(); }

    private:
        std::vector<ObjectHandle<T>>& m_items;
        std::size_t m_base;
    };

private:
    std::vector<ObjectHandle<T>> m_items;
};

}  // namespace Engine
