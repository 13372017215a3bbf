// The screenshot routine and the share sheet calls.
#include "services/device/ShareManager.h"

#include "kernel/log/Log.h"
#include "platform/device/RgbTexture.h"
#include "platform/engine/Application.h"
#include "platform/engine/Screen.h"
#include "services/device/ShareCaptureHost.h"
#include "services/device/SharedImageFile.h"

#include <exception>
#include <functional>
#include <span>

namespace Quillborne::Framework::Share {

// Shared with the routines and the sheet's callbacks, which may outlive the module.
struct ShareManager::Shares {
    // One written screenshot. The list and the sheet's callback share it, so `answered` set by the
    // callback is seen by RemoveAnswered and PendingFiles.
    struct File {
        std::filesystem::path path;
        bool answered = false;
    };
    std::vector<std::shared_ptr<File>> files;

    // Files whose sheet has answered are no longer read: they go now.
    void RemoveAnswered()
    {
        // The callback has normally deleted the file already; this pass drops its entry and tries
        // the deletion once more, which does nothing when the file is gone.
        std::erase_if(files, [](const std::shared_ptr<File>& file) {
            if (!file->answered) return false;
            SharedImageFile::Remove(file->path);
            return true;
        });
    }
};

namespace {

// Gives a waiting caller an answer when no sheet will be opened.
void AnswerFailure(const ShareResultCallback& callback)
{
    if (callback) callback(Engine::ShareResult::Unknown, std::string());
}

// Runs inside the GUI pass, posted by ShareCurrentScreenshot. It works only on what it is handed,
// never on the module itself.
void CaptureAndShare(const std::shared_ptr<ShareManager::Shares>& shares, const ScreenDoneCallback& screenDone,
                     const ShareResultCallback& callback)
{
    std::vector<std::uint8_t> png;
    {
        // The texture goes however this block is left.
        const int width = Engine::Screen::width();
        const int height = Engine::Screen::height();
        Engine::RgbTexture texture(width, height);
        texture.ReadPixels(0, 0, width, height, 0, 0);
        texture.Apply();
        // Called once the pixels are in the texture, so the caller may change the screen again
        // here without affecting the picture, and before the slower PNG encoding.
        if (screenDone) screenDone();
        png = texture.EncodeToPNG();
    }

    // Entries are cleared out only when a later capture gets this far, so the list may hold
    // answered files between shares.
    shares->RemoveAnswered();
    std::string error;
    auto path = SharedImageFile::Write(Engine::Application::temporaryCachePath(), std::span(png), error);
    if (!path) {
        Log::Error("ShareManager: the screenshot cannot be shared: " + error);
        AnswerFailure(callback);
        return;
    }
    auto file = std::make_shared<ShareManager::Shares::File>();
    file->path = *path;
    // Listed before the sheet opens, so the file counts as pending from the moment the sheet can
    // see it.
    shares->files.push_back(file);
    // The callback holds the file's record and the caller's callback but not the list, so it works
    // even after the module and its list are gone.
    Engine::ShareSheet::ShareFile(path->string(), std::string(),
                                  [file, callback](Engine::ShareResult result, const std::string& target) {
                                      // The sheet has read the picture once it answers: it goes now,
                                      // not at the next share.
                                      file->answered = true;
                                      SharedImageFile::Remove(file->path);
                                      if (callback) callback(result, target);
                                  });
}

}  // namespace

ShareManager::ShareManager() : m_shares(std::make_shared<Shares>()) {}

ShareManager::~ShareManager() = default;

void ShareManager::ShareCurrentScreenshot(ScreenDoneCallback screenDone, ShareResultCallback callback)
{
    // Null when there is no engine to hold the component.
    ShareCaptureHost* host = ShareCaptureHost::Instance();
    if (host == nullptr) {
        Log::Error("ShareManager: no engine to capture the screen on");
        AnswerFailure(callback);
        return;
    }
    // Captures a copy of the shared pointer instead of `this`, because the capture may run after
    // the module is destroyed.
    host->Post([shares = m_shares, screenDone = std::move(screenDone), callback = std::move(callback)] {
        CaptureAndShare(shares, screenDone, callback);
    });
}

void ShareManager::ShareText(const std::string& content, ShareResultCallback callback)
{
    Engine::ShareSheet::ShareText(content, std::move(callback));
}

// Skips answered entries, which stay listed until the next screenshot is written.
std::vector<std::filesystem::path> ShareManager::PendingFiles() const
{
    std::vector<std::filesystem::path> pending;
    for (const auto& file : m_shares->files)
        if (!file->answered) pending.push_back(file->path);
    return pending;
}

}  // namespace Quillborne::Framework::Share
