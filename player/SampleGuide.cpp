#include "player/SampleGuide.h"

#include "ui/guide/Guide3DMaskWindow.h"
#include "ui/guide/GuideEventClasses.h"
#include "ui/windows/UIManager.h"

namespace Quillborne::Player {

using namespace Framework;

SampleGuide::SampleGuide()
{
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

void SampleGuide::Set3DMask()
{
    auto* mask = dynamic_cast<Guide3DMaskWindow*>(UI::UIManager::GetUI(c_guide3DMaskWindowName));
    if (mask != nullptr) mask->SetCircleTarget(GuideHand3dMaskType::Point2TopLeft, false, 0.5f);
}

void SampleGuide::Clear3DMask()
{
    auto* mask = dynamic_cast<Guide3DMaskWindow*>(UI::UIManager::GetUI(c_guide3DMaskWindowName));
    if (mask != nullptr) mask->ClearCircleTarget();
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
