// The framework module that forwards the frame and shutdown to the hot-update code's actions.
#pragma once

#include "assets/hotfix/IHotfixManager.h"
#include "kernel/module/QuillborneFrameworkModule.h"

namespace Quillborne::Framework::Hotfix {

class HotfixManager final : public QuillborneFrameworkModule, public IHotfixManager {
public:
    // Stepped after the audio module (8), shut down before it.
    int Priority() const override { return 7; }
    bool NeedUpdate() const override { return true; }

    // An action that throws is logged; the frame and the shutdown of the other modules go on.
    void Update(float elapseSeconds, float realElapseSeconds) override;
    void Shutdown() override;

    void SetHotfixUpdateAction(UpdateAction action) override;
    void SetHotfixOnDestroyAction(OnDestroyAction action) override;

private:
    UpdateAction _hotfixUpdate;
    OnDestroyAction _hotfixOnDestroy;
};

}  // namespace Quillborne::Framework::Hotfix
