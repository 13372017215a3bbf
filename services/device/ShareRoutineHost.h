// The scene component on which screenshot shares run their frame-stepped routines: a
// component singleton kept across scene loads, made on the first share.
#pragma once

#include "kernel/singleton/ComponentSingleton.h"

namespace Quillborne::Framework::Share {

class ShareRoutineHost final : public ComponentSingleton<ShareRoutineHost> {
public:
    static constexpr SingletonPathAttribute SingletonPath{"[QUILL BORNE]/ShareRoutineHost"};
};

}  // namespace Quillborne::Framework::Share
