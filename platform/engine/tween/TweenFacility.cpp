/*
 * Keeps the last start settings and a call count in static members, clearable together.
 */
#include "platform/engine/tween/TweenFacility.h"

namespace Engine {

void TweenFacility::Init(const TweenStartSettings& settings)
{
    s_settings = settings;
    ++s_initCount;
}

void TweenFacility::Reset()
{
    s_settings.reset();
    s_initCount = 0;
}

}  // namespace Engine
