// A messenger account, for the game's own use: open id, token, avatar address, nick name.
#pragma once

#include <optional>
#include <string>

namespace Quillborne::App {

class Wechat_UserInfo {
public:
    Wechat_UserInfo() = default;

    std::optional<std::string> openID;
    std::optional<std::string> token;
    std::optional<std::string> avatarAddress;
    std::optional<std::string> nickName;
};

}  // namespace Quillborne::App
