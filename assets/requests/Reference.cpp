// Reference counting and the scene-object requirers of a request.
#include "assets/requests/Reference.h"

#include "kernel/utility/Text.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"

#include <algorithm>

namespace Quillborne::Framework::Assets {

// Counts the holders of a request and lets a group of scene objects share one of those references.
// Require turns a caller's reference into the list's, and UpdateRequires gives that one back when
// no requirer is left. Dequire changes only the list, so the count follows at the next
// UpdateRequires.
void Reference::Retain() { ++m_refCount; }

void Reference::Release()
{
    if (m_refCount < 1) {
        Engine::Debug::LogError(Framework::Utility::Text::Format("Release: {0} refCount < 0", name));
        m_refCount = 0;
        return;
    }
    --m_refCount;
}

void Reference::Require(Engine::SceneObject* sceneObject)
{
    if (sceneObject == nullptr) return;
    const int listShare = _requires ? 1 : 0;
    // With a count of 1 and no list, the count drops to 0 here and returns to 1 for the new list.
    // With a list and a count of 2, it drops to 1, the list's own share.
    if (m_refCount > listShare) Release();
    if (!_requires) {
        _requires.emplace();
        Retain();
    }
    _requires->push_back({sceneObject, Engine::ObjectHandle<Engine::SceneObject>(sceneObject)});
}

void Reference::Dequire(Engine::SceneObject* sceneObject)
{
    if (!_requires || sceneObject == nullptr) return;
    // Only a live entry can stand for the object: a destroyed one may share its address.
    auto found = std::find_if(_requires->begin(), _requires->end(), [sceneObject](const Requirer& entry) {
        return entry.object == sceneObject && entry.handle.IsAlive();
    });
    if (found != _requires->end()) _requires->erase(found);
}

void Reference::UpdateRequires()
{
    if (!_requires) return;
    auto firstLive = std::find_if(_requires->begin(), _requires->end(),
                                  [](const Requirer& entry) { return entry.handle.IsAlive(); });
    // Removal stops at the first live entry, so a destroyed one behind it stays listed until it
    // reaches the head.
    _requires->erase(_requires->begin(), firstLive);
    if (_requires->empty()) {
        // The list goes before the release, so an overriding Release already sees the request
        // without requirers.
        _requires.reset();
        Release();
    }
}

}  // namespace Quillborne::Framework::Assets
