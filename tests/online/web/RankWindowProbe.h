// A stand-in for the ranking window that the hot-update code opens: a window on an object named
// "RankWindow", listed as open, that keeps the by-name messages it takes.
#pragma once

#include "platform/engine/Message.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "ui/windows/UIManager.h"
#include "ui/windows/UIWindowBase.h"

#include <any>
#include <string>
#include <string_view>
#include <vector>

namespace Quillborne::Online::Testing {

class RankWindowProbe final : public Framework::UI::UIWindowBase, public Engine::MessageReceiver {
public:
    bool ReceiveMessage(std::string_view name, const std::any& /*argument*/) override
    {
        if (name != "OnClickShare" && name != "OnChangeName") return false;
        heard.emplace_back(name);
        return true;
    }
    std::vector<std::string> heard;
};

inline RankWindowProbe* OpenRankWindowProbe(Engine::World& world)
{
    auto* window = world.CreateObject("RankWindow")->AddComponent<RankWindowProbe>();
    Framework::UI::UIManager::AddUI(window);
    return window;
}

// Off the open list, and the object gone at the end of the frame.
inline void CloseRankWindowProbe(Engine::World& world, RankWindowProbe* window)
{
    Framework::UI::UIManager::RemoveUI(window);
    world.Destroy(&window->sceneObject());
}

}  // namespace Quillborne::Online::Testing
