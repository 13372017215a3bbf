// Registration records: one listener under one event key, made by InputUIEventProxy, kept by
// the widget that registered it. They are pooled: a record is held through a
// RegisterInfoHandle, and dropping the handle unregisters the record (when it still is) and
// gives it back to its pool, so a record is never pooled twice nor used after it went back.
// RemoveListener() unregisters and may be called any number of times.
//
// InputEventRegisterInfo<> is the base (the key alone); InputEventRegisterInfo<T> adds the
// typed handler of event class T and registers it with InputManager.
#pragma once

#include "kernel/pool/HeapObjectPool.h"
#include "kernel/pool/IHeapObjectInterface.h"
#include "ui/input/InputEventHandle.h"
#include "ui/input/InputManager.h"

#include <memory>
#include <string>

namespace Quillborne::Framework::UI {

template <typename T = void>
class InputEventRegisterInfo;

template <>
class InputEventRegisterInfo<void> : public IHeapObjectInterface {
public:
    ~InputEventRegisterInfo() override = default;

    std::string eventKey;

    virtual void AddListener() {}
    virtual void RemoveListener() {}
    // True from AddListener() to RemoveListener().
    bool registered() const { return m_registered; }

    void OnInit() override {}
    void OnPop() override {}
    void OnPush() override {}

    // The deleter of RegisterInfoHandle.
    struct Recycler {
        void operator()(InputEventRegisterInfo<>* record) const noexcept;
    };

protected:
    InputEventRegisterInfo() = default;

    // Clears the record and puts it back in the pool of its own class.
    virtual void Recycle() = 0;

    template <typename R>
    static void RecycleAs(R* record)
    {
        static_cast<InputEventRegisterInfo<>*>(record)->Clear();
        HeapObjectPool<R>::PutObject(std::unique_ptr<R>(record));
    }

    // Back to the state of a new record (no callbacks are kept alive in the pool).
    virtual void Clear()
    {
        eventKey.clear();
        m_registered = false;
    }

    bool m_registered = false;
};

template <typename R>
using RegisterInfoHandle = std::unique_ptr<R, InputEventRegisterInfo<>::Recycler>;

// A record of class R from its pool.
template <typename R>
RegisterInfoHandle<R> TakeRegisterInfo()
{
    return RegisterInfoHandle<R>(HeapObjectPool<R>::GetObject().release());
}

template <typename T>
class InputEventRegisterInfo : public InputEventRegisterInfo<> {
public:
    InputEventRegisterInfo() = default;

    InputEventHandle<T> callBack;

    void AddListener() override
    {
        if (m_registered) return;
        InputManager::AddListener<T>(eventKey, callBack);
        m_registered = true;
    }
    void RemoveListener() override
    {
        if (!m_registered) return;
        m_registered = false;
        InputManager::RemoveListener<T>(eventKey, callBack);
    }

protected:
    void Recycle() override { RecycleAs(this); }
    void Clear() override
    {
        InputEventRegisterInfo<>::Clear();
        callBack = nullptr;
    }
};

}  // namespace Quillborne::Framework::UI
