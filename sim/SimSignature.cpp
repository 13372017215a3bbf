// Signature and query decoding on the server side of the loopback simulator.
#include "sim/SimSignature.h"

#include <openssl/evp.h>

#include <array>
#include <stdexcept>

namespace Quillborne::Sim {
namespace {

// Decodes a raw query strictly and checks its signature. The path runs from VerifyQuerySignature
// through DecodeQuery, which splits and then percent-decodes, to ParamsOf, which sorts the pairs
// by key, and on to SignatureOf. The signature therefore covers decoded text, and the way a client
// escaped a character does not affect it. Failures of the input return false with a reason; only
// an unavailable MD5 throws.
int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string Md5UpperHex(std::string_view text)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    if (EVP_Digest(text.data(), text.size(), digest.data(), &size, EVP_md5(), nullptr) != 1) {
        throw std::runtime_error("MD5 is not available");
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(size * 2);
    // The high half of each byte comes first, so 0x4A gives "4A" and the 16 digest bytes give 32
    // digits.
    for (unsigned int i = 0; i < size; ++i) {
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 0x0F]);
    }
    return out;
}

std::string SignatureOf(const std::map<std::string, std::string>& params, std::string_view secret)
{
    std::string text;
    // The map iterates in key order, whatever order the query had: b=2&a=1 with the secret "s"
    // hashes "a1b2s".
    for (const auto& [key, value] : params) {
        if (key == "app_sign") continue;
        text += key;
        text += value;
    }
    text += secret;
    return Md5UpperHex(text);
}

bool PercentDecode(std::string_view text, std::string& out, std::string& error)
{
    out.clear();
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '%') {
            out.push_back(c);
            continue;
        }
        // An escape cut off by the end of the text counts as a bad digit, so "%4" fails just as
        // "%4G" does. "%4A" gives 4 * 16 + 10 = 74, the letter J.
        const int high = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
        if (high < 0 || low < 0) {
            error = "bad percent escape at offset " + std::to_string(i);
            return false;
        }
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return true;
}

bool DecodeQuery(std::string_view query, QueryPairs& out, std::string& error)
{
    out.clear();
    if (query.empty()) return true;
    std::size_t start = 0;
    // The bound is inclusive so that a trailing "&" yields one more, empty part, which is refused
    // as an empty key.
    while (start <= query.size()) {
        const std::size_t end = std::min(query.find('&', start), query.size());
        const std::string_view part = query.substr(start, end - start);
        // Splitting comes before decoding, so an escaped "&" or "=" stays data. Only the first "="
        // separates: "a=b=c" gives the value "b=c".
        const std::size_t eq = part.find('=');
        const std::string_view rawKey = part.substr(0, eq);
        const std::string_view rawValue = eq == std::string_view::npos ? std::string_view{} : part.substr(eq + 1);
        std::string key, value;
        if (!PercentDecode(rawKey, key, error) || !PercentDecode(rawValue, value, error)) return false;
        if (key.empty()) {
            error = "empty query key";
            return false;
        }
        out.emplace_back(std::move(key), std::move(value));
        start = end + 1;
    }
    return true;
}

std::map<std::string, std::string> ParamsOf(QueryPairs pairs, std::string& repeated)
{
    std::map<std::string, std::string> params;
    repeated.clear();
    for (auto& [key, value] : pairs) {
        // try_emplace leaves an existing entry alone, which is what keeps the first value.
        const auto [at, added] = params.try_emplace(key, std::move(value));
        if (!added && repeated.empty()) repeated = at->first;
    }
    return params;
}

bool VerifyQuerySignature(std::string_view rawQuery, std::string_view secret, std::string& error)
{
    QueryPairs pairs;
    if (!DecodeQuery(rawQuery, pairs, error)) return false;
    std::string repeated;
    const std::map<std::string, std::string> params = ParamsOf(std::move(pairs), repeated);
    // The map has dropped the later value of a repeated key, so the signature could not cover it;
    // such a query is refused before any comparison.
    if (!repeated.empty()) {
        error = "duplicate query key";
        return false;
    }
    const auto sign = params.find("app_sign");
    if (sign == params.end()) {
        error = "missing query key app_sign";
        return false;
    }
    // The comparison is exact, so a signature in lower-case hex does not match.
    if (SignatureOf(params, secret) != sign->second) {
        error = "signature mismatch";
        return false;
    }
    return true;
}

}  // namespace Quillborne::Sim
