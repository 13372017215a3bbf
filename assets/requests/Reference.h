// The reference count every request carries: callers retain and release it, and scene objects
// may hold it for their lifetime instead (Require), all without owning the request.
#pragma once

#include "platform/engine/ObjectHandle.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class SceneObject;
}

namespace Quillborne::Framework::Assets {

class Reference {
public:
    Reference() = default;
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;
    virtual ~Reference() = default;

    // The key of the request in the manager's cache: the resolved asset path, or the bundle name.
    std::string name;

    int refCount() const { return m_refCount; }

    virtual void Retain();
    // A release below zero is logged and the count stays at zero: a stray extra release must
    // not make a later holder's reference read as unused.
    virtual void Release();
    bool IsUnused() const { return m_refCount < 1; }

    // Hands the caller's reference over to the object's lifetime: the whole list of requirers
    // holds one reference, taken when the list is made. A caller that holds no reference of its
    // own (the count is only the list's) gives none back.
    void Require(Engine::SceneObject* sceneObject);
    // Takes the object off the list; the counts stay as they are.
    void Dequire(Engine::SceneObject* sceneObject);
    // Drops destroyed requirers from the head of the list; an emptied list gives its reference
    // back and goes away. Run by the manager's gathering pass.
    void UpdateRequires();

    // Requirers listed, destroyed ones included; none without a list.
    std::size_t RequireCount() const { return _requires ? _requires->size() : 0; }
    bool HasRequires() const { return _requires.has_value(); }

private:
    struct Requirer {
        Engine::SceneObject* object = nullptr;
        Engine::ObjectHandle<Engine::SceneObject> handle;
    };

    std::optional<std::vector<Requirer>> _requires;
    int m_refCount = 0;
};

}  // namespace Quillborne::Framework::Assets
