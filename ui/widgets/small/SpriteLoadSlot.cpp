/*
 * Tracks asynchronous sprite loads for each target component. Load takes a ticket from a counter
 * shared by the whole slot and stamps it on the target's entry; on completion, Finish looks for
 * the entry that still bears that ticket. If there is one, it runs the caller's apply step and
 * updates the held request by the answer. By its end, Finish has either stored the completed
 * request in held or released it.
 */
#include "ui/widgets/small/SpriteLoadSlot.h"

#include "assets/manager/Assets.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/assets/Texture2D.h"

#include <algorithm>

namespace Quillborne::Framework::UI {

using Assets::AssetRequest;

SpriteLoadSlot::~SpriteLoadSlot() { ReleaseAll(); }

SpriteLoadSlot& SpriteLoadSlot::Of(Engine::Component& target)
{
    Engine::SceneObject& object = target.sceneObject();
    if (auto* slot = object.GetComponent<SpriteLoadSlot>()) return *slot;
    return *object.AddComponent<SpriteLoadSlot>();
}

SpriteLoadSlot::Target* SpriteLoadSlot::Find(const Engine::Component& target)
{
    // The key compares addresses; the handle check keeps a stale entry from matching a new
    // component created at the address of a destroyed one.
    for (Target& entry : m_targets)
        if (entry.key == &target && entry.target.Get() == &target) return &entry;
    return nullptr;
}

const SpriteLoadSlot::Target* SpriteLoadSlot::Find(const Engine::Component& target) const
{
    // The cast only reuses the other overload, whose search changes nothing.
    return const_cast<SpriteLoadSlot*>(this)->Find(target);
}

std::shared_ptr<AssetRequest> SpriteLoadSlot::Load(Engine::Component& target, const std::string& path, Apply apply)
{
    // Must come before Find, because erasing shifts the entries and would invalidate the pointer
    // it returns.
    DropGoneTargets();
    Target* entry = Find(target);
    if (entry == nullptr) {
        Target added;
        added.target = Engine::ObjectHandle<Engine::Component>(&target);
        added.key = &target;
        m_targets.push_back(std::move(added));
        entry = &m_targets.back();
    }
    // Tickets start at 1, so the 0 of a new entry matches no load. If one target's loads take
    // tickets 1 and 2, newest is 2, and the completion of 1 finds no entry, whichever load ends
    // first.
    const std::uint64_t ticket = ++m_lastTicket;
    entry->newest = ticket;
    entry->pendingPath = path;
    std::shared_ptr<AssetRequest> request = Assets::Assets::LoadAssetAsync(path, Engine::AssetType::Texture);
    entry->pending = request;
    // The callback captures a handle instead of this, because the load can outlive the slot.
    Engine::ObjectHandle<SpriteLoadSlot> self(this);
    request->completed += [self, ticket, apply = std::move(apply)](AssetRequest& done) {
        SpriteLoadSlot* slot = self.Get();
        if (slot == nullptr) {
            done.Release();
            return;
        }
        slot->Finish(ticket, done, apply);
    };
    return request;
}

void SpriteLoadSlot::Finish(std::uint64_t ticket, AssetRequest& done, const Apply& apply)
{
    auto found = std::find_if(m_targets.begin(), m_targets.end(), [&](const Target& entry) { return entry.newest == ticket; });
    // Superseded, or its target went meanwhile: the result is not wanted.
    if (found == m_targets.end() || found->target.Get() == nullptr) {
        done.Release();
        return;
    }
    // Cleared before apply runs, since apply could start another load for this target, whose
    // pending request and path would otherwise be wiped.
    found->pending.reset();
    found->pendingPath.clear();
    std::shared_ptr<Engine::Sprite> sprite = done.GetAsset<Engine::Texture2D>();
    bool shown = false;
    Engine::InvokeGuarded("Sprite load completion", [&] { shown = apply(sprite); });
    // The apply step may have destroyed the object: look the target up again.
    found = std::find_if(m_targets.begin(), m_targets.end(), [&](const Target& entry) { return entry.newest == ticket; });
    if (found == m_targets.end()) {
        done.Release();
        return;
    }
    std::shared_ptr<AssetRequest> previous;
    // When apply returns true for a null sprite, both the earlier request and this one are
    // released and the target holds nothing. When it returns false, the earlier request stays
    // held.
    if (shown) previous = std::move(found->held);
    if (shown && sprite)
        found->held = done.shared_from_this();
    else
        done.Release();
    if (previous) previous->Release();
}

std::shared_ptr<AssetRequest> SpriteLoadSlot::Pending(const Engine::Component& target) const
{
    const Target* entry = Find(target);
    return entry ? entry->pending : nullptr;
}

std::string SpriteLoadSlot::PendingPath(const Engine::Component& target) const
{
    const Target* entry = Find(target);
    return entry ? entry->pendingPath : std::string();
}

std::shared_ptr<AssetRequest> SpriteLoadSlot::Held(const Engine::Component& target) const
{
    const Target* entry = Find(target);
    return entry ? entry->held : nullptr;
}

void SpriteLoadSlot::DropGoneTargets()
{
    // Releasing waits until the erase is over, so nothing that Release sets off can touch
    // m_targets halfway through.
    std::vector<std::shared_ptr<AssetRequest>> gone;
    std::erase_if(m_targets, [&](Target& entry) {
        if (entry.target.Get() != nullptr) return false;
        if (entry.held) gone.push_back(std::move(entry.held));
        return true;
    });
    for (auto& request : gone) request->Release();
}

void SpriteLoadSlot::ReleaseAll()
{
    // Loads still running find the slot gone and give their own reference back when they end.
    auto targets = std::move(m_targets);
    // Emptying the member first means that the destructor's call after OnDestroy finds nothing to
    // release twice.
    m_targets.clear();
    for (Target& entry : targets)
        if (entry.held) entry.held->Release();
}

}  // namespace Quillborne::Framework::UI
