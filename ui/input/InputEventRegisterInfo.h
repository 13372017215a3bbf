// Registration records: one listener under one event key, made by InputUIEventProxy and kept
// by whoever registered it (a widget). They are pooled: RemoveListener() unregisters the
// record and gives it back to its pool; a second call finds it pooled and does nothing, so a
// record is never pooled twice. After RemoveListener() the record belongs to the pool again:
// its holder lets go of it.
//
// The makers return the record in a RegisterInfoHandle, which calls RemoveListener() when it
// is dropped: a holder that keeps the handle can never leak a record or leave a listener
// behind. A holder that keeps the plain pointer (handle.release()) calls RemoveListener() itself.
//
// InputEventRegisterInfo is the base (the key alone); InputEventRegisterInfoOf<T> adds the
// typed handler of event class T and registers it with InputManager.
#pragma once

#include "kernel/pool/HeapObjectPool.h"
#include "kernel/pool/IHeapObjectInterface.h"
#include "ui/input/InputEventHandle.h"
#include "ui/input/InputManager.h"

#include <memory>
#include <string>

namespace Quillborne::Framework::UI {

class InputEventRegisterInfo : public IHeapObjectInterface {
public:
    ~InputEventRegisterInfo() override = default;

    std::string eventKey;

    virtual void AddListener() {}
    // Unregisters (when registered) and gives the record back to its pool, once.
    virtual void RemoveListener() { Release(); }

    // True from AddListener() to RemoveListener().
    bool registered() const { return m_registered; }
    // True while the record lies in its pool.
    bool pooled() const { return m_pooled; }

    void OnInit() override {}
    void OnPop() override {}
    void OnPush() override {}

    // The deleter of RegisterInfoHandle: RemoveListener(), its failures logged.
    struct Recycler {
        void operator()(InputEventRegisterInfo* record) const noexcept;
    };

protected:
    InputEventRegisterInfo() = default;

    // Back to the state of a new record, so the pool keeps no callback alive.
    virtual void Clear()
    {
        eventKey.clear();
        m_registered = false;
    }
    // Clears the record and puts it in the pool of its own class, once.
    virtual void Release() = 0;

    template <typename R>
    static void ReleaseAs(R* record)
    {
        InputEventRegisterInfo& base = *record;
        if (base.m_pooled) return;
        base.Clear();
        base.m_pooled = true;
        HeapObjectPool<R>::PutObject(std::unique_ptr<R>(record));
    }

    bool m_registered = false;

private:
    template <typename R>
    friend std::unique_ptr<R, InputEventRegisterInfo::Recycler> TakeRegisterInfo();

    bool m_pooled = false;
};

template <typename R>
using RegisterInfoHandle = std::unique_ptr<R, InputEventRegisterInfo::Recycler>;

// A record of class R from its pool.
template <typename R>
RegisterInfoHandle<R> TakeRegisterInfo()
{
    std::unique_ptr<R> record = HeapObjectPool<R>::GetObject();
    static_cast<InputEventRegisterInfo&>(*record).m_pooled = false;
    return RegisterInfoHandle<R>(record.release());
}

template <typename T>
class InputEventRegisterInfoOf : public InputEventRegisterInfo {
public:
    InputEventRegisterInfoOf() = default;

    InputEventHandle<T> callBack;

    // Registers callBack under eventKey; a registered record stays registered once.
    void AddListener() override
    {
        if (m_registered || pooled()) return;
        InputManager::AddListener<T>(eventKey, callBack);
        m_registered = true;
    }
    void RemoveListener() override
    {
        if (pooled()) return;
        Unregister();
        Release();
    }

protected:
    // The base step of RemoveListener(): InputManager's listener goes.
    void Unregister()
    {
        if (!m_registered) return;
        m_registered = false;
        InputManager::RemoveListener<T>(eventKey, callBack);
    }
    void Release() override { ReleaseAs(this); }
    void Clear() override
    {
        InputEventRegisterInfo::Clear();
        callBack = nullptr;
    }
};

}  // namespace Quillborne::Framework::UI
