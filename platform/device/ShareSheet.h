// The system share sheet: shares a file or a text and answers with a result and the chosen
// target. A recorder: every request is kept, the answer is settable, and answers may be held
// until a test lets them go. A file share reads its file when it is answered, as a sheet
// reads it while the user picks a target.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine {

enum class ShareResult { Unknown = 0, Shared = 1, NotShared = 2 };

using ShareResultCallback = std::function<void(ShareResult result, const std::string& shareTarget)>;

class ShareSheet {
public:
    ShareSheet() = delete;

    struct Request {
        bool isFile = false;
        std::string filePath;     // file shares
        std::string contentType;  // file shares; empty when none was given
        std::string text;         // text shares
        bool answered = false;
        // The file's bytes as the sheet read them when it answered; empty when unreadable.
        std::vector<std::uint8_t> fileBytes;
        bool fileReadable = false;
    };

    static void ShareFile(std::string filePath, std::string contentType, ShareResultCallback callback);
    static void ShareText(std::string text, ShareResultCallback callback);

    // The answer of every later share; Shared to "standin" until set.
    static void SetAnswer(ShareResult result, std::string target);
    // When held, shares wait for AnswerPending; otherwise each is answered within its call.
    static void SetHoldAnswers(bool hold);
    // Answers every waiting share in order; the number answered.
    static std::size_t AnswerPending();
    static std::size_t PendingCount();

    static std::vector<Request> Requests();
    // No requests, no waiting shares, answers at once, the default answer.
    static void Reset();
};

}  // namespace Engine
