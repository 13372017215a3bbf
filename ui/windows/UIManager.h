// The window manager: the one UI root, its layer, stack and animation managers, the UI pool
// group, the open and hidden windows per name and the Escape handling. The widget base and
// the window bases reach the shared modules and the other managers through it.
#pragma once

#include "platform/engine/Component.h"

namespace Engine {
class PoolGroup;
class SceneObject;
}  // namespace Engine

namespace Quillborne::Framework::Event {
class IEventManager;
}
namespace Quillborne::Framework::LanguageManager {
class ILanguageManager;
}

namespace Quillborne::Framework::UI {

class UILayerManager;
class UIStackManager;
class UIAnimManager;
class UIWindowBase;

class UIManager : public Engine::Component {
public:
    // The modules are looked up once and kept; null (logged by the lookup) when missing.
    static Event::IEventManager* EventMgr();
    static LanguageManager::ILanguageManager* LanguageMgr();
    // The group "UIGroup", made on first use.
    static Engine::PoolGroup* UIPoolGroup();

    static Engine::SceneObject* UIManagerGo();
    static UI::UILayerManager* UILayerManager();
    static UI::UIStackManager* UIStackManager();
    static UI::UIAnimManager* UIAnimManager();

    // Whether the Escape key is handled; setting it also sets the web view's Escape switch.
    static bool IsEscapeWork();
    static void IsEscapeWork(bool value);
};

}  // namespace Quillborne::Framework::UI
