// The sprite loads of one object's image or sprite renderer, so that each target shows the
// result of its newest load only and holds one reference, to the sprite it shows: a newer
// load supersedes an older one still running (whose result is dropped and whose reference is
// given back when it ends), a newer sprite gives back the one it replaces, and destroying the
// object gives back what its targets hold. Added to the target's object on first use.
#pragma once

#include "assets/requests/AssetRequest.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectHandle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Texture2D;
using Sprite = Texture2D;
}  // namespace Engine

namespace Quillborne::Framework::UI {

class SpriteLoadSlot : public Engine::Component {
public:
    // Called with the loaded sprite (null when the load failed) unless the load was superseded
    // or the slot is gone. True: the target now shows this result, so the sprite it showed
    // before is let go; false: the target is unchanged.
    using Apply = std::function<bool(const std::shared_ptr<Engine::Sprite>& sprite)>;

    ~SpriteLoadSlot() override;

    // The slot of the target's object.
    static SpriteLoadSlot& Of(Engine::Component& target);

    // Starts the asynchronous load of the sprite at `path` for `target`, superseding the
    // target's load still running.
    std::shared_ptr<Assets::AssetRequest> Load(Engine::Component& target, const std::string& path, Apply apply);

    // The target's load still running and its path; null and empty when none.
    std::shared_ptr<Assets::AssetRequest> Pending(const Engine::Component& target) const;
    std::string PendingPath(const Engine::Component& target) const;
    // The request of the sprite the target shows; null when none is held.
    std::shared_ptr<Assets::AssetRequest> Held(const Engine::Component& target) const;

protected:
    void OnDestroy() override { ReleaseAll(); }

private:
    struct Target {
        Engine::ObjectHandle<Engine::Component> target;
        const Engine::Component* key = nullptr;
        std::uint64_t newest = 0;
        std::string pendingPath;
        std::shared_ptr<Assets::AssetRequest> pending;
        std::shared_ptr<Assets::AssetRequest> held;
    };
    Target* Find(const Engine::Component& target);
    const Target* Find(const Engine::Component& target) const;
    void Finish(std::uint64_t ticket, Assets::AssetRequest& done, const Apply& apply);
    // Targets destroyed before the object give back what they hold.
    void DropGoneTargets();
    void ReleaseAll();

    std::vector<Target> m_targets;
    std::uint64_t m_lastTicket = 0;
};

}  // namespace Quillborne::Framework::UI
