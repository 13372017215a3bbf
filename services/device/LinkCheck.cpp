// Link checks, byte by byte: no locale, no regular expressions.
#include "services/device/LinkCheck.h"

#include <cstddef>

namespace Quillborne::Framework {

namespace {

bool IsAsciiAlnum(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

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
    if (at == url.size()) return true;
    if (url[at] != '/' && url[at] != '?' && url[at] != '#') return false;
    for (; at < url.size(); ++at) {
        const char c = url[at];
        if (c <= 0x20 || c >= 0x7F || c == '\\' || c == '"' || c == '\'' || c == '<' || c == '>' || c == '`')
            return false;
    }
    return true;
}

}  // namespace Quillborne::Framework
