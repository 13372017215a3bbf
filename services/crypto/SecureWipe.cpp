/*
 * Overwrites a secret text's characters through OpenSSL before emptying it; the optional overload
 * reuses the plain one.
 */
#include "services/crypto/SecureWipe.h"

#include <openssl/crypto.h>

namespace Quillborne::Framework {

void SecureWipe(std::string& text)
{
    // The wipe must come before clear(), which sets the size to zero and would leave nothing to
    // overwrite.
    OPENSSL_cleanse(text.data(), text.size());
    text.clear();
}

void SecureWipe(std::optional<std::string>& text)
{
    if (text) SecureWipe(*text);
    text.reset();
}

}  // namespace Quillborne::Framework
