// Secrets held in texts (keys, identity numbers) are overwritten before their memory goes back,
// in a way the optimiser keeps.
#pragma once

#include <optional>
#include <string>

namespace Quillborne::Framework {

// Overwrites the text's bytes, then empties it.
void SecureWipe(std::string& text);
// The same for a text that may be unset; it is unset afterwards.
void SecureWipe(std::optional<std::string>& text);

}  // namespace Quillborne::Framework
