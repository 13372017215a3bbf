// The abstract base of every framework module: one instance per process, stepped once
// a frame when it asks for it, shut down in reverse priority order.
#pragma once

namespace Quillborne::Framework {

class QuillborneFrameworkModule {
public:
    virtual ~QuillborneFrameworkModule() = default;

    virtual int Priority() const { return -888; }
    virtual bool NeedUpdate() const { return false; }
    virtual void Update(float elapseSeconds, float realElapseSeconds) = 0;
    virtual void Shutdown() = 0;
};

}  // namespace Quillborne::Framework
