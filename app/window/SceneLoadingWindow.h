// (being written)
#pragma once

#include "ui/windows/UIWindowBase.h"

namespace Quillborne::App {

class SceneLoadingWindow : public Framework::UI::UIWindowBase {};

}  // namespace Quillborne::App
