// A multicast callback of the UI toolkit (a button's click, a slider's value change): every
// listener added gets a token, the token removes it again, and an invoke runs over the
// listeners as they were when it began, so a listener may remove itself or others.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

template <typename... A>
class Signal {
public:
    using Listener = std::function<void(A...)>;
    using Token = std::uint64_t;  // 0 is never handed out

    Token Add(Listener listener)
    {
        if (!listener) return 0;
        auto next = m_listeners ? std::make_shared<List>(*m_listeners) : std::make_shared<List>();
        next->push_back({++m_lastToken, std::move(listener)});
        m_listeners = std::move(next);
        return m_lastToken;
    }

    // False when no listener has that token.
    bool Remove(Token token)
    {
        if (!m_listeners) return false;
        for (std::size_t i = 0; i < m_listeners->size(); ++i) {
            if ((*m_listeners)[i].token != token) continue;
            auto next = std::make_shared<List>(*m_listeners);
            next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
            m_listeners = next->empty() ? nullptr : std::move(next);
            return true;
        }
        return false;
    }

    void RemoveAll() { m_listeners.reset(); }
    std::size_t Count() const { return m_listeners ? m_listeners->size() : 0; }

    template <typename... Args>
    void Invoke(Args&&... args) const
    {
        if (!m_listeners) return;
        auto snapshot = m_listeners;
        for (const Entry& entry : *snapshot) entry.listener(args...);
    }

private:
    struct Entry {
        Token token;
        Listener listener;
    };
    using List = std::vector<Entry>;
    std::shared_ptr<const List> m_listeners;
    Token m_lastToken = 0;
};

}  // namespace Engine
