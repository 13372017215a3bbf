// OpenSSL 3 through its EVP interfaces only. Every failure path clears the thread's OpenSSL error
// queue, so a refused key or a bad padding leaves nothing behind for the next caller.
#include "services/crypto/OpenSslCipher.h"

#include "kernel/base/QuillborneFrameworkException.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <climits>
#include <memory>
#include <string>

namespace Quillborne::Framework {

namespace {

// These deleters let unique_ptr release OpenSSL's objects on every path, including the throws from
// Fail.
struct CipherFree {
    void operator()(EVP_CIPHER* cipher) const { EVP_CIPHER_free(cipher); }
};
struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
struct MdFree {
    void operator()(EVP_MD* md) const { EVP_MD_free(md); }
};
struct PkeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct PkeyCtxFree {
    void operator()(EVP_PKEY_CTX* ctx) const { EVP_PKEY_CTX_free(ctx); }
};

// A null pointer here means that the provider could not be loaded.
struct ProviderSet {
    OSSL_PROVIDER* defaults = nullptr;
    OSSL_PROVIDER* legacy = nullptr;
};

// Loaded once and kept for the process: OpenSSL releases them at its own exit.
const ProviderSet& Providers()
{
    // The static's initializer runs once even when threads race for it. A failed load is
    // remembered too, so a legacy provider that appears later is not noticed until the process
    // restarts.
    static const ProviderSet providers = [] {
        ProviderSet set;
        // Loading any provider by hand stops OpenSSL from loading the default one by itself.
        set.defaults = OSSL_PROVIDER_load(nullptr, "default");
        set.legacy = OSSL_PROVIDER_load(nullptr, "legacy");
        ERR_clear_error();
        return set;
    }();
    return providers;
}

const char* CipherName(CipherKind kind)
{
    switch (kind) {
    case CipherKind::Aes128Cbc: return "AES-128-CBC";
    case CipherKind::Aes256Cbc: return "AES-256-CBC";
    case CipherKind::DesCbc: return "DES-CBC";
    // Two-key form: a 16-byte key whose first half is used again for the third step. ECB takes no
    // IV.
    case CipherKind::DesEde2Ecb: return "DES-EDE-ECB";
    }
    return "";
}

std::unique_ptr<EVP_CIPHER, CipherFree> Fetch(CipherKind kind)
{
    // Single DES lives in OpenSSL's legacy provider, so that one has to be loaded before the
    // fetch. The other kinds come from the default provider, which OpenSSL loads by itself.
    if (kind == CipherKind::DesCbc) Providers();
    std::unique_ptr<EVP_CIPHER, CipherFree> cipher(EVP_CIPHER_fetch(nullptr, CipherName(kind), nullptr));
    ERR_clear_error();
    return cipher;
}

// The queue is cleared before the throw, so callers can use this as their single way out after a
// failed OpenSSL call.
[[noreturn]] void Fail(const std::string& message)
{
    ERR_clear_error();
    throw QuillborneFrameworkException(message);
}

// The cipher calls take int lengths. The margin of 64 leaves room for the output to grow by a
// block without passing INT_MAX.
bool FitsInt(std::size_t size) { return size <= static_cast<std::size_t>(INT_MAX) - 64; }

// OpenSSL reads from the key pointer even for an empty key; never hand it a null one.
const unsigned char* NonNull(std::span<const std::uint8_t> bytes)
{
    static const unsigned char empty = 0;
    return bytes.data() != nullptr ? bytes.data() : &empty;
}

using PkeyPtr = std::unique_ptr<EVP_PKEY, PkeyFree>;

// Takes ownership before the check, so a key of another algorithm, which can parse well as DER, is
// still freed when Fail throws. A null key from a failed parse ends in the same message.
PkeyPtr RequireRsa(EVP_PKEY* key, const char* which)
{
    PkeyPtr owned(key);
    if (!owned || EVP_PKEY_is_a(owned.get(), "RSA") != 1) Fail(std::string("The RSA ") + which + " key is not a valid RSA key.");
    return owned;
}

std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree> OaepContext(EVP_PKEY* key, bool encrypt)
{
    std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree> ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr));
    // The order matters: the operation must be initialised before the padding is set, and the OAEP
    // digest is accepted only once the padding is OAEP. Both digests are named outright, because
    // the other side must use the same ones to decrypt.
    const bool ready = ctx && (encrypt ? EVP_PKEY_encrypt_init(ctx.get()) : EVP_PKEY_decrypt_init(ctx.get())) == 1 &&
                       EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_OAEP_PADDING) == 1 &&
                       EVP_PKEY_CTX_set_rsa_oaep_md_name(ctx.get(), "SHA1", nullptr) == 1 &&
                       EVP_PKEY_CTX_set_rsa_mgf1_md_name(ctx.get(), "SHA1", nullptr) == 1;
    if (!ready) Fail("RSA with OAEP padding is unavailable.");
    return ctx;
}

}  // namespace

