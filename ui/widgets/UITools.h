// Small UI helpers that need no widget.
#pragma once

#include <string>

namespace Engine {
class SceneObject;
}

namespace Quillborne::Framework::UI {

class UITools {
public:
    UITools() = delete;

    // Loads the item template `name` and, once it is there, makes a copy named `name` under
    // `parent` (null: top level) at unit scale. The load is given back when it completes; a
    // parent destroyed meanwhile gets nothing.
    static void CreateUiItem(const std::string& name, Engine::SceneObject* parent = nullptr);
};

}  // namespace Quillborne::Framework::UI
