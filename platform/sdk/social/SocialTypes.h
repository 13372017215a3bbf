// The values the social login and share SDK stand-in speaks in: response states, platforms,
// the share content, the result table and the result handlers its owner sets.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace Engine {

// How far a request got, numbered as the SDK numbers them.
enum class SocialResponseState : int { Begin = 0, Success = 1, Fail = 2, Cancel = 3, BeginUpload = 4 };

// The SDK's platform numbers; only the messenger's chat is used.
enum class SocialPlatform : int { None = 0, MessengerChat = 22 };

enum class SocialContentType : int { Auto = 0, WebPage = 4 };

struct SocialShareContent {
    std::string title;
    std::string text;
    std::string url;
    std::string imageUrl;
    std::string comment;
    SocialContentType contentType = SocialContentType::Auto;

    bool operator==(const SocialShareContent&) const = default;
};

// A result's key-value table (the stored authorisation data, the user information).
using SocialTable = std::map<std::string, std::string>;

// Called with (request id, state, platform, result table), on the thread the result came on.
using SocialResultHandler = std::function<void(int, SocialResponseState, SocialPlatform, const SocialTable&)>;

}  // namespace Engine
