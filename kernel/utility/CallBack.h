// Callback types of up to four arguments: each holds targets (an object with its method, or a
// callable) called in the order they were added. CallBack returns nothing; CallBackR<R, ...>
// returns the result of its last target, the earlier results are dropped.
#pragma once

#include "kernel/base/Delegate.h"
#include "kernel/base/EventList.h"
#include "kernel/base/QuillborneFrameworkException.h"

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Quillborne::Framework {

template <typename... T>
    requires(sizeof...(T) <= 4)
class CallBack {
public:
    using Handler = Delegate<void(T...)>;

    CallBack() = default;
    CallBack(std::nullptr_t) {}

    template <typename F>
        requires(!std::same_as<std::decay_t<F>, CallBack> && !std::same_as<std::decay_t<F>, std::nullptr_t> &&
                 std::constructible_from<Handler, F>)
    CallBack(F&& target)
    {
        m_Targets.Add(Handler(std::forward<F>(target)));
    }

    template <typename C>
    CallBack(C* target, void (C::*method)(T...))
    {
        m_Targets.Add(Handler(target, method));
    }

    template <typename C>
    CallBack(const C* target, void (C::*method)(T...) const)
    {
        m_Targets.Add(Handler(target, method));
    }

    // A target added twice is called twice; removing takes away its latest addition.
    CallBack& operator+=(Handler target)
    {
        m_Targets.Add(std::move(target));
        return *this;
    }
    CallBack& operator-=(const Handler& target)
    {
        m_Targets.Remove(target);
        return *this;
    }

    // Calling an empty callback does nothing. A target may change the callback while it runs:
    // the call goes on with the targets it began with.
    void operator()(T... args) const { m_Targets.Invoke(args...); }
    void Invoke(T... args) const { m_Targets.Invoke(args...); }

    std::size_t Count() const { return m_Targets.Count(); }
    void Clear() { m_Targets.Clear(); }
    explicit operator bool() const { return m_Targets.HasSubscribers(); }
    bool operator==(std::nullptr_t) const { return !m_Targets.HasSubscribers(); }

private:
    EventList<T...> m_Targets;
};

template <typename R, typename... T>
    requires(sizeof...(T) <= 4)
class CallBackR {
public:
    using Handler = Delegate<R(T...)>;

    CallBackR() = default;
    CallBackR(std::nullptr_t) {}

    template <typename F>
        requires(!std::same_as<std::decay_t<F>, CallBackR> && !std::same_as<std::decay_t<F>, std::nullptr_t> &&
                 std::constructible_from<Handler, F>)
    CallBackR(F&& target)
    {
        Add(Handler(std::forward<F>(target)));
    }

    template <typename C>
    CallBackR(C* target, R (C::*method)(T...))
    {
        Add(Handler(target, method));
    }

    template <typename C>
    CallBackR(const C* target, R (C::*method)(T...) const)
    {
        Add(Handler(target, method));
    }

    CallBackR& operator+=(Handler target)
    {
        Add(std::move(target));
        return *this;
    }
    CallBackR& operator-=(const Handler& target)
    {
        Remove(target);
        return *this;
    }

    // There is no result without a target: calling an empty callback is misuse and throws
    // QuillborneFrameworkException.
    R operator()(T... args) const { return Invoke(args...); }
    R Invoke(T... args) const
    {
        if (!m_Targets) throw QuillborneFrameworkException("CallBackR has no target to call.");
        auto snapshot = m_Targets;  // keeps the list alive if a target changes the callback
        const std::size_t last = snapshot->size() - 1;
        for (std::size_t i = 0; i < last; ++i) (*snapshot)[i](args...);
        return (*snapshot)[last](args...);
    }

    std::size_t Count() const { return m_Targets ? m_Targets->size() : 0; }
    void Clear() { m_Targets.reset(); }
    explicit operator bool() const { return m_Targets != nullptr; }
    bool operator==(std::nullptr_t) const { return m_Targets == nullptr; }

private:
    using List = std::vector<Handler>;

    // Copy on write, as EventList does, so a call in progress keeps its own list.
    void Add(Handler target)
    {
        if (!target) return;
        auto next = m_Targets ? std::make_shared<List>(*m_Targets) : std::make_shared<List>();
        next->push_back(std::move(target));
        m_Targets = std::move(next);
    }

    void Remove(const Handler& target)
    {
        if (!m_Targets) return;
        for (auto i = m_Targets->size(); i-- > 0;) {
            if ((*m_Targets)[i] == target) {
                auto next = std::make_shared<List>(*m_Targets);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                m_Targets = next->empty() ? nullptr : std::move(next);
                return;
            }
        }
    }

    std::shared_ptr<const List> m_Targets;
};

}  // namespace Quillborne::Framework
