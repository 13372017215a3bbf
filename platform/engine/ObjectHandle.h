// Weak handles to scene objects and components: a handle reads as gone once its object
// has been destroyed, instead of pointing at freed memory.
#pragma once

#include <memory>

namespace Engine {

// Base of everything a handle can watch; the token dies with the object.
class Trackable {
public:
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;

    std::weak_ptr<const void> AliveToken() const { return m_token; }

protected:
    Trackable() = default;
    ~Trackable() = default;

private:
    std::shared_ptr<const void> m_token = std::make_shared<const char>('\0');
};

template <class T>
class ObjectHandle {
public:
    ObjectHandle() = default;
    explicit ObjectHandle(T* object) : m_object(object)
    {
        if (object) m_token = object->AliveToken();
    }

    // An object marked for destruction stays alive until the end of its frame.
    bool IsAlive() const { return m_object && !m_token.expired(); }
    T* Get() const { return IsAlive() ? m_object : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return IsAlive(); }

private:
    T* m_object = nullptr;
    std::weak_ptr<const void> m_token;
};

}  // namespace Engine
