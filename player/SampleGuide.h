// The player's tutorial guide: the app's guide with the methods the sample guide table names
// as conditions and as step functions, and the events its steps send and wait for. The sample
// table writes its tips as language keys ("Lan_Guide_Welcome"): they are shown in the current
// language.
#pragma once

#include "app/guide/GuideSystem.h"
#include "kernel/event/EventArgs.h"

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

class SampleGuide final : public App::GuideSystem {
public:
    // The library name the table may qualify the event classes with.
    static constexpr const char* kLibrary = "Quillborne.Player";

    SampleGuide();

    // Registers the two event classes for guide rows (calling again is harmless).
    static void RegisterEvents();

    // A language key's text in the current language; any other text as it is.
    std::string TipText(const std::string& rowText) const override;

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
