// The tween facility's start settings, as the application sets them once at start-up: whether
// finished tweens are recycled, safe mode (a tween whose target is gone ends quietly instead of
// failing) and how much the facility logs. The stand-in's tweens already end quietly on a lost
// target; the settings are kept so the start-up can be checked.
#pragma once

#include <optional>

namespace Engine {

enum class TweenLogBehaviour { Default, Verbose, ErrorsOnly };

struct TweenStartSettings {
    bool recycleAllByDefault = true;
    bool useSafeMode = false;
    TweenLogBehaviour logBehaviour = TweenLogBehaviour::Default;

    bool operator==(const TweenStartSettings&) const = default;
};

class TweenFacility {
public:
    TweenFacility() = delete;

    // The first call sets the facility up; a later one replaces the settings (the count shows it).
    static void Init(const TweenStartSettings& settings);
    // What the last Init set; none before the first.
    static const std::optional<TweenStartSettings>& Settings() { return s_settings; }
    static int InitCount() { return s_initCount; }
    // For tests: as before the first Init.
    static void Reset();

private:
    static inline std::optional<TweenStartSettings> s_settings;
    static inline int s_initCount = 0;
};

}  // namespace Engine
