// Handlers per event id, a queue of events fired from any thread and delivered on the
// main thread in the next Update, and immediate delivery. Arguments go back to the
// reference pool after delivery.
//
// The queue has two parts. The thread that runs Update (the main thread) appends to a
// buffer of its own without the lock and publishes how long it is; any other thread
// appends under the lock to a shared buffer, noting how many of the owner's events were
// already there. Update merges the two by those positions, so the events come out in the
// order they were fired as far as the threads' own order defines one.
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
#include <atomic>
#include <cstddef>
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
        return static_cast<int>(m_Events.size() + m_LocalCount.load(std::memory_order_acquire));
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
        for (Delivery* delivery = m_Delivery; delivery != nullptr; delivery = delivery->outer) {
            if (delivery->next == node) delivery->next = NextOfSameId(node, delivery->terminal);
            if (delivery->current == node) m_Running.push_back(node->Value);
        }
        m_EventHandlers.Remove(id, node);
    }

    void SetDefaultHandler(Handler handler) { m_DefaultHandler = std::move(handler); }

    // Queues the event for the next Update; safe from any thread.
    void Fire(std::any&& sender, T* e)
    {
        RequireEvent(e);
        if (ThreadToken() != m_Deliverer.load(std::memory_order_relaxed)) return FireShared(std::move(sender), e);
        m_Local.Push(std::move(sender), e);
        m_LocalCount.store(m_LocalCount.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    }
    void Fire(const std::any& sender, T* e) { Fire(std::any(sender), e); }

    // Delivers at once on the calling thread.
    void FireNow(const std::any& sender, T* e)
    {
        RequireEvent(e);
        HandleEvent(sender, e);
    }

    // Runs on the main thread, always the same one: from the first Update on, that thread's
    // Fire goes to the buffer only it touches. Should another thread take over, the one
    // before must no longer fire while it does.
    void Update(float /*elapseSeconds*/, float /*realElapseSeconds*/)
    {
        const void* self = ThreadToken();
        if (m_Deliverer.load(std::memory_order_relaxed) != self) TakeDelivery(self);
        // Deliver outside the lock: a handler may fire again, from this or another thread.
        // Events fired meanwhile are taken by the next round of the same Update. The buffers
        // trade places at every swap and keep their capacity, so a steady frame allocates
        // nothing (an Update run from a handler starts with buffers of its own).
        LocalQueue local = std::move(m_LocalSpare);
        std::vector<SharedEvent> shared = std::move(m_SharedSpare);
        for (;;) {
            {
                std::lock_guard lock(m_EventsLock);
                if (m_Events.empty() && m_Local.empty()) break;
                shared.swap(m_Events);
                local.swap(m_Local);
                m_LocalCount.store(0, std::memory_order_release);
            }
            const LocalEvent* next = local.events.data();
            const LocalEvent* const end = next + local.events.size();
            for (SharedEvent& queued : shared) {
                const LocalEvent* const before = local.events.data() + std::min(queued.position, local.events.size());
                for (; next < before; ++next) Deliver(local.SenderOf(*next), next->e);
                Deliver(queued.event.sender, queued.event.e);
            }
            for (; next < end; ++next) Deliver(local.SenderOf(*next), next->e);
            shared.clear();
            local.clear();
        }
        m_LocalSpare = std::move(local);
        m_SharedSpare = std::move(shared);
    }

    // Drops the queued events undelivered; their arguments go back to the reference pool
    // (nobody else holds them any more). Main thread only, as Update.
    void Clear()
    {
        std::vector<SharedEvent> dropped;
        LocalQueue droppedLocal;
        {
            std::lock_guard lock(m_EventsLock);
            dropped.swap(m_Events);
            droppedLocal.swap(m_Local);
            m_LocalCount.store(0, std::memory_order_release);
        }
        for (SharedEvent& queued : dropped) ReferencePool::Release(queued.event.e);
        for (const LocalEvent& queued : droppedLocal.events) ReferencePool::Release(queued.e);
    }

    void Shutdown()
    {
        Clear();
        for (Delivery* delivery = m_Delivery; delivery != nullptr; delivery = delivery->outer) {
            if (delivery->current != nullptr) m_Running.push_back(delivery->current->Value);
            delivery->next = nullptr;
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

    // The delivering thread's queue. Most events have no sender: those are two words with
    // nothing to move or destroy; the senders that there are wait in a list of their own.
    struct LocalEvent {
        T* e;
        std::size_t sender;  // index in senders, or kNoSender
    };
    struct LocalQueue {
        static constexpr std::size_t kNoSender = static_cast<std::size_t>(-1);

        void Push(std::any&& sender, T* e)
        {
            if (!sender.has_value()) {
                events.push_back({e, kNoSender});
                return;
            }
            senders.push_back(std::move(sender));
            try {
                events.push_back({e, senders.size() - 1});
            } catch (...) {
                senders.pop_back();
                throw;
            }
        }
        const std::any& SenderOf(const LocalEvent& queued) const { return queued.sender == kNoSender ? none : senders[queued.sender]; }
        std::any TakeSender(const LocalEvent& queued) { return queued.sender == kNoSender ? std::any() : std::move(senders[queued.sender]); }
        bool empty() const { return events.empty(); }
        void swap(LocalQueue& other) noexcept
        {
            events.swap(other.events);
            senders.swap(other.senders);
        }
        void clear() noexcept
        {
            events.clear();
            senders.clear();
        }

        std::vector<LocalEvent> events;
        std::vector<std::any> senders;
        std::any none;
    };

    // An event of another thread, and how many of the main thread's queued events precede it.
    struct SharedEvent {
        QueuedEvent event;
        std::size_t position;
    };

    // One delivery in progress, on the stack of the call that runs it: the handler node
    // running and the next one to call. Deliveries nest when a handler fires at once.
    struct Delivery {
        Node* current;
        Node* next;
        const Node* terminal;
        Delivery* outer;  // the delivery this one runs inside, or null
    };

    static void RequireHandler(const Handler& handler)
    {
        if (!handler) throw QuillborneFrameworkException("Event handler is invalid.");
    }

    static void RequireEvent(const T* e)
    {
        if (e == nullptr) ThrowInvalidEvent();
    }

    // The failures stay out of the delivery path.
    [[noreturn, gnu::cold, gnu::noinline]] static void ThrowInvalidEvent() { throw QuillborneFrameworkException("Event is invalid."); }
    [[noreturn, gnu::cold, gnu::noinline]] static void ThrowNoHandler(int id)
    {
        throw QuillborneFrameworkException(Utility::Text::Format("Event '{0}' not allow no handler.", id));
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

    // Another thread runs Update from now on; the events the previous one queued for itself
    // move to the shared buffer, merged with the others in firing order.
    void TakeDelivery(const void* self)
    {
        std::lock_guard lock(m_EventsLock);
        if (!m_Local.empty()) {
            std::vector<SharedEvent> merged;
            const std::vector<LocalEvent>& local = m_Local.events;
            merged.reserve(local.size() + m_Events.size());
            std::size_t next = 0;
            for (SharedEvent& queued : m_Events) {
                for (; next < queued.position && next < local.size(); ++next)
                    merged.push_back({{m_Local.TakeSender(local[next]), local[next].e}, 0});
                merged.push_back({std::move(queued.event), 0});
            }
            for (; next < local.size(); ++next) merged.push_back({{m_Local.TakeSender(local[next]), local[next].e}, 0});
            m_Events.swap(merged);
            m_Local.clear();
            m_LocalCount.store(0, std::memory_order_release);
        }
        m_Deliverer.store(self, std::memory_order_relaxed);
    }

    // A thread's own address, told apart without a call; no two live threads share one.
    static const void* ThreadToken()
    {
        static thread_local char token;
        return &token;
    }

    [[gnu::noinline]] void FireShared(std::any&& sender, T* e)
    {
        std::lock_guard lock(m_EventsLock);
        m_Events.push_back(SharedEvent{QueuedEvent{std::move(sender), e}, m_LocalCount.load(std::memory_order_acquire)});
    }

    // One queued event; a failure of the event itself (no handler allowed) is logged.
    void Deliver(const std::any& sender, T* e)
    {
        try {
            HandleEvent(sender, e);
        } catch (const std::exception& error) {
            Log::Error(std::string_view(error.what()));
        }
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
                DeliverToRange(sender, *e, id, range);
            } else if (m_DefaultHandler) {
                InvokeGuarded(m_DefaultHandler, sender, *e, id);
            } else if (!HasFlag(m_EventPoolMode, EventPoolMode::AllowNoHandler)) {
                noHandlerFailure = true;
            }
        }
        if (noHandlerFailure) ThrowNoHandler(id);
    }

    void DeliverToRange(const std::any& sender, T& e, int id, const typename Dictionary::Range& range)
    {
        Delivery delivery{nullptr, range.First(), range.Terminal(), m_Delivery};
        m_Delivery = &delivery;
        // Leaves the list of deliveries on every path; the last one out lets go of the
        // handlers removed while they ran.
        struct Leave {
            EventPool& pool;
            Delivery& delivery;
            ~Leave()
            {
                pool.m_Delivery = delivery.outer;
                if (pool.m_Delivery == nullptr && !pool.m_Running.empty()) pool.m_Running.clear();
            }
        } leave{*this, delivery};
        while (Node* current = delivery.next) {
            delivery.current = current;
            delivery.next = NextOfSameId(current, delivery.terminal);
            InvokeGuarded(current->Value, sender, e, id);
        }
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
    std::vector<SharedEvent> m_Events;                  // from other threads, under the lock
    LocalQueue m_Local;                                 // from the delivering thread, no lock
    std::atomic<std::size_t> m_LocalCount{0};           // m_Local's size, for the other threads
    std::atomic<const void*> m_Deliverer{nullptr};      // ThreadToken() of the thread that runs Update
    LocalQueue m_LocalSpare;                            // the other buffers, empty between updates
    std::vector<SharedEvent> m_SharedSpare;
    Delivery* m_Delivery = nullptr;  // the innermost delivery in progress
    // Handlers removed while they run, kept alive until the delivery is over.
    std::vector<Handler> m_Running;
    const EventPoolMode m_EventPoolMode;
    Handler m_DefaultHandler;
};

}  // namespace Quillborne::Framework
