#pragma once

namespace Quillborne::Framework {

// The hook both singleton bases call right after creating their instance.
class ISingleton {
public:
    virtual ~ISingleton() = default;
    virtual void OnSingletonInit() = 0;
};

}  // namespace Quillborne::Framework
