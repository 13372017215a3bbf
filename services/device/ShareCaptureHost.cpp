// The captures of one frame, run outside the list: a capture may ask for another.
#include "services/device/ShareCaptureHost.h"

#include "kernel/log/Log.h"

#include <exception>
#include <string>
#include <utility>

namespace Quillborne::Framework::Share {

void ShareCaptureHost::OnGUI()
{
    if (m_pending.empty()) return;
    auto due = std::exchange(m_pending, {});
    for (auto& capture : due) {
        try {
            capture();
        } catch (const std::exception& e) {
            Log::Error(std::string("ShareManager: the screen capture failed: ") + e.what());
        } catch (...) {
            Log::Error("ShareManager: the screen capture failed");
        }
    }
}

}  // namespace Quillborne::Framework::Share
