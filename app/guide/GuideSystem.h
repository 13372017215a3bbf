// (being written)
#pragma once

#include "ui/guide/GuideSystemBase.h"

namespace Quillborne::App {

class GuideSystem : public Framework::UI::GuideSystemBase {};

}  // namespace Quillborne::App
