#include "player/GuideWindow.h"

#include "platform/engine/assets/ComponentRegistry.h"

namespace Quillborne::Player {

void GuideWindow::Register()
{
    if (Engine::ComponentRegistry::Find("GuideWindow") == nullptr) (void)Engine::ComponentRegistry::Register<GuideWindow>("GuideWindow");
}

}  // namespace Quillborne::Player
