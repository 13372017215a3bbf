// Asset names from bare names.
#include "assets/startup/R.h"

#include "kernel/utility/Text.h"

namespace Quillborne::Framework::Assets {

std::string R::GetScene(std::string_view name)
{
    std::string scene(name);
    // Appended without a check: an empty name gives ".scene", and "Main.scene" gives
    // "Main.scene.scene".
    scene += SceneExtension;
    return scene;
}

// The name replaces {0}: "Shop" gives "Shop.vorplat".
std::string R::GetVorplat(std::string_view name) { return Utility::Text::Format("{0}.vorplat", name); }

}  // namespace Quillborne::Framework::Assets
