// The share sheet recorder. Callbacks run outside the lock: a callback may share again.
#include "platform/device/ShareSheet.h"

#include <fstream>
#include <iterator>
#include <mutex>

namespace Engine {

namespace {

// Records share requests and delivers their results to callbacks. ShareFile and ShareText build a
// Request for Submit, which answers it at once or, while answers are held, parks its callback
// until AnswerPending. Both ways go through Answer under the lock and release it before calling
// back. Result and target are taken when a share is answered, so a held share gets the values set
// by then.
struct Waiting {
    // Position in ShareState::requests. An index survives the vector's growth, where a pointer
    // would not, and stays valid because requests are only appended until Reset clears both lists.
    std::size_t index = 0;
    ShareResultCallback callback;
};

struct ShareState {
    std::mutex lock;
    std::vector<ShareSheet::Request> requests;
    std::vector<Waiting> waiting;
    bool hold = false;
    ShareResult result = ShareResult::Shared;
    std::string target = "standin";
};

ShareState& State()
{
    static ShareState state;
    return state;
}

void ReadFile(ShareSheet::Request& request)
{
    std::ifstream in(request.filePath, std::ios::binary);
    // The share is still answered with the set result when its file cannot be opened.
    if (!in) return;
    request.fileBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    request.fileReadable = true;
}

// Marks the request answered and hands back the answer to deliver.
std::pair<ShareResult, std::string> Answer(ShareState& s, std::size_t index)
{
    // The caller holds the lock, also while the file is read. The answer is returned as a copy,
    // since it may be changed once the lock is released.
    auto& request = s.requests[index];
    request.answered = true;
    if (request.isFile) ReadFile(request);
    return {s.result, s.target};
}

void Submit(ShareSheet::Request request, ShareResultCallback callback)
{
    auto& s = State();
    std::unique_lock lock(s.lock);
    s.requests.push_back(std::move(request));
    const std::size_t index = s.requests.size() - 1;
    if (s.hold) {
        s.waiting.push_back({index, std::move(callback)});
        return;
    }
    auto [result, target] = Answer(s, index);
    lock.unlock();
    if (callback) callback(result, target);
}

}  // namespace

void ShareSheet::ShareFile(std::string filePath, std::string contentType, ShareResultCallback callback)
{
    Request request;
    request.isFile = true;
    request.filePath = std::move(filePath);
    request.contentType = std::move(contentType);
    Submit(std::move(request), std::move(callback));
}

void ShareSheet::ShareText(std::string text, ShareResultCallback callback)
{
    Request request;
    request.text = std::move(text);
    Submit(std::move(request), std::move(callback));
}

void ShareSheet::SetAnswer(ShareResult result, std::string target)
{
    auto& s = State();
    std::lock_guard lock(s.lock);
    s.result = result;
    s.target = std::move(target);
}

void ShareSheet::SetHoldAnswers(bool hold)
{
    auto& s = State();
    std::lock_guard lock(s.lock);
    // Turning this off does not release shares already waiting; they stay until AnswerPending.
    s.hold = hold;
}

std::size_t ShareSheet::AnswerPending()
{
    auto& s = State();
    // Filled under the lock and run after it. A share made by one of these callbacks while answers
    // are held joins the emptied waiting list and is left for the next call.
    std::vector<std::pair<ShareResultCallback, std::pair<ShareResult, std::string>>> deliveries;
    {
        std::lock_guard lock(s.lock);
        for (auto& waiting : s.waiting) deliveries.emplace_back(std::move(waiting.callback), Answer(s, waiting.index));
        s.waiting.clear();
    }
    for (auto& [callback, answer] : deliveries)
        if (callback) callback(answer.first, answer.second);
    // Shares without a callback are counted too.
    return deliveries.size();
}

std::size_t ShareSheet::PendingCount()
{
    std::lock_guard lock(State().lock);
    return State().waiting.size();
}

std::vector<ShareSheet::Request> ShareSheet::Requests()
{
    std::lock_guard lock(State().lock);
    return State().requests;
}

void ShareSheet::Reset()
{
    auto& s = State();
    std::lock_guard lock(s.lock);
    s.requests.clear();
    // The callbacks dropped here are never called.
    s.waiting.clear();
    s.hold = false;
    s.result = ShareResult::Shared;
    s.target = "standin";
}

}  // namespace Engine
