// The system clipboard (one text, process-wide), as the console's copy buttons fill it.
#pragma once

#include <string>
#include <string_view>

namespace Engine {

class Clipboard {
public:
    Clipboard() = delete;

    static void SetText(std::string_view text);
    static std::string GetText();
};

}  // namespace Engine
