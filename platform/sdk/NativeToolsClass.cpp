// The native tools stand-in's answers.
#include "platform/sdk/NativeToolsClass.h"

#include <algorithm>
#include <optional>

namespace Engine {

// Looks through HeldClass, so it works while the bridge is switched off. The cast gives null when
// the name is unregistered or held by a class of another type.
std::shared_ptr<NativeToolsClass> NativeToolsClass::Registered()
{
    return std::dynamic_pointer_cast<NativeToolsClass>(NativeBridge::HeldClass(ClassName));
}

// Returns a copy made under the lock, so changing it has no effect until it is passed back through
// SetValues, which replaces the whole set.
NativeToolsClass::Values NativeToolsClass::values() const
{
    std::lock_guard lock(m_lock);
    return m_values;
}

void NativeToolsClass::SetValues(Values values)
{
    std::lock_guard lock(m_lock);
    m_values = std::move(values);
}

std::vector<NativeToolsClass::Call> NativeToolsClass::Calls() const
{
    std::lock_guard lock(m_lock);
    return m_calls;
}

int NativeToolsClass::CallCount(std::string_view method) const
{
    std::lock_guard lock(m_lock);
    return static_cast<int>(std::count_if(m_calls.begin(), m_calls.end(), [method](const Call& call) { return call.method == method; }));
}

void NativeToolsClass::ClearCalls()
{
    std::lock_guard lock(m_lock);
    m_calls.clear();
}

NativeValue NativeToolsClass::CallStatic(std::string_view method, const std::vector<NativeValue>& args)
{
    std::lock_guard lock(m_lock);
    // Logged before the method name or arguments are checked, so calls that end in NativeCallError
    // also appear in Calls and CallCount.
    m_calls.push_back({std::string(method), args});
    // An empty optional means the name is not one of the plain getters; a getter's answer, even
    // false or an empty string, still counts as found.
    const auto answer = [&]() -> std::optional<NativeValue> {
        if (method == "GetDeviceId") return NativeValue(m_values.deviceId);
        if (method == "GetChannel") return NativeValue(m_values.channel);
        if (method == "IsDeviceRooted") return NativeValue(m_values.deviceRooted);
        if (method == "GetSimCardNum") return NativeValue(m_values.simCardNum);
        if (method == "IsEmulator") return NativeValue(m_values.emulator);
        if (method == "IsDevMode") return NativeValue(m_values.devMode);
        return std::nullopt;
    }();
    // Arguments are checked only once the name is known, so an unknown method gets the "no static
    // method" error whatever it was passed.
    if (answer) {
        if (!args.empty()) throw NativeCallError("native method " + std::string(method) + " takes no arguments");
        return *answer;
    }
    if (method == "UpdateApp") {
        // The size test comes first and short-circuits, so args[0] to args[3] are read only when
        // all four exist.
        const bool shaped = args.size() == 4 && std::holds_alternative<std::string>(args[0]) &&
                            std::holds_alternative<std::string>(args[1]) &&
                            std::holds_alternative<std::string>(args[2]) && std::holds_alternative<int>(args[3]);
        if (!shaped) throw NativeCallError("native method UpdateApp takes (String, String, String, int)");
        // An empty NativeValue holds std::monostate, the "nothing" result; the call's only effect
        // here is its log entry.
        return {};
    }
    throw NativeCallError("no static method " + std::string(method) + " in class " + ClassName);
}

}  // namespace Engine
