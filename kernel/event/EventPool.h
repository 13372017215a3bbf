// Handlers per event id, a queue of events fired from any thread and delivered on the
// main thread in the next Update, and immediate delivery. Arguments go back to the
// reference pool after delivery.
#pragma once

#include "kernel/base/QuillborneFrameworkException.h"
#include "kernel/collections/QuillborneFrameworkMultiDictionary.h"
#include "kernel/event/EventArgs.h"
#include "kernel/event/EventPoolMode.h"
#include "kernel/log/Log.h"
#include "kernel/reference/SpinLock.h"
#include "platform/engine/MainThread.h"

#include <algorithm>
#include <any>
#include <exception>
#include <mutex>
#include <vector>

namespace Quillborne::Framework {

template <typename T>
class EventPool {
public:
    using Handler = EventHandler<T>;

    explicit EventPool(EventPoolMode mode) : m_EventPoolMode(mode) {}
    EventPool(const EventPool&) = delete;
    EventPool& operator=(const EventPool&) = delete;
    ~EventPool() { Shutdown(); }

    int EventHandlerCount() const { return m_EventHandlers.Count(); }

    int EventCount() const
    {
        std::lock_guard lock(m_EventsLock);
        return static_cast<int>(m_Events.size());
    }

    int Count(int id) const { return m_EventHandlers[id].Count(); }

    bool Check(int id, const Handler& handler) const
    {
        RequireHandler(handler);
        return m_EventHandlers.Contains(id, handler);
    }

    void Subscribe(int id, const Handler& handler)
    {
        Engine::MainThread::Check("Event subscription");
        RequireHandler(handler);
        m_LastLookup.known = false;
        if (!m_EventHandlers.Contains(id)) {
            m_EventHandlers.Add(id, handler);
        } else if (!HasFlag(m_EventPoolMode, EventPoolMode::AllowMultiHandler)) {
            throw QuillborneFrameworkException(Utility::Text::Format("Event '{0}' not allow multi handler.", id));
        } else if (!HasFlag(m_EventPoolMode, EventPoolMode::AllowDuplicateHandler) && Check(id, handler)) {
            throw QuillborneFrameworkException(Utility::Text::Format("Event '{0}' not allow duplicate handler.", id));
        } else {
            m_EventHandlers.Add(id, handler);
        }
    }

    void Unsubscribe(int id, const Handler& handler)
    {
        Engine::MainThread::Check("Event subscription");
        RequireHandler(handler);
        Node* node = m_EventHandlers.FindNode(id, handler);
        if (node == nullptr) {
            throw QuillborneFrameworkException(
                Utility::Text::Format("Event '{0}' not exists specified handler ({1}).", id, handler.ToString()));
        }
        m_LastLookup.known = false;
        // A delivery about to call exactly this node moves on to the node after it; other
        // deliveries, of this id or any other, are not touched.
        for (Delivery& delivery : m_Deliveries) {
            if (delivery.next == node) delivery.next = NextOfSameId(node, delivery.terminal);
            if (delivery.current == node) m_Running.push_back(node->Value);
        }
        m_EventHandlers.Remove(id, node);
    }

    void SetDefaultHandler(Handler handler) { m_DefaultHandler = std::move(handler); }

    // Queues the event for the next Update; safe from any thread.
    void Fire(std::any sender, T* e)
    {
        RequireEvent(e);
        std::lock_guard lock(m_EventsLock);
        m_Events.push_back({std::move(sender), e});
    }

    // Delivers at once on the calling thread.
    void FireNow(const std::any& sender, T* e)
    {
        RequireEvent(e);
        HandleEvent(sender, e);
    }

    void Update(float /*elapseSeconds*/, float /*realElapseSeconds*/)
    {
        // Deliver outside the lock: a handler may fire again, from this or another thread.
        // Events fired meanwhile are taken by the next round of the same Update. The two
        // buffers trade places at every swap and keep their capacity, so a steady frame
        // allocates nothing (an Update run from a handler starts with a buffer of its own).
        std::vector<QueuedEvent> batch = std::move(m_Spare);
        for (;;) {
            {
                std::lock_guard lock(m_EventsLock);
                if (m_Events.empty()) break;
                batch.swap(m_Events);
            }
            for (QueuedEvent& queued : batch) {
                try {
                    HandleEvent(queued.sender, queued.e);
                } catch (const std::exception& error) {
                    Log::Error(std::string_view(error.what()));
                }
            }
            batch.clear();
        }
        m_Spare = std::move(batch);
    }

