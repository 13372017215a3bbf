// Copying text into and out of the platform's protected text container.
#pragma once

#include "platform/engine/SecureString.h"

#include <string>
#include <string_view>

namespace Quillborne::Framework {

class SecureStringExtensions {
public:
    SecureStringExtensions() = delete;

    // Replaces the container's text with str and returns the container; null for a null container.
    static Engine::SecureString* SetValue(Engine::SecureString* ss, std::string_view str);
    // The container's text, or the empty text for a null or empty container. The text passes
    // through a scratch buffer that is wiped and released also when the copy throws; the
    // failure then goes on to the caller.
    static std::string GetValue(const Engine::SecureString* ss);
};

}  // namespace Quillborne::Framework
