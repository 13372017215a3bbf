// Native tools calls, each answered even when the bridge is missing or fails.
#include "services/device/SDKTools.h"

#include "kernel/log/Log.h"
#include "platform/device/Gyroscope.h"
#include "services/device/LinkCheck.h"

#include <exception>

namespace Quillborne::Framework {

// Relays questions and the update request to static methods of one native class. The class is
// looked up here, before the first use, and kept in m_androidSystemTool; the getters and
// GoToUpdateApp then go through Call, which supplies the fallback. The gyroscope reading is
// separate and does not need the native class.
void SDKTools::OnSingletonInit()
{
    m_androidSystemTool = Engine::NativeBridge::FindClass(ToolsClassName);
    if (!m_androidSystemTool)
        Log::Write(LogLevel::Warning, std::string("SDKTools: no native class ") + ToolsClassName +
                                          "; native calls answer their defaults");
}

// T is named by the caller and decides how the native value is converted; std::monostate stands
// for a call whose result is not wanted.
template <class T>
T SDKTools::Call(std::string_view method, T fallback, const std::vector<Engine::NativeValue>& args)
{
    if (!m_androidSystemTool) return fallback;
    try {
        Engine::NativeValue result = m_androidSystemTool->CallStatic(method, args);
        // The conversion also runs inside the try, so a std::exception thrown by it leads to the
        // fallback just like a failed call.
        if constexpr (std::is_same_v<T, std::monostate>) return fallback;
        else return Engine::NativeResult<T>(result, method);
    } catch (const std::exception& e) {
        Log::Error(std::string("SDKTools: native call ") + std::string(method) + " failed: " + e.what());
        return fallback;
    }
}

std::string SDKTools::GetDeviceID() { return Call<std::string>("GetDeviceId", {}); }
std::string SDKTools::GetChannelID() { return Call<std::string>("GetChannel", {}); }
bool SDKTools::GetIsDeviceRooted() { return Call<bool>("IsDeviceRooted", false); }
int SDKTools::GetSimCardNum() { return Call<int>("GetSimCardNum", 0); }
bool SDKTools::GetIsEmulator() { return Call<bool>("IsEmulator", false); }
bool SDKTools::GetIsDevMode() { return Call<bool>("IsDevMode", false); }

void SDKTools::GoToUpdateApp(const std::string& appUrl, const std::string& updateTitle,
                             const std::string& updateContent, bool isForceUpdate, const std::function<void()>&)
{
    if (!LinkCheck::IsHttpsUrl(appUrl)) {
        Log::Error(std::string("SDKTools: update address refused, it must be an https address: ") +
                   LinkCheck::PercentEncode(appUrl));
        return;
    }
    // The order of the arguments is the contract with the native method, and the flag travels as
    // an int.
    Call<std::monostate>("UpdateApp", {}, {appUrl, updateTitle, updateContent, isForceUpdate ? 1 : 0});
}

Engine::Vector3 SDKTools::Get3DTouchInfo()
{
    if (!Engine::Gyroscope::supported()) return {};
    // Switched on before the attitude is read, and left on afterwards.
    Engine::Gyroscope::SetEnabled(true);
    const Engine::Quaternion attitude = Engine::Gyroscope::attitude();
    return {attitude.x, attitude.y, attitude.z};
}

}  // namespace Quillborne::Framework
