// A map from a key to the list of its values that keeps the buffers of emptied lists for the next
// new key, so keys that come and go do not allocate each time. Not thread-safe.
#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <functional>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Quillborne::Framework {

template <typename T, typename K, typename Hash = std::hash<T>, typename KeyEqual = std::equal_to<T>>
class UnOrderMultiMap {
public:
    using List = std::vector<K>;
    using Dictionary = std::unordered_map<T, List, Hash, KeyEqual>;

    // A list is kept while 100 or fewer wait, so the queue tops out at 101.
    static constexpr std::size_t kMaxQueuedLists = 101;
    static constexpr const char* kEmptySequenceMessage = "Sequence contains no elements";

    void Add(const T& t, K k)
    {
        auto found = m_dictionary.find(t);
        if (found != m_dictionary.end()) {
            found->second.push_back(std::move(k));
            return;
        }
        // Filled before it joins the map: a key never appears with an empty list of ours.
        List list = Fetch();
        list.push_back(std::move(k));
        m_dictionary.emplace(t, std::move(list));
    }

    // Removes the first value equal to k; an emptied list is recycled and its key removed.
    bool Remove(const T& t, const K& k)
    {
        auto found = m_dictionary.find(t);
        if (found == m_dictionary.end()) return false;
        List& list = found->second;
        auto value = std::find(list.begin(), list.end(), k);
        if (value == list.end()) return false;
        list.erase(value);
        if (list.empty()) {
            Recycle(std::move(list));
            m_dictionary.erase(found);
        }
        return true;
    }

    bool Remove(const T& t)
    {
        auto found = m_dictionary.find(t);
        if (found == m_dictionary.end()) return false;
        Recycle(std::move(found->second));
        m_dictionary.erase(found);
        return true;
    }

    // The key's own list, or nullptr when absent. Valid until the key is removed or the map
    // cleared; emptying it through here leaves the key in place.
    List* operator[](const T& t)
    {
        auto found = m_dictionary.find(t);
        return found != m_dictionary.end() ? &found->second : nullptr;
    }
    const List* operator[](const T& t) const
    {
        auto found = m_dictionary.find(t);
        return found != m_dictionary.end() ? &found->second : nullptr;
    }

    // A copy of the key's values; empty when absent.
    List GetAll(const T& t) const
    {
        auto found = m_dictionary.find(t);
        return found != m_dictionary.end() ? found->second : List();
    }

    // The key's first value, or a value-initialised K when absent or emptied.
    K GetOne(const T& t) const
    {
        auto found = m_dictionary.find(t);
        if (found == m_dictionary.end() || found->second.empty()) return K{};
        return found->second.front();
    }

    bool Contains(const T& t, const K& k) const
    {
        auto found = m_dictionary.find(t);
        return found != m_dictionary.end() &&
               std::find(found->second.begin(), found->second.end(), k) != found->second.end();
    }

    bool ContainsKey(const T& t) const { return m_dictionary.find(t) != m_dictionary.end(); }

    int Count() const { return static_cast<int>(m_dictionary.size()); }

    const Dictionary& GetDictionary() const { return m_dictionary; }

    // Throws std::out_of_range on an empty map.
    typename Dictionary::value_type& First()
    {
        if (m_dictionary.empty()) throw std::out_of_range(kEmptySequenceMessage);
        return *m_dictionary.begin();
    }

    void Clear()
    {
        for (auto& entry : m_dictionary) Recycle(std::move(entry.second));
        m_dictionary.clear();
    }

    int RecycledListCount() const { return static_cast<int>(m_queue.size()); }

private:
    List Fetch()
    {
        if (m_queue.empty()) return List();
        List list = std::move(m_queue.front());
        m_queue.pop_front();
        return list;
    }

    void Recycle(List&& list)
    {
        if (m_queue.size() >= kMaxQueuedLists) return;
        list.clear();
        m_queue.push_back(std::move(list));
    }

    Dictionary m_dictionary;
    std::deque<List> m_queue;
};

}  // namespace Quillborne::Framework
