// Which parts of a message box are shown: bit flags and their usual combinations.
#pragma once

namespace Quillborne::Framework::UI {

enum class MessageBoxShowStyle : int {
    ShowTitle = 1,
    ShowContent = 2,
    ShowOk = 4,
    ShowOkNo = 8,
    Title_Ok = 5,
    Content_Ok = 6,
    Title_Content_Ok = 7,
    Title_OkNo = 9,
    Content_OkNo = 10,
    Default = 11,
};

constexpr int operator&(MessageBoxShowStyle a, MessageBoxShowStyle b)
{
    return static_cast<int>(a) & static_cast<int>(b);
}

}  // namespace Quillborne::Framework::UI
