// The bridge to the device's native classes: static methods called by class and method name
// with plain values, as the phone's runtime offers them. The stand-in holds a process-wide
// table of classes; a platform without a bridge (switched off) finds none.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Engine {

// What crosses the bridge: nothing, a flag, an int or a text.
using NativeValue = std::variant<std::monostate, bool, int, std::string>;

// A missing method, a wrong argument or result type, or a failure inside the native code.
class NativeCallError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class NativeClass {
public:
    virtual ~NativeClass() = default;
    // Throws NativeCallError when the class has no such method or refuses the arguments.
    virtual NativeValue CallStatic(std::string_view method, const std::vector<NativeValue>& args) = 0;
};

class NativeBridge {
public:
    NativeBridge() = delete;

    // Whether this platform has a bridge at all; on by default.
    static bool Available();
    static void SetAvailable(bool available);

    // Null without a bridge or without a class of that name. Thread-safe.
    static std::shared_ptr<NativeClass> FindClass(std::string_view name);
    // The class held under that name whether or not the bridge is available (for tests that
    // read a stand-in's log).
    static std::shared_ptr<NativeClass> HeldClass(std::string_view name);
    static void Register(std::string name, std::shared_ptr<NativeClass> nativeClass);
    static void Unregister(std::string_view name);

    // The bridge available, holding only the native tools class with its default values and
    // an empty call log.
    static void Reset();
};

// The result of a call read as T; a result of another type throws NativeCallError.
template <class T>
T NativeResult(const NativeValue& value, std::string_view method)
{
    if (const T* result = std::get_if<T>(&value)) return *result;
    throw NativeCallError("native method " + std::string(method) + " answered a value of another type");
}

}  // namespace Engine
