// The player's tutorial guide: the methods the sample guide table names as conditions and as
// step functions, the events its steps send and wait for, and the aiming of the 3D mask.
#pragma once

#include "kernel/event/EventArgs.h"
#include "ui/guide/GuideSystemBase.h"

#include <string>
#include <vector>

namespace Quillborne::Player {

// Sent by the title step with the name of what it points at.
class GuideHintEventArgs : public Framework::AppEventArgsOf<GuideHintEventArgs> {
public:
    void Fill(std::string target) { Target = std::move(target); }
    void Clear() override { Target.clear(); }
    std::string Target;
};

// The game's word that coins were collected; the coin step waits for it.
class CoinsCollectedEventArgs : public Framework::AppEventArgsOf<CoinsCollectedEventArgs> {
public:
    void Clear() override {}
};

class SampleGuide final : public Framework::UI::GuideSystemBase {
public:
    // The library name the table may qualify the event classes with.
    static constexpr const char* kLibrary = "Quillborne.Player";

    SampleGuide();

    // Registers the two event classes for guide rows (calling again is harmless).
    static void RegisterEvents();

    // Aims the open 3D mask window at its target with the top-left hand; nothing without it.
    void Set3DMask();
    void Clear3DMask();

    // What the game tells the guide.
    bool titleRead = false;
    bool shopUnlocked = false;
    // The step functions called, in order ("start 0", "end 0").
    std::vector<std::string> calls;

private:
    bool IsTitleRead() { return titleRead; }
    bool IsShopUnlocked() { return shopUnlocked; }
    bool OnWelcomeStart();
    bool OnWelcomeEnd();
};

}  // namespace Quillborne::Player
