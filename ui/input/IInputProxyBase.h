// The switch every input proxy obeys: while IsActive is false no proxy dispatches anything
// (registrations stay in place). Also hands out pooled event records.
#pragma once

#include "kernel/pool/HeapObjectPool.h"
#include "ui/input/IInputEventBase.h"

#include <concepts>
#include <memory>
#include <string>
#include <utility>

namespace Quillborne::Framework::UI {

class IInputProxyBase {
public:
    IInputProxyBase() = delete;

    static bool IsActive() { return s_isActive; }
    static void IsActive(bool value) { s_isActive = value; }

    // A record of class T from its pool with m_eventKey = eventKey. Give it back with PutEvent
    // once delivered (or keep it).
    template <std::derived_from<IInputEventBase> T>
    static std::unique_ptr<T> GetEvent(std::string eventKey)
    {
        std::unique_ptr<T> record = HeapObjectPool<T>::GetObject();
        record->Reset();
        record->m_eventKey = std::move(eventKey);
        return record;
    }

    template <std::derived_from<IInputEventBase> T>
    static void PutEvent(std::unique_ptr<T> record)
    {
        HeapObjectPool<T>::PutObject(std::move(record));
    }

private:
    static inline bool s_isActive = true;
};

}  // namespace Quillborne::Framework::UI
