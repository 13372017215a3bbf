// The language switch event: carries the new language identifier.
#pragma once

#include "kernel/event/EventArgs.h"

#include <optional>
#include <string>

namespace Quillborne::Framework {

class OnLanguageChangeEventArgs : public AppEventArgsOf<OnLanguageChangeEventArgs> {
public:
    static OnLanguageChangeEventArgs* Create(std::string lanPrefix)
    {
        auto* e = AcquireFromPool();
        e->LanPrefix = std::move(lanPrefix);
        return e;
    }
    void Clear() override { LanPrefix.reset(); }

    std::optional<std::string> LanPrefix;
};

}  // namespace Quillborne::Framework
