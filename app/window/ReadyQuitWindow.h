// (being written)
#pragma once

#include "ui/windows/UIViewWindowBase.h"

namespace Quillborne::App {

class ReadyQuitWindow : public Framework::UI::UIViewWindowBase {};

}  // namespace Quillborne::App
