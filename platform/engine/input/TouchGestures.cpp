#include "platform/engine/input/TouchGestures.h"

namespace Engine {

TouchGestures& TouchGestures::Instance()
{
    ++s_requests;
    static TouchGestures* const instance = [] {
        ++s_created;
        static TouchGestures made;
        return &made;
    }();
    return *instance;
}

}  // namespace Engine
