// The stand-in of the maker's native Android tools class: it answers every method of the
// class with the values a test configured, and keeps a log of the calls it was given.
#pragma once

#include "platform/sdk/NativeBridge.h"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class NativeToolsClass final : public NativeClass {
public:
    static constexpr const char* ClassName = "cn.ruvo.velmorak.ToolsForVantor";

    struct Values {
        std::string deviceId = "standin-device-0001";
        std::string channel = "standin";
        bool deviceRooted = false;
        int simCardNum = 1;
        bool emulator = false;
        bool devMode = false;
    };
    struct Call {
        std::string method;
        std::vector<NativeValue> args;
    };

    // The instance the bridge holds under ClassName; null when it holds none or another class.
    static std::shared_ptr<NativeToolsClass> Registered();

    Values values() const;
    void SetValues(Values values);
    std::vector<Call> Calls() const;
    int CallCount(std::string_view method) const;
    void ClearCalls();

    // GetDeviceId, GetChannel, IsDeviceRooted, GetSimCardNum, IsEmulator, IsDevMode take no
    // arguments; UpdateApp takes three texts and an int 1 or 0. Calls with other methods or
    // arguments are logged too, then refused.
    NativeValue CallStatic(std::string_view method, const std::vector<NativeValue>& args) override;

private:
    mutable std::mutex m_lock;
    Values m_values;
    std::vector<Call> m_calls;
};

}  // namespace Engine
