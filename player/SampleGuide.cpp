/*
 * Ties the names written in the guide table to code: the constructor binds method names,
 * RegisterEvents adds the event classes, and the step functions log their calls.
 */
#include "player/SampleGuide.h"

#include "kernel/module/FrameworkBoot.h"
#include "services/language/ILanguageManager.h"
#include "ui/guide/GuideEventClasses.h"

namespace Quillborne::Player {

using namespace Framework;

SampleGuide::SampleGuide()
{
    // These strings must match the table's spelling exactly, as the lookup is by name.
    RegisterGuideMethod("IsTitleRead", &SampleGuide::IsTitleRead);
    RegisterGuideMethod("IsShopUnlocked", &SampleGuide::IsShopUnlocked);
    RegisterGuideMethod("OnWelcomeStart", &SampleGuide::OnWelcomeStart);
    RegisterGuideMethod("OnWelcomeEnd", &SampleGuide::OnWelcomeEnd);
}

void SampleGuide::RegisterEvents()
{
    UI::GuideEventClasses::Register<GuideHintEventArgs>(kLibrary);
    UI::GuideEventClasses::Register<CoinsCollectedEventArgs>(kLibrary);
}

std::string SampleGuide::TipText(const std::string& rowText) const
{
    // "Lan_Guide_Welcome" is looked up, while "Hello" comes back unchanged. With no language
    // module the key itself is shown.
    if (!rowText.starts_with("Lan_")) return rowText;
    auto* language = FrameworkBoot::GetModule<LanguageManager::ILanguageManager>();
    return language == nullptr ? rowText : language->GetValue(rowText);
}

bool SampleGuide::OnWelcomeStart()
{
    calls.push_back("start " + std::to_string(CurrentGuideKey()));
    return true;
}

bool SampleGuide::OnWelcomeEnd()
{
    calls.push_back("end " + std::to_string(CurrentGuideKey()));
    return true;
}

}  // namespace Quillborne::Player
