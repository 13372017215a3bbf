// The quit toast under the template name "ReadQuitWindow".
#pragma once

#include "app/window/QuitToastWindow.h"

namespace Quillborne::App {

class ReadQuitWindow final : public QuitToastWindow {};

}  // namespace Quillborne::App
