// Maps a key to several values. All values of all keys share one recycling linked list; each
// key owns a run of consecutive nodes closed by a terminal node of its own, so adding to a key
// is one lookup and one link, and removal walks only that key's run.
#pragma once

#include "kernel/base/QuillborneFrameworkException.h"
#include "kernel/collections/QuillborneFrameworkLinkedList.h"
#include "kernel/collections/QuillborneFrameworkLinkedListRange.h"

#include <cstddef>
#include <functional>
#include <iterator>
#include <unordered_map>
#include <utility>

namespace Quillborne::Framework {

template <typename TKey, typename TValue, typename THash = std::hash<TKey>, typename TKeyEqual = std::equal_to<TKey>>
class QuillborneFrameworkMultiDictionary {
public:
    using Node = QuillborneFrameworkLinkedListNode<TValue>;
    using Range = QuillborneFrameworkLinkedListRange<TValue>;
    using Map = std::unordered_map<TKey, Range, THash, TKeyEqual>;

    // Walks the (key, range) pairs in the map's own order. Adding or removing a key while an
    // iterator is in use would invalidate the map's iterators, so its next step throws instead.
    class ConstIterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = typename Map::value_type;
        using difference_type = std::ptrdiff_t;
        using pointer = const value_type*;
        using reference = const value_type&;

        ConstIterator() = default;

        const value_type& operator*() const
        {
            CheckVersion();
            return *m_Position;
        }
        const value_type* operator->() const { return &**this; }
        ConstIterator& operator++()
        {
            CheckVersion();
            ++m_Position;
            return *this;
        }
        ConstIterator operator++(int)
        {
            ConstIterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const ConstIterator& other) const { return m_Position == other.m_Position; }

    private:
        friend class QuillborneFrameworkMultiDictionary;

        ConstIterator(const QuillborneFrameworkMultiDictionary* owner, typename Map::const_iterator position)
            : m_Owner(owner), m_Position(position), m_Version(owner->m_Version) {}

        void CheckVersion() const
        {
            if (m_Owner->m_Version != m_Version) {
                throw QuillborneFrameworkException("Collection was modified during enumeration.");
            }
        }

        const QuillborneFrameworkMultiDictionary* m_Owner = nullptr;
        typename Map::const_iterator m_Position{};
        unsigned m_Version = 0;
    };

    QuillborneFrameworkMultiDictionary() = default;
    QuillborneFrameworkMultiDictionary(const QuillborneFrameworkMultiDictionary&) = delete;
    QuillborneFrameworkMultiDictionary& operator=(const QuillborneFrameworkMultiDictionary&) = delete;

    int Count() const { return static_cast<int>(m_Dictionary.size()); }

    // The key's range, or the invalid default range when the key is absent.
    Range operator[](const TKey& key) const
    {
        auto found = m_Dictionary.find(key);
        return found != m_Dictionary.end() ? found->second : Range();
    }

    bool Contains(const TKey& key) const { return m_Dictionary.find(key) != m_Dictionary.end(); }
    bool Contains(const TKey& key, const TValue& value) const
    {
        auto found = m_Dictionary.find(key);
        return found != m_Dictionary.end() && found->second.Contains(value);
    }
    bool TryGetValue(const TKey& key, Range& range) const
    {
        auto found = m_Dictionary.find(key);
        range = found != m_Dictionary.end() ? found->second : Range();
        return found != m_Dictionary.end();
    }

    void Add(const TKey& key, TValue value)
    {
        auto found = m_Dictionary.find(key);
        if (found != m_Dictionary.end()) {
            m_LinkedList.AddBefore(found->second.Terminal(), std::move(value));
            return;
        }
        Node* first = m_LinkedList.AddLast(std::move(value));
        Node* terminal = nullptr;
        try {
            terminal = m_LinkedList.AddLast(TValue{});
            m_Dictionary.emplace(key, Range(first, terminal));
        } catch (...) {
            // A run without a key (or a key without its terminal) would break every later lookup.
            if (terminal != nullptr) m_LinkedList.Remove(terminal);
            m_LinkedList.Remove(first);
            throw;
        }
        ++m_Version;
    }

    // Removes the first node of the key's run whose value equals `value`.
    bool Remove(const TKey& key, const TValue& value)
    {
        auto found = m_Dictionary.find(key);
        if (found == m_Dictionary.end()) return false;
        Node* node = FindInRun(found->second, [&](const Node* candidate) { return candidate->Value == value; });
        if (node == nullptr) return false;
        RemoveFromRun(found, node);
        return true;
    }

    // Removes exactly this node, when it is one of the key's values (never its terminal).
    bool Remove(const TKey& key, Node* node)
    {
        if (node == nullptr) return false;
        auto found = m_Dictionary.find(key);
        if (found == m_Dictionary.end()) return false;
        if (FindInRun(found->second, [&](const Node* candidate) { return candidate == node; }) == nullptr) return false;
        RemoveFromRun(found, node);
        return true;
    }

    // The first node of the key's run that holds `value`, or nullptr.
    Node* FindNode(const TKey& key, const TValue& value) const
    {
        auto found = m_Dictionary.find(key);
        if (found == m_Dictionary.end()) return nullptr;
        return FindInRun(found->second, [&](const Node* candidate) { return candidate->Value == value; });
    }

    bool RemoveAll(const TKey& key)
    {
        auto found = m_Dictionary.find(key);
        if (found == m_Dictionary.end()) return false;
        Range range = found->second;
        m_Dictionary.erase(found);
        ++m_Version;
        Node* node = range.First();
        for (;;) {
            Node* next = node->Next();
            bool terminal = node == range.Terminal();
            m_LinkedList.Remove(node);
            if (terminal) break;
            node = next;
        }
        return true;
    }

    // Every node, terminals included, goes to the shared list's free queue.
    void Clear()
    {
        m_Dictionary.clear();
        ++m_Version;
        m_LinkedList.Clear();
    }

    const QuillborneFrameworkLinkedList<TValue>& LinkedList() const { return m_LinkedList; }

    ConstIterator begin() const { return ConstIterator(this, m_Dictionary.begin()); }
    ConstIterator end() const { return ConstIterator(this, m_Dictionary.end()); }

private:
    template <typename Match>
    static Node* FindInRun(const Range& range, Match match)
    {
        for (Node* node = range.First(); node != nullptr && node != range.Terminal(); node = node->Next()) {
            if (match(node)) return node;
        }
        return nullptr;
    }

    // `node` is one of the run's values; keeps the stored range starting at the first value left.
    void RemoveFromRun(typename Map::iterator found, Node* node)
    {
        Range range = found->second;
        if (node == range.First()) {
            if (node->Next() == range.Terminal()) {
                m_LinkedList.Remove(range.Terminal());
                m_Dictionary.erase(found);
                ++m_Version;
            } else {
                found->second = Range(node->Next(), range.Terminal());
            }
        }
        m_LinkedList.Remove(node);
    }

    QuillborneFrameworkLinkedList<TValue> m_LinkedList;
    Map m_Dictionary;
    unsigned m_Version = 0;
};

}  // namespace Quillborne::Framework
