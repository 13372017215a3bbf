// Checks of the values that go into store and update links: package names and app ids are
// plain tokens, anything else is percent-encoded, and an update address must be https.
#pragma once

#include <string>
#include <string_view>

namespace Quillborne::Framework {

class LinkCheck {
public:
    LinkCheck() = delete;

    // One or more of A-Z, a-z, 0-9, '.' and '_' (an Android package name), at most 255.
    static bool IsPackageName(std::string_view name);
    // One to 20 decimal digits.
    static bool IsAppId(std::string_view id);
    // Every byte but the unreserved ones (A-Z a-z 0-9 - . _ ~) as %XX.
    static std::string PercentEncode(std::string_view text);
    // "https://" (the scheme in any case), a host of letters, digits, '-' and '.', an optional
    // port, then an optional path, query or fragment of printable ASCII without spaces,
    // backslashes or quotes. User info ('@' before the host ends) is refused.
    static bool IsHttpsUrl(std::string_view url);
    // Whether `url` lies on the host of `hostUrl`: the same scheme, host (in any case) and port,
    // followed by nothing or by a path, query or fragment that IsHttpsUrl would take. The scheme
    // must be https, or plain http when the host is a loopback address (127.x.x.x, "localhost",
    // "[::1]"). A `hostUrl` with anything after its port matches nothing.
    static bool IsUrlOnHost(std::string_view url, std::string_view hostUrl);
};

}  // namespace Quillborne::Framework
