// A doubly linked list that recycles its nodes through a queue of free nodes, so that code
// which adds and removes values all the time stops allocating once the queue is warm.
#pragma once

#include "kernel/base/QuillborneFrameworkException.h"

#include <cstddef>
#include <deque>
#include <iterator>
#include <memory>
#include <span>
#include <utility>

namespace Quillborne::Framework {

template <typename T>
class QuillborneFrameworkLinkedList;

// One node of a QuillborneFrameworkLinkedList. Nodes live on the heap, so a pointer to a node
// stays valid while the node moves between the list and its free queue; only
// ClearCachedNodes or the end of the list destroys it.
template <typename T>
class QuillborneFrameworkLinkedListNode {
public:
    QuillborneFrameworkLinkedListNode() = default;
    explicit QuillborneFrameworkLinkedListNode(T value) : Value(std::move(value)) {}
    QuillborneFrameworkLinkedListNode(const QuillborneFrameworkLinkedListNode&) = delete;
    QuillborneFrameworkLinkedListNode& operator=(const QuillborneFrameworkLinkedListNode&) = delete;

    QuillborneFrameworkLinkedListNode* Previous() const { return m_Previous; }
    QuillborneFrameworkLinkedListNode* Next() const { return m_Next; }
    // The owning list, or nullptr while the node is free.
    QuillborneFrameworkLinkedList<T>* List() const { return m_List; }

    T Value{};

private:
    friend class QuillborneFrameworkLinkedList<T>;

    QuillborneFrameworkLinkedListNode* m_Previous = nullptr;
    QuillborneFrameworkLinkedListNode* m_Next = nullptr;
    QuillborneFrameworkLinkedList<T>* m_List = nullptr;
};

template <typename T>
class QuillborneFrameworkLinkedList {
public:
    using Node = QuillborneFrameworkLinkedListNode<T>;

    // Walks the values from first to last. Any change to the list's links while an
    // iterator is in use makes its next step throw instead of wandering into free nodes.
    class ConstIterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        ConstIterator() = default;

        const T& operator*() const
        {
            CheckVersion();
            return m_Node->Value;
        }
        const T* operator->() const { return &**this; }
        ConstIterator& operator++()
        {
            CheckVersion();
            m_Node = m_Node->m_Next;
            return *this;
        }
        ConstIterator operator++(int)
        {
            ConstIterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const ConstIterator& other) const { return m_Node == other.m_Node; }

    private:
        friend class QuillborneFrameworkLinkedList;

        ConstIterator(const QuillborneFrameworkLinkedList* list, Node* node)
            : m_List(list), m_Node(node), m_Version(list->m_Version) {}

        void CheckVersion() const
        {
            if (m_List->m_Version != m_Version) {
                throw QuillborneFrameworkException("Collection was modified during enumeration.");
            }
        }

        const QuillborneFrameworkLinkedList* m_List = nullptr;
        Node* m_Node = nullptr;
        unsigned m_Version = 0;
    };

    QuillborneFrameworkLinkedList() = default;
    QuillborneFrameworkLinkedList(const QuillborneFrameworkLinkedList&) = delete;
    QuillborneFrameworkLinkedList& operator=(const QuillborneFrameworkLinkedList&) = delete;
    ~QuillborneFrameworkLinkedList()
    {
        while (m_First != nullptr) {
            Node* next = m_First->m_Next;
            std::unique_ptr<Node> owned(m_First);
            m_First = next;
        }
    }

    int Count() const { return m_Count; }
    int CachedNodeCount() const { return static_cast<int>(m_CachedNodes.size()); }
    bool IsReadOnly() const { return false; }
    Node* First() const { return m_First; }
    Node* Last() const { return m_Last; }

    void Add(T value) { AddLast(std::move(value)); }

    Node* AddFirst(T value) { return LinkBefore(m_First, Acquire(std::move(value))); }
    Node* AddLast(T value) { return LinkBefore(nullptr, Acquire(std::move(value))); }
    // The reference node is checked before a free node is taken, so a refused call loses nothing.
    Node* AddBefore(Node* node, T value)
    {
        CheckOwned(node);
        return LinkBefore(node, Acquire(std::move(value)));
    }
    Node* AddAfter(Node* node, T value)
    {
        CheckOwned(node);
        return LinkBefore(node->m_Next, Acquire(std::move(value)));
    }

