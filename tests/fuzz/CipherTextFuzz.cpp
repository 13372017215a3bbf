// The DES and AES text decoders over any text, under the build's sample keys: the first byte
// picks the decoder, the rest is the cipher text as it arrives.
#include "kernel/base/QuillborneFrameworkException.h"
#include "services/config/BuildSettings.h"
#include "services/crypto/Encrypt.h"
#include "tests/fuzz/FuzzWorld.h"

#include <cstdlib>
#include <exception>

using namespace Quillborne::Framework;

namespace {

struct Keys {
    std::string aesKey, aesIv, desKey;
};

const Keys& SampleKeys()
{
    static const Keys keys = [] {
        const BuildSettings& settings = BuildSettings::Instance();
        return Keys{settings.Get("EncryptDefaultKey"), settings.Get("EncryptDefaultIV"), settings.Get("DesFieldKey")};
    }();
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const Keys& keys = SampleKeys();
    const std::string text(Quillborne::Fuzz::AsText(data + 1, size - 1));
    try {
        switch (data[0] % 5) {
        case 0: (void)Encrypt::UnAesStr(text, keys.aesKey, keys.aesIv); break;
        case 1: (void)Encrypt::TryUnDes(text, keys.desKey, keys.desKey); break;
        case 2: (void)Encrypt::DESDeCode(text, keys.desKey); break;
        case 3: (void)Encrypt::TryUnDes3(text, keys.aesKey); break;
        default: {
            const auto bytes = std::vector<std::uint8_t>(text.begin(), text.end());
            (void)Encrypt::UnAesByte(bytes, keys.aesKey, keys.aesIv);
            break;
        }
        }
    } catch (const QuillborneFrameworkException&) {
        // The decoders' refusal of a text they cannot read.
    }
    return 0;
}
