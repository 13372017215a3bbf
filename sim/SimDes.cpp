// DES of the encrypted fields with OpenSSL's EVP interface; single DES lives in the legacy
// provider, which is loaded once for the process.
#include "sim/SimDes.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <memory>
#include <vector>

namespace Quillborne::Sim {
namespace {

// Turns an encrypted field into plain text and back. DesDecode peels Base64, then hexadecimal,
// then the cipher; DesEncode applies the same layers in reverse order. Both hand the cipher step
// to Run, which takes the DES-CBC cipher from DesCbc, fetched once and shared by later calls. A
// failing step returns false with its reason in `why`, and the output argument keeps its old
// value.
struct CtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
struct CipherFree {
    void operator()(EVP_CIPHER* cipher) const { EVP_CIPHER_free(cipher); }
};

// DES-CBC, or null when the legacy provider cannot be loaded. Fetched once.
const EVP_CIPHER* DesCbc()
{
    // The static keeps the first result for the life of the process, a null one included, so a
    // failed fetch is not tried again. The default provider is loaded by name because loading any
    // provider explicitly stops OpenSSL from loading it on its own.
    static const std::unique_ptr<EVP_CIPHER, CipherFree> cipher = [] {
        (void)OSSL_PROVIDER_load(nullptr, "default");
        (void)OSSL_PROVIDER_load(nullptr, "legacy");
        std::unique_ptr<EVP_CIPHER, CipherFree> fetched(EVP_CIPHER_fetch(nullptr, "DES-CBC", nullptr));
        ERR_clear_error();
        return fetched;
    }();
    return cipher.get();
}

bool Run(bool encrypt, std::string_view in, std::string_view key, std::vector<unsigned char>& out, std::string& why)
{
    // Must come before the cipher is set up: OpenSSL gets bare pointers and reads 8 bytes for the
    // key and 8 for the IV whatever the view's length.
    if (key.size() != 8) {
        why = "the field key is not 8 bytes";
        return false;
    }
    const EVP_CIPHER* cipher = DesCbc();
    if (cipher == nullptr) {
        why = "DES is unavailable (OpenSSL's legacy provider)";
        return false;
    }
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
    // PKCS7 adds 1 to 8 bytes, so 8 bytes of plain text become 16; the 16 spare bytes leave room
    // for that block.
    out.assign(in.size() + 16, 0);
    int written = 0;
    int last = 0;
    const bool ok = ctx && EVP_CipherInit_ex2(ctx.get(), cipher, keyBytes, keyBytes, encrypt ? 1 : 0, nullptr) == 1 &&
                    EVP_CipherUpdate(ctx.get(), out.data(), &written, reinterpret_cast<const unsigned char*>(in.data()),
                                     static_cast<int>(in.size())) == 1 &&
                    EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) == 1;
    // A failed call leaves entries in the thread's OpenSSL error queue, where a later, unrelated
    // OpenSSL call could be blamed for them.
    ERR_clear_error();
    if (!ok) {
        why = encrypt ? "DES encryption failed" : "the DES padding does not check";
        return false;
    }
    out.resize(static_cast<std::size_t>(written + last));
    return true;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;  // the client writes upper-case digits only
}

}  // namespace

bool DesDecode(std::string_view field, std::string_view key, std::string& plain, std::string& why)
{
    if (field.empty() || field.size() % 4 != 0) {
        why = "the field is not Base64";
        return false;
    }
    std::vector<unsigned char> hex(field.size() / 4 * 3 + 1);
    const int decoded = EVP_DecodeBlock(hex.data(), reinterpret_cast<const unsigned char*>(field.data()),
                                        static_cast<int>(field.size()));
    if (decoded < 0) {
        why = "the field is not Base64";
        return false;
    }
    std::size_t size = static_cast<std::size_t>(decoded);
    // EVP_DecodeBlock counts padding as decoded zero bytes. One cipher block is 16 digits, or 24
    // Base64 characters ending in "==": 18 bytes are reported, 16 remain.
    for (std::size_t pad = field.size(); pad > 0 && field[pad - 1] == '='; --pad) --size;
    if (size == 0 || size % 16 != 0) {
        why = "the decoded field is not whole DES blocks of hexadecimal";
        return false;
    }
    std::string cipherBytes;
    cipherBytes.reserve(size / 2);
    for (std::size_t i = 0; i < size; i += 2) {
        const int high = HexValue(static_cast<char>(hex[i]));
        const int low = HexValue(static_cast<char>(hex[i + 1]));
        if (high < 0 || low < 0) {
            why = "the decoded field is not upper-case hexadecimal";
            return false;
        }
        cipherBytes.push_back(static_cast<char>(high * 16 + low));
    }
    std::vector<unsigned char> out;
    if (!Run(false, cipherBytes, key, out, why)) return false;
    plain.assign(out.begin(), out.end());
    return true;
}

bool DesEncode(std::string_view plain, std::string_view key, std::string& field, std::string& why)
{
    std::vector<unsigned char> out;
    if (!Run(true, plain, key, out, why)) return false;
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char byte : out) {
        hex.push_back(kHex[byte >> 4]);
        hex.push_back(kHex[byte & 0x0F]);
    }
    // Four characters per three digits, plus slack for a partial last group and the terminating
    // NUL that EVP_EncodeBlock writes but does not count.
    std::vector<unsigned char> base64(hex.size() / 3 * 4 + 8);
    const int size = EVP_EncodeBlock(base64.data(), reinterpret_cast<const unsigned char*>(hex.data()),
                                     static_cast<int>(hex.size()));
    field.assign(base64.begin(), base64.begin() + size);
    return true;
}

}  // namespace Quillborne::Sim
