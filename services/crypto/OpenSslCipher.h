// The one door to OpenSSL for the digests and ciphers: providers, whole-message cipher passes,
// digests, HMACs and RSA-OAEP, each creating and releasing its own OpenSSL objects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace Quillborne::Framework {

enum class CipherKind { Aes128Cbc, Aes256Cbc, DesCbc, DesEde2Ecb };

// One cipher pass with PKCS#7 padding, fed in pieces, so that a large text needs no whole copy
// of its cipher bytes. Each Update writes at most input.size() + 16 bytes, Final at most 16.
class CipherPass {
public:
    // A cipher this OpenSSL cannot supply throws QuillborneFrameworkException; a key or IV of the
    // wrong size leaves the pass not Ready.
    CipherPass(CipherKind kind, bool encrypt, std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv);
    ~CipherPass();
    CipherPass(const CipherPass&) = delete;
    CipherPass& operator=(const CipherPass&) = delete;

    bool Ready() const { return m_ready; }
    // Nullopt once the pass has failed (then every later call fails too).
    std::optional<std::size_t> Update(std::span<const std::uint8_t> input, std::uint8_t* out);
    // The last block; nullopt for a cipher text of bad length or padding.
    std::optional<std::size_t> Final(std::uint8_t* out);

private:
    struct Context;
    std::unique_ptr<Context> m_context;
    bool m_ready = false;
};

class OpenSslCipher {
public:
    OpenSslCipher() = delete;

    // Loads the default and legacy providers into the default library context, once per process
    // and thread-safely. False when the legacy provider is missing: single DES is then unavailable.
    static bool LoadLegacyProvider();
    static bool IsAvailable(CipherKind kind);

    // One whole pass with PKCS#7 padding. `out` needs input.size() + 16 bytes. Nullopt when the
    // pass fails (key or IV of the wrong size, a cipher text of bad length or padding). A cipher
    // this OpenSSL cannot supply throws QuillborneFrameworkException.
    static std::optional<std::size_t> Run(CipherKind kind, bool encrypt, std::span<const std::uint8_t> key,
                                          std::span<const std::uint8_t> iv, std::span<const std::uint8_t> input,
                                          std::uint8_t* out);
    static std::optional<std::vector<std::uint8_t>> Run(CipherKind kind, bool encrypt,
                                                        std::span<const std::uint8_t> key,
                                                        std::span<const std::uint8_t> iv,
                                                        std::span<const std::uint8_t> input);

    // Digest and HMAC by OpenSSL name ("MD5", "SHA256", "RIPEMD160", ...); failures throw
    // QuillborneFrameworkException.
    static std::vector<std::uint8_t> Digest(const char* digest, std::span<const std::uint8_t> data);
    static std::vector<std::uint8_t> Hmac(const char* digest, std::span<const std::uint8_t> key,
                                          std::span<const std::uint8_t> data);

    // RSA with OAEP padding (SHA-1 and MGF1 over SHA-1). The public key is DER subject public key
    // information, the private key DER PKCS#8. Failures throw QuillborneFrameworkException.
    static std::vector<std::uint8_t> RsaOaepEncrypt(std::span<const std::uint8_t> publicKeyDer,
                                                    std::span<const std::uint8_t> data);
    static std::vector<std::uint8_t> RsaOaepDecrypt(std::span<const std::uint8_t> privateKeyDer,
                                                    std::span<const std::uint8_t> data);
};

}  // namespace Quillborne::Framework
