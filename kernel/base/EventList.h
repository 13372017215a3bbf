// A plain multicast event: handlers run in subscription order, the same handler may be
// added twice, and Remove takes away its most recent occurrence. A raise works on the
// list as it was when the raise began, so handlers may subscribe or unsubscribe freely.
#pragma once

#include "kernel/base/Delegate.h"

#include <memory>
#include <vector>

namespace Quillborne::Framework {

template <typename... A>
class EventList {
public:
    using Handler = Delegate<void(A...)>;

    void Add(Handler handler)
    {
        if (!handler) return;
        auto next = m_Handlers ? std::make_shared<List>(*m_Handlers) : std::make_shared<List>();
        next->push_back(std::move(handler));
        m_Handlers = std::move(next);
    }

    void Remove(const Handler& handler)
    {
        if (!m_Handlers) return;
        for (auto i = m_Handlers->size(); i-- > 0;) {
            if ((*m_Handlers)[i] == handler) {
                auto next = std::make_shared<List>(*m_Handlers);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                m_Handlers = next->empty() ? nullptr : std::move(next);
                return;
            }
        }
    }

    EventList& operator+=(Handler handler)
    {
        Add(std::move(handler));
        return *this;
    }
    EventList& operator-=(const Handler& handler)
    {
        Remove(handler);
        return *this;
    }

    bool HasSubscribers() const { return m_Handlers != nullptr; }
    std::size_t Count() const { return m_Handlers ? m_Handlers->size() : 0; }
    void Clear() { m_Handlers.reset(); }

    template <typename... Args>
    void Invoke(Args&&... args) const
    {
        if (!m_Handlers) return;
        auto snapshot = m_Handlers;  // keeps the list alive if a handler changes the event
        for (const Handler& handler : *snapshot) handler(args...);
    }

private:
    using List = std::vector<Handler>;
    std::shared_ptr<const List> m_Handlers;
};

}  // namespace Quillborne::Framework