bool OpenSslCipher::LoadLegacyProvider() { return Providers().legacy != nullptr; }

bool OpenSslCipher::IsAvailable(CipherKind kind) { return Fetch(kind) != nullptr; }

// Members are destroyed in reverse order, so the context goes before the cipher it was set up
// with.
struct CipherPass::Context {
    std::unique_ptr<EVP_CIPHER, CipherFree> cipher;
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx;
};

// Two kinds of failure are kept apart. A cipher this OpenSSL lacks throws, while a key or IV that
// does not fit leaves the pass not ready, so that Update and Final return nullopt.
CipherPass::CipherPass(CipherKind kind, bool encrypt, std::span<const std::uint8_t> key,
                       std::span<const std::uint8_t> iv)
    : m_context(std::make_unique<Context>())
{
    m_context->cipher = Fetch(kind);
    if (!m_context->cipher) {
        if (kind == CipherKind::DesCbc && !OpenSslCipher::LoadLegacyProvider())
            Fail("DES is unavailable: OpenSSL's legacy provider could not be loaded.");
        Fail(std::string(CipherName(kind)) + " is unavailable in this OpenSSL.");
    }
    EVP_CIPHER* cipher = m_context->cipher.get();
    // OpenSSL reads exactly its own key and IV length from the pointers it is given.
    if (key.size() != static_cast<std::size_t>(EVP_CIPHER_get_key_length(cipher)) ||
        iv.size() != static_cast<std::size_t>(EVP_CIPHER_get_iv_length(cipher)))
        return;
    m_context->ctx.reset(EVP_CIPHER_CTX_new());
    // PKCS#7 padding is OpenSSL's default and is left on here.
    m_ready = m_context->ctx && EVP_CipherInit_ex2(m_context->ctx.get(), cipher, key.data(),
                                                   iv.empty() ? nullptr : iv.data(), encrypt ? 1 : 0, nullptr) == 1;
    if (!m_ready) ERR_clear_error();
}

CipherPass::~CipherPass() = default;

// Output can lag behind input: encrypting 20 bytes with AES writes 16 and keeps 4, and decrypting
// 32 writes 16 and holds back the last block until Final can check its padding. Any failure ends
// the pass for good.
std::optional<std::size_t> CipherPass::Update(std::span<const std::uint8_t> input, std::uint8_t* out)
{
    int written = 0;
    if (m_ready && FitsInt(input.size()) &&
        EVP_CipherUpdate(m_context->ctx.get(), out, &written, NonNull(input), static_cast<int>(input.size())) == 1)
        return static_cast<std::size_t>(written);
    m_ready = false;
    ERR_clear_error();
    return std::nullopt;
}

// Writes the padded last block when encrypting, or what remains of it without padding when
// decrypting. Bad padding gives nullopt. Either way the pass is spent, so a second call also
// returns nullopt.
std::optional<std::size_t> CipherPass::Final(std::uint8_t* out)
{
    int written = 0;
    if (m_ready && EVP_CipherFinal_ex(m_context->ctx.get(), out, &written) == 1) {
        m_ready = false;
        return static_cast<std::size_t>(written);
    }
    m_ready = false;
    ERR_clear_error();
    return std::nullopt;
}

// out needs room for the input plus one block. On nullopt it may already hold partial output from
// Update, because a wrong key usually shows only in Final.
std::optional<std::size_t> OpenSslCipher::Run(CipherKind kind, bool encrypt, std::span<const std::uint8_t> key,
                                              std::span<const std::uint8_t> iv, std::span<const std::uint8_t> input,
                                              std::uint8_t* out)
{
    CipherPass pass(kind, encrypt, key, iv);
    auto first = pass.Update(input, out);
    if (!first) return std::nullopt;
    auto last = pass.Final(out + *first);
    if (!last) return std::nullopt;
    return *first + *last;
}

