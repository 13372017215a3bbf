// Link checks, byte by byte: no locale, no regular expressions.
#include "services/device/LinkCheck.h"

#include <algorithm>
#include <cstddef>

namespace Quillborne::Framework {

namespace {

// Decides by plain ASCII comparisons whether a value may go into a link. The two token tests and
// PercentEncode look at single bytes, while the address tests cut the text from left to right into
// scheme, host, port and rest, and refuse at the first piece that does not fit. IsUrlOnHost splits
// both addresses with SplitOrigin and compares the pieces; IsHttpsUrl does its own walk, and both
// leave the tail to IsPlainRest. Nothing here keeps state or changes its input.
bool IsAsciiAlnum(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Folds only A-Z, so the result does not depend on the locale and bytes outside ASCII stay as they
// are.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    // Equal sizes are what keep b[i] in range in the loop below.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// "scheme://host[:port]" of an address, split; the rest is what follows the port.
struct Origin {
    // Views into the address given to SplitOrigin, valid only as long as that text lives.
    std::string_view scheme, host, port, rest;
};

// False when the address has no scheme of letters, no host of letters, digits, '-' and '.'
// (or a bracketed "[::1]"), or a port that is not 1 to 5 digits.
bool SplitOrigin(std::string_view url, Origin& origin)
{
    const std::size_t colon = url.find("://");
    if (colon == std::string_view::npos || colon == 0) return false;
    origin.scheme = url.substr(0, colon);
    for (char c : origin.scheme)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    std::size_t at = colon + 3;
    const std::size_t hostStart = at;
    // A bracketed host is taken whole, brackets included, because its inner colons would otherwise
    // be read as the start of a port. IsLoopbackHost compares against the bracketed form.
    if (at < url.size() && url[at] == '[') {
        const std::size_t close = url.find(']', at);
        if (close == std::string_view::npos) return false;
        at = close + 1;
    } else {
        while (at < url.size() && (IsAsciiAlnum(url[at]) || url[at] == '-' || url[at] == '.')) ++at;
    }
    origin.host = url.substr(hostStart, at - hostStart);
    if (origin.host.empty() || origin.host.front() == '.' || origin.host.front() == '-' ||
        origin.host.find("..") != std::string_view::npos)
        return false;
    origin.port = {};
    if (at < url.size() && url[at] == ':') {
        const std::size_t portStart = ++at;
        while (at < url.size() && IsDigit(url[at])) ++at;
        if (at == portStart || at - portStart > 5) return false;
        origin.port = url.substr(portStart, at - portStart);
    }
    origin.rest = url.substr(at);
    return true;
}

bool IsLoopbackHost(std::string_view host)
{
    if (EqualsIgnoringCase(host, "localhost") || host == "[::1]") return true;
    // 127.0.0.0/8 in dotted decimal: four parts of 1 to 3 digits, the first 127.
    if (host.substr(0, 4) != "127.") return false;
    int parts = 0;
    std::size_t at = 0;
    // The bound includes host.size() so that a trailing dot yields one more, empty part and is
    // refused; after the last real part `at` is size + 1 and the loop ends.
    while (at <= host.size()) {
        const std::size_t dot = std::min(host.find('.', at), host.size());
        const std::string_view part = host.substr(at, dot - at);
        if (part.empty() || part.size() > 3) return false;
        int value = 0;
        for (char c : part) {
            if (!IsDigit(c)) return false;
            value = value * 10 + (c - '0');
        }
        if (value > 255) return false;
        ++parts;
        at = dot + 1;
    }
    return parts == 4;
}

// What may follow the host and port: nothing, or a path, query or fragment of printable
// ASCII without spaces, backslashes or quotes.
bool IsPlainRest(std::string_view rest)
{
    if (rest.empty()) return true;
    if (rest.front() != '/' && rest.front() != '?' && rest.front() != '#') return false;
    for (char c : rest) {
        // Bytes from 0x80 up are refused whether char is signed (negative, so below 0x20) or
        // unsigned (above 0x7F).
        if (c <= 0x20 || c >= 0x7F || c == '\\' || c == '"' || c == '\'' || c == '<' || c == '>' || c == '`')
            return false;
    }
    return true;
}

}  // namespace

bool LinkCheck::IsPackageName(std::string_view name)
{
    if (name.empty() || name.size() > 255) return false;
    for (char c : name)
        if (!IsAsciiAlnum(c) && c != '.' && c != '_') return false;
    return true;
}

bool LinkCheck::IsAppId(std::string_view id)
{
    if (id.empty() || id.size() > 20) return false;
    for (char c : id)
        if (!IsDigit(c)) return false;
    return true;
}

std::string LinkCheck::PercentEncode(std::string_view text)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (IsAsciiAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
            continue;
        }
        // Without the cast a signed char could be negative and index outside Hex. The byte 0xC3
        // gives 'C' from its high half and '3' from its low half, so "%C3".
        const auto byte = static_cast<unsigned char>(c);
        out += '%';
        out += Hex[byte >> 4];
        out += Hex[byte & 0x0F];
    }
    return out;
}

bool LinkCheck::IsHttpsUrl(std::string_view url)
{
    constexpr std::string_view scheme = "https://";
    // Guarantees that the loop below can read all of the scheme's characters and that at least one
    // character is left for the host.
    if (url.size() <= scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (Lower(url[i]) != scheme[i]) return false;
    std::size_t at = scheme.size();
    const std::size_t hostStart = at;
    while (at < url.size() && (IsAsciiAlnum(url[at]) || url[at] == '-' || url[at] == '.')) ++at;
    const std::string_view host = url.substr(hostStart, at - hostStart);
    if (host.empty() || host.front() == '.' || host.front() == '-' || host.find("..") != std::string_view::npos)
        return false;
    if (at < url.size() && url[at] == ':') {
        const std::size_t portStart = ++at;
        while (at < url.size() && IsDigit(url[at])) ++at;
        if (at == portStart || at - portStart > 5) return false;
    }
    return IsPlainRest(url.substr(at));
}

bool LinkCheck::IsUrlOnHost(std::string_view url, std::string_view hostUrl)
{
    Origin page, host;
    if (!SplitOrigin(url, page) || !SplitOrigin(hostUrl, host)) return false;
    if (!host.rest.empty() && host.rest != "/") return false;
    const bool https = EqualsIgnoringCase(host.scheme, "https");
    const bool loopbackHttp = EqualsIgnoringCase(host.scheme, "http") && IsLoopbackHost(host.host);
    if (!https && !loopbackHttp) return false;
    // Ports are compared as text: an address with ":443" does not match one that leaves the port
    // out.
    return EqualsIgnoringCase(page.scheme, host.scheme) && EqualsIgnoringCase(page.host, host.host) &&
           page.port == host.port && IsPlainRest(page.rest);
}

}  // namespace Quillborne::Framework
