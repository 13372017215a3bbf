// The dispatcher of one event class: chains of handlers by event key, the class-wide chain,
// and the all-events callback, delivered in that order, each step guarded on its own.
#pragma once

#include "kernel/base/EventList.h"
#include "kernel/base/QuillborneFrameworkException.h"
#include "platform/reflect/TypeName.h"
#include "ui/input/IInputDispatcher.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Quillborne::Framework::UI {

template <typename T>
class InputDispatcher final : public IInputDispatcher {
public:
    using Handle = InputEventHandle<T>;
    using Chain = EventList<const T&>;

    InputDispatcher() : IInputDispatcher(std::type_index(typeid(T)), Engine::Reflect::ShortName<T>()) {}

    // Every event of the class, after the handlers of its key.
    Chain OnEventDispatch;

    void AddListener(const std::string& eventKey, const Handle& callBack)
    {
        if (!callBack) return;
        m_Listeners[eventKey].Add(callBack);
    }

    // Removes the latest addition of callBack under eventKey; nothing for a key without a chain.
    void RemoveListener(const std::string& eventKey, const Handle& callBack)
    {
        auto chain = m_Listeners.find(eventKey);
        if (chain == m_Listeners.end()) return;
        chain->second.Remove(callBack);
        if (!chain->second.HasSubscribers()) m_Listeners.erase(chain);
    }

    // A base-typed handler is wrapped once per key: the same handler under two keys has two
    // wrappers, the same handler twice under one key is refused.
    void AddListener(const std::string& eventKey, const InputEventHandle<IInputEventBase>& callBack) override
    {
        if (!callBack) return;
        if (FindWrapper(eventKey, callBack) != m_ListenerHash.end())
            throw std::invalid_argument("AddListener Exception: the listener is already added ! eventKey: ->" + eventKey + "<-");
        Handle wrapper([callBack](const T& inputEvent) { callBack(inputEvent); });
        m_ListenerHash.push_back({callBack, eventKey, wrapper});
        AddListener(eventKey, wrapper);
    }

    void RemoveListener(const std::string& eventKey, const InputEventHandle<IInputEventBase>& callBack) override
    {
        auto found = FindWrapper(eventKey, callBack);
        if (found == m_ListenerHash.end())
            throw QuillborneFrameworkException("RemoveListener Exception: dont find Listener Hash ! eventKey: ->" + eventKey + "<-");
        const Handle wrapper = found->wrapper;
        m_ListenerHash.erase(found);
        RemoveListener(eventKey, wrapper);
    }

    void Dispatch(const IInputEventBase& inputEvent) override
    {
        const auto* typed = dynamic_cast<const T*>(&inputEvent);
        if (typed == nullptr)
            throw std::invalid_argument("Dispatch Exception: the event is not " + std::string(EventName()) + " ! eventKey: ->" +
                                        inputEvent.EventKey() + "<-");
        Dispatch(*typed);
    }

    // The key and the chains are held here for the whole delivery: a handler may add or remove
    // handlers, or deliver another event of this class, without changing what this delivery
    // runs or the key its all-events callback is told.
    void Dispatch(const T& inputEvent)
    {
        const std::string& key = inputEvent.EventKey();
        if (auto found = m_Listeners.find(key); found != m_Listeners.end()) {
            const Chain chain = found->second;
            DispatchGuarded(key, [&] { chain.Invoke(inputEvent); });
        }
        if (OnEventDispatch.HasSubscribers()) {
            const Chain all = OnEventDispatch;
            DispatchGuarded(key, [&] { all.Invoke(inputEvent); });
        }
        AllEventDispatch(key, inputEvent);
    }

    // Handlers under eventKey (tests and tools).
    std::size_t ListenerCount(std::string_view eventKey) const
    {
        auto found = m_Listeners.find(eventKey);
        return found == m_Listeners.end() ? 0 : found->second.Count();
    }

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    struct Wrapper {
        InputEventHandle<IInputEventBase> callBack;
        std::string eventKey;
        Handle wrapper;
    };

    auto FindWrapper(const std::string& eventKey, const InputEventHandle<IInputEventBase>& callBack)
    {
        return std::find_if(m_ListenerHash.begin(), m_ListenerHash.end(),
                            [&](const Wrapper& entry) { return entry.callBack == callBack && entry.eventKey == eventKey; });
    }

    std::unordered_map<std::string, Chain, KeyHash, std::equal_to<>> m_Listeners;
    std::vector<Wrapper> m_ListenerHash;
};

}  // namespace Quillborne::Framework::UI