std::optional<std::vector<std::uint8_t>> OpenSslCipher::Run(CipherKind kind, bool encrypt,
                                                            std::span<const std::uint8_t> key,
                                                            std::span<const std::uint8_t> iv,
                                                            std::span<const std::uint8_t> input)
{
    // 16 is the largest block among these ciphers, and padding adds at most one block. With AES,
    // 20 bytes encrypt to 32 in a buffer of 36, and 32 bytes fill all 48.
    std::vector<std::uint8_t> out(input.size() + 16);
    auto length = Run(kind, encrypt, key, iv, input, out.data());
    if (!length) return std::nullopt;
    out.resize(*length);
    return out;
}

std::vector<std::uint8_t> OpenSslCipher::Digest(const char* digest, std::span<const std::uint8_t> data)
{
    std::unique_ptr<EVP_MD, MdFree> md(EVP_MD_fetch(nullptr, digest, nullptr));
    if (!md) Fail(std::string("The digest ") + digest + " is unavailable in this OpenSSL.");
    std::vector<std::uint8_t> out(static_cast<std::size_t>(EVP_MD_get_size(md.get())));
    unsigned int length = 0;
    if (EVP_Digest(NonNull(data), data.size(), out.data(), &length, md.get(), nullptr) != 1)
        Fail(std::string("The digest ") + digest + " failed.");
    out.resize(length);
    return out;
}

std::vector<std::uint8_t> OpenSslCipher::Hmac(const char* digest, std::span<const std::uint8_t> key,
                                              std::span<const std::uint8_t> data)
{
    // Sized for the largest digest, then cut to the real length, such as 20 bytes for SHA-1.
    std::vector<std::uint8_t> out(EVP_MAX_MD_SIZE);
    std::size_t length = 0;
    if (EVP_Q_mac(nullptr, "HMAC", nullptr, digest, nullptr, NonNull(key), key.size(), NonNull(data), data.size(),
                  out.data(), out.size(), &length) == nullptr)
        Fail(std::string("HMAC over ") + digest + " failed.");
    out.resize(length);
    return out;
}

std::vector<std::uint8_t> OpenSslCipher::RsaOaepEncrypt(std::span<const std::uint8_t> publicKeyDer,
                                                        std::span<const std::uint8_t> data)
{
    if (publicKeyDer.empty()) Fail("The RSA public key is not a valid RSA key.");
    // d2i_PUBKEY moves the pointer it is given, so it works on a copy.
    const unsigned char* at = publicKeyDer.data();
    auto key = RequireRsa(d2i_PUBKEY(nullptr, &at, static_cast<long>(publicKeyDer.size())), "public");
    auto ctx = OaepContext(key.get(), true);
    std::size_t length = 0;
    // With a null output this call just reports the buffer size needed, which is the key's modulus
    // size: 128 bytes for a 1024-bit key. OAEP with SHA-1 takes 42 of them, hence the limit of 86
    // below.
    if (EVP_PKEY_encrypt(ctx.get(), nullptr, &length, NonNull(data), data.size()) != 1)
        Fail("RSA encryption failed.");
    std::vector<std::uint8_t> out(length);
    // Refused when the text is longer than the key allows (86 bytes for a 1024-bit key).
    if (EVP_PKEY_encrypt(ctx.get(), out.data(), &length, NonNull(data), data.size()) != 1)
        Fail("RSA encryption failed: the text is too long for the key.");
    out.resize(length);
    return out;
}

std::vector<std::uint8_t> OpenSslCipher::RsaOaepDecrypt(std::span<const std::uint8_t> privateKeyDer,
                                                        std::span<const std::uint8_t> data)
{
    if (privateKeyDer.empty()) Fail("The RSA private key is not a valid RSA key.");
    const unsigned char* at = privateKeyDer.data();
    // The key's algorithm is worked out from the DER itself, so RequireRsa has to confirm that it
    // is RSA.
    auto key = RequireRsa(d2i_AutoPrivateKey(nullptr, &at, static_cast<long>(privateKeyDer.size())), "private");
    auto ctx = OaepContext(key.get(), false);
    std::size_t length = 0;
    // The size reported here is an upper bound. The second call sets length to the real text size,
    // and the final resize drops the rest.
    if (EVP_PKEY_decrypt(ctx.get(), nullptr, &length, NonNull(data), data.size()) != 1)
        Fail("RSA decryption failed.");
    std::vector<std::uint8_t> out(length);
    if (EVP_PKEY_decrypt(ctx.get(), out.data(), &length, NonNull(data), data.size()) != 1)
        Fail("RSA decryption failed: wrong key or damaged cipher text.");
    out.resize(length);
    return out;
}

}  // namespace Quillborne::Framework
