// The share module: a screenshot or a text through the system share sheet. A screenshot share
// waits for the frame to have drawn (the last pass of the frame), reads the screen into an RGB texture, calls screenDone,
// writes the PNG as "shared img.png" in a folder of its own under the cache folder and opens
// the sheet with it. A share's file goes as soon as the sheet has answered it.
#pragma once

#include "kernel/module/QuillborneFrameworkModule.h"
#include "services/device/IShareManager.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace Quillborne::Framework::Share {

class ShareManager final : public QuillborneFrameworkModule, public IShareManager {
public:
    ShareManager();
    ~ShareManager() override;

    int Priority() const override { return 9; }
    void Update(float, float) override {}
    void Shutdown() override {}

    // Returns at once; both callbacks may be empty. When the capture cannot be written (or
    // there is no engine to run it), the failure is logged and `callback` gets Unknown with an
    // empty target; the texture is given back on every path.
    void ShareCurrentScreenshot(ScreenDoneCallback screenDone, ShareResultCallback callback) override;
    void ShareText(const std::string& content, ShareResultCallback callback) override;

    // The files of shares the sheet has not answered yet.
    std::vector<std::filesystem::path> PendingFiles() const;

    struct Shares;

private:
    std::shared_ptr<Shares> m_shares;
};

}  // namespace Quillborne::Framework::Share
