// The reference pool: one first-in first-out queue of free objects per concrete class,
// safe from any thread. Release takes the object back (it must come from Acquire or
// from the heap); an object already free is never queued twice.
#pragma once

#include "kernel/reference/IReference.h"
#include "kernel/reference/ReferenceCollection.h"
#include "kernel/reference/ReferencePoolInfo.h"
#include "platform/reflect/TypeRegistry.h"

#include <type_traits>
#include <typeindex>
#include <vector>

namespace Quillborne::Framework {

class ReferencePool {
public:
    // A class known by value at run time (the type-taking overloads).
    using ReferenceType = Engine::Reflect::TypeRegistry<IReference>::Entry;

    template <typename T>
    static const ReferenceType* TypeOf() { return &Engine::Reflect::TypeRegistry<IReference>::Instance().Register<T>(); }

    static bool EnableStrictCheck();
    static void SetEnableStrictCheck(bool value);
    static int Count();
    static std::vector<ReferencePoolInfo> GetAllReferencePoolInfos();
    static void ClearAll();

    template <typename T>
    static T* Acquire()
    {
        return static_cast<T*>(Live(CollectionOf<T>()).Acquire());
    }
    static IReference* Acquire(const ReferenceType* referenceType);

    static void Release(IReference* reference)
    {
        // Inline for an object whose class is in use since the last ClearAll; the rest out of line.
        ReferenceCollection* collection = reference != nullptr ? reference->m_Collection : nullptr;
        if (collection == nullptr || !collection->registered.load(std::memory_order_acquire)) return ReleaseSlow(reference);
        reference->Clear();
        if (!collection->Release(reference)) RefuseSecondRelease();
    }

    template <typename T>
    static void Add(int count) { Live(CollectionOf<T>()).Add(count); }
    static void Add(const ReferenceType* referenceType, int count);

    template <typename T>
    static void Remove(int count) { Live(CollectionOf<T>()).Remove(count); }
    static void Remove(const ReferenceType* referenceType, int count);

    template <typename T>
    static void RemoveAll() { Live(CollectionOf<T>()).RemoveAll(); }
    static void RemoveAll(const ReferenceType* referenceType);

private:
    template <typename T>
    static ReferenceCollection& CollectionOf()
    {
        static_assert(std::is_base_of_v<IReference, T> && !std::is_abstract_v<T>,
                      "pooled classes are non-abstract IReference classes");
        // Looked up once per class: collections live for the whole process.
        static ReferenceCollection& collection =
            FindCollection(typeid(T), Engine::Reflect::FullName<T>(), [] { return static_cast<IReference*>(new T()); });
        return collection;
    }

    static ReferenceCollection& FindCollection(std::type_index type, const std::string& typeName,
                                               ReferenceCollection::Factory factory);
    static ReferenceCollection& CollectionOf(const ReferenceType* referenceType);
    // Puts a collection back into the registry after ClearAll took it out.
    static ReferenceCollection& Live(ReferenceCollection& collection)
    {
        if (!collection.registered.load(std::memory_order_acquire)) Register(collection);
        return collection;
    }
    static void Register(ReferenceCollection& collection);
    static void ReleaseSlow(IReference* reference);
    static void RefuseSecondRelease();
};

}  // namespace Quillborne::Framework
