// Asset names of the two kinds the start-up and the windows ask for by bare name: scenes and
// scene-object templates.
#pragma once

#include <string>
#include <string_view>

namespace Quillborne::Framework::Assets {

class R {
public:
    R() = delete;

    // The extension of the scene entries in the bundles ("Main" -> "Main.scene").
    static constexpr std::string_view SceneExtension = ".scene";

    static std::string GetScene(std::string_view name);
    // "{0}.vorplat": the name with the extension of scene-object template files.
    static std::string GetVorplat(std::string_view name);
};

}  // namespace Quillborne::Framework::Assets
