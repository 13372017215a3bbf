/*
 * Registers both event classes under one library name, so that the guide table can refer to them.
 */
#include "tests/ui/guide/SampleGuide.h"

#include "ui/guide/GuideEventClasses.h"

namespace Quillborne::Player {

void SampleGuide::RegisterEvents()
{
    Framework::UI::GuideEventClasses::Register<GuideHintEventArgs>(kLibrary);
    Framework::UI::GuideEventClasses::Register<CoinsCollectedEventArgs>(kLibrary);
}

}  // namespace Quillborne::Player
