// The scene component that runs screen captures at the GUI pass, the last pass of a frame: a
// capture asked for during a frame runs once that frame has drawn, one asked for between
// frames runs in the next. A component singleton kept across scene loads, made on the first
// share.
#pragma once

#include "kernel/singleton/ComponentSingleton.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace Quillborne::Framework::Share {

class ShareCaptureHost final : public ComponentSingleton<ShareCaptureHost> {
public:
    static constexpr SingletonPathAttribute SingletonPath{"[QUILL BORNE]/ShareCaptureHost"};

    void Post(std::function<void()> capture) { m_pending.push_back(std::move(capture)); }
    std::size_t PendingCount() const { return m_pending.size(); }

protected:
    // Each capture runs on its own: one that throws is logged and the others still run.
    void OnGUI() override;

private:
    std::vector<std::function<void()>> m_pending;
};

}  // namespace Quillborne::Framework::Share
