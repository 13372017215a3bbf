// (being written)
#pragma once

#include "ui/guide/GuideWindowBase.h"

namespace Quillborne::App {

class GuideWindow : public Framework::UI::GuideWindowBase {};

}  // namespace Quillborne::App
