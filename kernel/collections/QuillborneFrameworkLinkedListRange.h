// A run of consecutive nodes of a QuillborneFrameworkLinkedList, named by its first node and
// a terminal node that ends it without being part of it. Copied by value; it owns nothing.
#pragma once

#include "kernel/base/QuillborneFrameworkException.h"
#include "kernel/collections/QuillborneFrameworkLinkedList.h"

#include <cstddef>
#include <iterator>
#include <utility>

namespace Quillborne::Framework {

template <typename T>
class QuillborneFrameworkLinkedListRange {
public:
    using Node = QuillborneFrameworkLinkedListNode<T>;

    // Reads a node's value and steps past the node in one move, so the caller may remove
    // the node it has just been given without breaking the walk.
    class Enumerator {
    public:
        const T& Current() const { return m_CurrentValue; }
        bool MoveNext()
        {
            if (m_Current == nullptr || m_Current == m_Terminal) return false;
            m_CurrentValue = m_Current->Value;
            m_Current = m_Current->Next();
            return true;
        }
        void Reset()
        {
            m_Current = m_First;
            m_CurrentValue = T{};
        }

    private:
        friend class QuillborneFrameworkLinkedListRange;

        Enumerator(Node* first, Node* terminal) : m_First(first), m_Terminal(terminal), m_Current(first) {}

        Node* m_First;
        Node* m_Terminal;
        Node* m_Current;
        T m_CurrentValue{};
    };

    // Range-for over the run, with the same step-past-then-yield walk as Enumerator.
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;

        explicit Iterator(Enumerator enumerator) : m_Enumerator(std::move(enumerator)) { ++*this; }

        const T& operator*() const { return m_Enumerator.Current(); }
        const T* operator->() const { return &m_Enumerator.Current(); }
        Iterator& operator++()
        {
            m_AtEnd = !m_Enumerator.MoveNext();
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(std::default_sentinel_t) const { return m_AtEnd; }

    private:
        Enumerator m_Enumerator;
        bool m_AtEnd = false;
    };

    QuillborneFrameworkLinkedListRange() = default;
    QuillborneFrameworkLinkedListRange(Node* first, Node* terminal) : m_First(first), m_Terminal(terminal)
    {
        if (!IsValid()) throw QuillborneFrameworkException("Range is invalid.");
    }

    bool IsValid() const { return m_First != nullptr && m_Terminal != nullptr && m_First != m_Terminal; }
    Node* First() const { return m_First; }
    Node* Terminal() const { return m_Terminal; }

    int Count() const
    {
        if (!IsValid()) return 0;
        int count = 0;
        for (Node* node = m_First; node != nullptr && node != m_Terminal; node = node->Next()) ++count;
        return count;
    }

    bool Contains(const T& value) const
    {
        if (!IsValid()) return false;
        for (Node* node = m_First; node != nullptr && node != m_Terminal; node = node->Next()) {
            if (node->Value == value) return true;
        }
        return false;
    }

    Enumerator GetEnumerator() const
    {
        if (!IsValid()) throw QuillborneFrameworkException("Range is invalid.");
        return Enumerator(m_First, m_Terminal);
    }
    Iterator begin() const { return Iterator(GetEnumerator()); }
    std::default_sentinel_t end() const { return std::default_sentinel; }

private:
    Node* m_First = nullptr;
    Node* m_Terminal = nullptr;
};

}  // namespace Quillborne::Framework
