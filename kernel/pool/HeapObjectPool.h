// Process-wide stacks of reusable objects, one per type, telling objects that implement
// IHeapObjectInterface when they are made, taken and given back. Objects travel as
// std::unique_ptr, so one given back cannot be kept or handed out twice. Not thread-safe.
#pragma once

#include "kernel/pool/IHeapObjectInterface.h"

#include <any>
#include <concepts>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Quillborne::Framework {

// HeapObjectPool<> (no type) is the companion that pools text-to-object dictionaries.
template <typename T = void>
class HeapObjectPool {
public:
    HeapObjectPool() = delete;

    static std::unique_ptr<T> GetObject()
    {
        if (s_pool.empty()) {
            auto made = std::make_unique<T>();
            if constexpr (std::derived_from<T, IHeapObjectInterface>) {
                made->OnInit();
                made->OnPop();
            }
            return made;
        }
        std::unique_ptr<T> object = std::move(s_pool.back());
        s_pool.pop_back();
        if constexpr (std::derived_from<T, IHeapObjectInterface>) object->OnPop();
        return object;
    }

    // A null object is ignored.
    static void PutObject(std::unique_ptr<T> obj)
    {
        if (obj == nullptr) return;
        if constexpr (std::derived_from<T, IHeapObjectInterface>) obj->OnPush();
        s_pool.push_back(std::move(obj));
    }

    static int GetCount() { return static_cast<int>(s_pool.size()); }

private:
    static inline std::vector<std::unique_ptr<T>> s_pool;
};

using SODictionary = std::unordered_map<std::string, std::any>;

template <>
class HeapObjectPool<void> {
public:
    HeapObjectPool() = delete;

    static std::unique_ptr<SODictionary> GetSODict();
    // Empties the dictionary before pooling it; a null one is ignored.
    static void PutSODict(std::unique_ptr<SODictionary> dict);
};

}  // namespace Quillborne::Framework
