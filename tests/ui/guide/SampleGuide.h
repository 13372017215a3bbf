// The test's copy of the sample application's guide (the player's is player/SampleGuide): the
// methods and events the sample guide table (data/tables/GuideTableConfig.jsonl) names.
#pragma once

#include "kernel/event/EventArgs.h"
#include "ui/guide/GuideSystemBase.h"

#include <string>
#include <vector>

namespace Quillborne::Player {

class GuideHintEventArgs : public Framework::AppEventArgsOf<GuideHintEventArgs> {
public:
    void Fill(std::string target) { Target = std::move(target); }
    // Event arguments are reused through the reference pool, so the target is emptied to keep it
    // out of the next event.
    void Clear() override { Target.clear(); }
    std::string Target;
};

class CoinsCollectedEventArgs : public Framework::AppEventArgsOf<CoinsCollectedEventArgs> {
public:
    void Clear() override {}
};

class SampleGuide final : public Framework::UI::GuideSystemBase {
public:
    static constexpr const char* kLibrary = "Quillborne.Player";

    // Binds the names written in the guide table to methods. Each string must match the table's
    // text exactly, and binding in the constructor has them ready before Init().
    SampleGuide()
    {
        RegisterGuideMethod("IsTitleRead", &SampleGuide::IsTitleRead);
        RegisterGuideMethod("IsShopUnlocked", &SampleGuide::IsShopUnlocked);
        RegisterGuideMethod("OnWelcomeStart", &SampleGuide::OnWelcomeStart);
        RegisterGuideMethod("OnWelcomeEnd", &SampleGuide::OnWelcomeEnd);
    }

    static void RegisterEvents();

    // Tests set these flags directly to let a waiting condition pass.
    bool titleRead = false;
    bool shopUnlocked = false;
    // Records the start and end hooks in call order, each with the step current at that moment.
    std::vector<std::string> calls;

private:
    bool IsTitleRead() { return titleRead; }
    bool IsShopUnlocked() { return shopUnlocked; }
    bool OnWelcomeStart()
    {
        calls.push_back("start " + std::to_string(CurrentGuideKey()));
        return true;
    }
    // Runs before the guide moves on, so leaving step 0 records "end 0", not "end 1".
    bool OnWelcomeEnd()
    {
        calls.push_back("end " + std::to_string(CurrentGuideKey()));
        return true;
    }
};

}  // namespace Quillborne::Player
