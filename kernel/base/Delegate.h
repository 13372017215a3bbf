// A callable with an identity, so that a handler can be unsubscribed by the same value
// it was subscribed with: a member function bound to an object is the same delegate
// however often it is made; a lambda is identified by the delegate made from it (copies
// share it). The callable lives on the heap and never moves, so a delegate may be
// dropped from its list while it runs as long as one copy is kept alive.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace Quillborne::Framework {

template <typename Signature>
class Delegate;

template <typename R, typename... A>
class Delegate<R(A...)> {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    template <typename F>
        requires(!std::is_same_v<std::decay_t<F>, Delegate> && !std::is_pointer_v<std::decay_t<F>> &&
                 std::is_invocable_r_v<R, F&, A...>)
    Delegate(F&& function) : m_Function(std::make_shared<const Function>(std::forward<F>(function)))
    {
        m_Key.token = NextToken();
    }

    Delegate(R (*function)(A...))
    {
        if (function == nullptr) return;
        m_Function = std::make_shared<const Function>(function);
        std::memcpy(m_Key.method.data(), &function, sizeof function);
    }

    template <typename C>
    Delegate(C* target, R (C::*method)(A...))
        : m_Function(std::make_shared<const Function>(
              [target, method](A... args) -> R { return (target->*method)(std::forward<A>(args)...); }))
    {
        Bind(target, method);
    }

    template <typename C>
    Delegate(const C* target, R (C::*method)(A...) const)
        : m_Function(std::make_shared<const Function>(
              [target, method](A... args) -> R { return (target->*method)(std::forward<A>(args)...); }))
    {
        Bind(target, method);
    }

    R operator()(A... args) const { return (*m_Function)(std::forward<A>(args)...); }
    explicit operator bool() const { return static_cast<bool>(m_Function); }

    bool operator==(const Delegate& other) const { return m_Key == other.m_Key; }
    bool operator==(std::nullptr_t) const { return !m_Function; }

    std::string ToString() const { return "Delegate"; }

private:
    struct Key {
        const void* target = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> method{};
        std::uint64_t token = 0;
        bool operator==(const Key&) const = default;
    };

    template <typename C, typename M>
    void Bind(const C* target, M method)
    {
        static_assert(sizeof method <= sizeof m_Key.method);
        m_Key.target = target;
        std::memcpy(m_Key.method.data(), &method, sizeof method);
    }

    static std::uint64_t NextToken()
    {
        static std::atomic<std::uint64_t> next{1};
        return next.fetch_add(1, std::memory_order_relaxed);
    }

    using Function = std::function<R(A...)>;
    std::shared_ptr<const Function> m_Function;
    Key m_Key;
};

}  // namespace Quillborne::Framework