    // Drops the queued events undelivered; their arguments go back to the reference pool
    // (nobody else holds them any more).
    void Clear()
    {
        std::vector<QueuedEvent> dropped;
        {
            std::lock_guard lock(m_EventsLock);
            dropped.swap(m_Events);
        }
        for (QueuedEvent& queued : dropped) ReferencePool::Release(queued.e);
    }

    void Shutdown()
    {
        Clear();
        for (Delivery& delivery : m_Deliveries) {
            if (delivery.current != nullptr) m_Running.push_back(delivery.current->Value);
            delivery.next = nullptr;
        }
        m_EventHandlers.Clear();
        m_LastLookup.known = false;
        m_DefaultHandler = nullptr;
    }

private:
    using Dictionary = QuillborneFrameworkMultiDictionary<int, Handler>;
    using Node = QuillborneFrameworkLinkedListNode<Handler>;

    struct QueuedEvent {
        std::any sender;
        T* e;
    };

    // One delivery in progress: the next handler node to call for its event.
    struct Delivery {
        T* e;
        Node* current;
        Node* next;
        const Node* terminal;
    };

    static void RequireHandler(const Handler& handler)
    {
        if (!handler) throw QuillborneFrameworkException("Event handler is invalid.");
    }

    static void RequireEvent(const T* e)
    {
        if (e == nullptr) throw QuillborneFrameworkException("Event is invalid.");
    }

    // Events come in runs of one id: the last lookup answers the next one until the handlers
    // change.
    bool FindHandlers(int id, typename Dictionary::Range& range)
    {
        if (!m_LastLookup.known || m_LastLookup.id != id) {
            m_LastLookup.found = m_EventHandlers.TryGetValue(id, m_LastLookup.range);
            m_LastLookup.id = id;
            m_LastLookup.known = true;
        }
        range = m_LastLookup.range;
        return m_LastLookup.found;
    }

    static Node* NextOfSameId(Node* node, const Node* terminal)
    {
        Node* next = node->Next();
        return next == terminal ? nullptr : next;
    }

    void HandleEvent(const std::any& sender, T* e)
    {
        const int id = e->Id();
        bool noHandlerFailure = false;
        {
            // Arguments go back to the pool on every path, after the handlers have run.
            struct ReleaseArgs {
                T* e;
                ~ReleaseArgs() { ReferencePool::Release(e); }
            } release{e};

            typename Dictionary::Range range;
            if (FindHandlers(id, range)) {
                DeliverToRange(sender, e, range);
            } else if (m_DefaultHandler) {
                InvokeGuarded(m_DefaultHandler, sender, *e, id);
            } else if (!HasFlag(m_EventPoolMode, EventPoolMode::AllowNoHandler)) {
                noHandlerFailure = true;
            }
        }
        if (noHandlerFailure)
            throw QuillborneFrameworkException(Utility::Text::Format("Event '{0}' not allow no handler.", id));
    }

    void DeliverToRange(const std::any& sender, T* e, const typename Dictionary::Range& range)
    {
        m_Deliveries.push_back({e, nullptr, range.First(), range.Terminal()});
        const std::size_t slot = m_Deliveries.size() - 1;
        while (Node* current = m_Deliveries[slot].next) {
            m_Deliveries[slot].current = current;
            m_Deliveries[slot].next = NextOfSameId(current, m_Deliveries[slot].terminal);
            InvokeGuarded(current->Value, sender, *e, e->Id());
        }
        m_Deliveries.pop_back();
        if (m_Deliveries.empty()) m_Running.clear();
    }

    // One handler's failure is logged; the others of the event still run.
    static void InvokeGuarded(const Handler& handler, const std::any& sender, T& e, int id)
    {
        try {
            handler(sender, e);
        } catch (const std::exception& error) {
            Log::Error(Utility::Text::Format("Event '{0}' handler failed: {1}", id, std::string_view(error.what())));
        } catch (...) {
            Log::Error(Utility::Text::Format("Event '{0}' handler failed.", id));
        }
    }

    Dictionary m_EventHandlers;
    struct {
        bool known = false;
        bool found = false;
        int id = 0;
        typename Dictionary::Range range;
    } m_LastLookup;
    mutable SpinLock m_EventsLock;  // held for a push or a swap only
    std::vector<QueuedEvent> m_Events;
    std::vector<QueuedEvent> m_Spare;  // the other of the two queue buffers, empty between updates
    std::vector<Delivery> m_Deliveries;
    // Handlers removed while they run, kept alive until the delivery is over.
    std::vector<Handler> m_Running;
    const EventPoolMode m_EventPoolMode;
    Handler m_DefaultHandler;
};

}  // namespace Quillborne::Framework
