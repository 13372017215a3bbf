// The shaders the world has loaded, known by name. The stand-in draws nothing: a shader is
// its name, and a material names the shader it draws with. Code that swaps a material's
// shader looks the name up here first, as it would among the loaded shader objects.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace Engine {

class Shader {
public:
    Shader() = delete;

    // The default shader of UI graphics; it is always loaded.
    static constexpr std::string_view DefaultUI = "UI/Default";

    // Marks a shader of the current world as loaded (a bundle or package brought it in).
    static void Load(std::string_view name);
    static void Unload(std::string_view name);
    // Whether the current world has the shader loaded; none without a world.
    static bool Find(std::string_view name);
    static std::set<std::string, std::less<>> Loaded();
};

}  // namespace Engine