    // Link a node the caller made; the list owns it from then on and recycles it on removal.
    // A refused node stays with the caller.
    Node* AddFirst(std::unique_ptr<Node>&& newNode)
    {
        CheckFree(newNode);
        return LinkBefore(m_First, std::move(newNode));
    }
    Node* AddLast(std::unique_ptr<Node>&& newNode)
    {
        CheckFree(newNode);
        return LinkBefore(nullptr, std::move(newNode));
    }
    Node* AddBefore(Node* node, std::unique_ptr<Node>&& newNode)
    {
        CheckOwned(node);
        CheckFree(newNode);
        return LinkBefore(node, std::move(newNode));
    }
    Node* AddAfter(Node* node, std::unique_ptr<Node>&& newNode)
    {
        CheckOwned(node);
        CheckFree(newNode);
        return LinkBefore(node->m_Next, std::move(newNode));
    }

    bool Remove(const T& value)
    {
        Node* node = Find(value);
        if (node == nullptr) return false;
        Release(Unlink(node));
        return true;
    }
    void Remove(Node* node)
    {
        CheckOwned(node);
        Release(Unlink(node));
    }
    void RemoveFirst()
    {
        if (m_First == nullptr) throw QuillborneFrameworkException("First is invalid.");
        Release(Unlink(m_First));
    }
    void RemoveLast()
    {
        if (m_Last == nullptr) throw QuillborneFrameworkException("Last is invalid.");
        Release(Unlink(m_Last));
    }

    // Every node goes to the free queue, first to last, so the next insertions reuse them in list order.
    void Clear()
    {
        while (m_First != nullptr) Release(Unlink(m_First));
    }
    void ClearCachedNodes() { m_CachedNodes.clear(); }

    bool Contains(const T& value) const { return Find(value) != nullptr; }
    Node* Find(const T& value) const
    {
        for (Node* node = m_First; node != nullptr; node = node->m_Next) {
            if (node->Value == value) return node;
        }
        return nullptr;
    }
    Node* FindLast(const T& value) const
    {
        for (Node* node = m_Last; node != nullptr; node = node->m_Previous) {
            if (node->Value == value) return node;
        }
        return nullptr;
    }
    void CopyTo(std::span<T> array, int index) const
    {
        if (index < 0 || static_cast<std::size_t>(index) > array.size()) {
            throw QuillborneFrameworkException("Index is invalid.");
        }
        if (array.size() - static_cast<std::size_t>(index) < static_cast<std::size_t>(m_Count)) {
            throw QuillborneFrameworkException("Array is too small.");
        }
        for (Node* node = m_First; node != nullptr; node = node->m_Next) array[index++] = node->Value;
    }

    ConstIterator begin() const { return ConstIterator(this, m_First); }
    ConstIterator end() const { return ConstIterator(this, nullptr); }

private:
    void CheckOwned(const Node* node) const
    {
        if (node == nullptr || node->m_List != this) throw QuillborneFrameworkException("Node is invalid.");
    }
    static void CheckFree(std::unique_ptr<Node>& newNode)
    {
        if (newNode == nullptr) throw QuillborneFrameworkException("Node is invalid.");
        if (newNode->m_List != nullptr) {
            // Some list owns this node already; letting the pointer delete it would free a linked node.
            newNode.release();
            throw QuillborneFrameworkException("Node is invalid.");
        }
    }

    std::unique_ptr<Node> Acquire(T value)
    {
        if (m_CachedNodes.empty()) return std::make_unique<Node>(std::move(value));
        // Set the value before popping: if the assignment throws, the node stays queued.
        m_CachedNodes.front()->Value = std::move(value);
        std::unique_ptr<Node> node = std::move(m_CachedNodes.front());
        m_CachedNodes.pop_front();
        return node;
    }
    void Release(std::unique_ptr<Node> node)
    {
        node->Value = T{};
        m_CachedNodes.push_back(std::move(node));
    }

    // Links before `next`, or at the end when `next` is nullptr.
    Node* LinkBefore(Node* next, std::unique_ptr<Node> owned)
    {
        Node* node = owned.release();
        Node* previous = next != nullptr ? next->m_Previous : m_Last;
        node->m_Previous = previous;
        node->m_Next = next;
        node->m_List = this;
        (previous != nullptr ? previous->m_Next : m_First) = node;
        (next != nullptr ? next->m_Previous : m_Last) = node;
        ++m_Count;
        ++m_Version;
        return node;
    }
    std::unique_ptr<Node> Unlink(Node* node)
    {
        (node->m_Previous != nullptr ? node->m_Previous->m_Next : m_First) = node->m_Next;
        (node->m_Next != nullptr ? node->m_Next->m_Previous : m_Last) = node->m_Previous;
        node->m_Previous = nullptr;
        node->m_Next = nullptr;
        node->m_List = nullptr;
        --m_Count;
        ++m_Version;
        return std::unique_ptr<Node>(node);
    }

    Node* m_First = nullptr;
    Node* m_Last = nullptr;
    int m_Count = 0;
    unsigned m_Version = 0;
    std::deque<std::unique_ptr<Node>> m_CachedNodes;
};

}  // namespace Quillborne::Framework
