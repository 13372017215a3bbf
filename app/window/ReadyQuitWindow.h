// The quit toast under the template name "ReadyQuitWindow".
#pragma once

#include "app/window/QuitToastWindow.h"

namespace Quillborne::App {

class ReadyQuitWindow final : public QuitToastWindow {};

}  // namespace Quillborne::App
