// The server's side of the client's encrypted fields: Base64 of the upper-case hexadecimal of
// DES-CBC (PKCS7) cipher bytes, key and IV both the 8 ASCII bytes of the shared field key.
#pragma once

#include <string>
#include <string_view>

namespace Quillborne::Sim {

// The plain text of an encrypted field. False with the broken rule in `why` (not Base64, not
// hexadecimal, a key that is not 8 bytes, a padding that does not check, DES unavailable).
bool DesDecode(std::string_view field, std::string_view key, std::string& plain, std::string& why);

// The encrypted form of a plain text, as the client writes it (for the simulator's own tests).
bool DesEncode(std::string_view plain, std::string_view key, std::string& field, std::string& why);

}  // namespace Quillborne::Sim
