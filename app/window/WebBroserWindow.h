// (being written)
#pragma once

#include "ui/windows/UIViewWindowBase.h"

namespace Quillborne::App {

class WebBroserWindow : public Framework::UI::UIViewWindowBase {};

}  // namespace Quillborne::App
