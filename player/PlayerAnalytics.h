// The player's analytics: the module started once the settings are in place, with SDKConfig
// from the asset system and window events from the UI, and every line the simulated analytics
// services write printed as it comes.
#pragma once

#include <cstddef>

namespace Quillborne::Player {

class PlayerAnalytics {
public:
    PlayerAnalytics() = delete;

    // A world's start: the simulated services begin afresh, as in a new process.
    static void Reset();
    // SDKConfig's loader and the UI's window events, before the start-up's app-play step
    // starts the module.
    static void Prepare();
    // Reports the module the app-play step started (and starts it when that has not happened).
    static void Start();
    // Prints the services' journal lines written since the last call.
    static void PrintJournals();
    // Prints what is left and lets the configuration and its asset go, before the assets end.
    static void End();

private:
    static inline std::size_t s_gamePrinted = 0;
    static inline std::size_t s_crashPrinted = 0;
};

}  // namespace Quillborne::Player
