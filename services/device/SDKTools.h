// The one caller of the device's native tools class: the device id and distribution channel,
// the device flags the game-server client reports, the native update dialog, and the
// gyroscope's attitude. Every call answers: without a native bridge, or when a native call
// fails, the answer is empty text, false or 0 and the failure is logged.
#pragma once

#include "kernel/singleton/Singleton.h"
#include "platform/engine/Math.h"
#include "platform/sdk/NativeBridge.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quillborne::Framework {

class SDKTools final : public Singleton<SDKTools> {
public:
    static constexpr const char* ToolsClassName = "cn.ruvo.velmorak.ToolsForVantor";

    // Finds the native class once; without it every call answers its default.
    void OnSingletonInit() override;
    // Null when this device has no native tools class.
    const std::shared_ptr<Engine::NativeClass>& AndroidSystemTool() const { return m_androidSystemTool; }

    // Each asks the native class again; nothing is cached.
    std::string GetDeviceID();
    std::string GetChannelID();
    bool GetIsDeviceRooted();
    int GetSimCardNum();
    bool GetIsEmulator();
    bool GetIsDevMode();

    // Hands the three texts and the force flag (1 or 0) to the native update dialog and returns
    // at once. An address that is not https is refused and logged, and nothing is called.
    // `appShutdown` is kept for callers; the update flow does not call it.
    void GoToUpdateApp(const std::string& appUrl, const std::string& updateTitle, const std::string& updateContent,
                       bool isForceUpdate, const std::function<void()>& appShutdown = {});

    // The gyroscope's attitude without its w component, switching the gyroscope on; the zero
    // vector (and the gyroscope left alone) on a device without one.
    Engine::Vector3 Get3DTouchInfo();

    // Nothing in this system.
    void RequestPrivacyPermission() {}

private:
    friend class Singleton<SDKTools>;
    SDKTools() = default;

    // The native result, or `fallback` (logged) when there is no class or the call fails.
    template <class T>
    T Call(std::string_view method, T fallback, const std::vector<Engine::NativeValue>& args = {});

    std::shared_ptr<Engine::NativeClass> m_androidSystemTool;
};

}  // namespace Quillborne::Framework
