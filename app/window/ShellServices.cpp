/*
 * Holds one unowned pointer for the whole program: Install overwrites it, Current returns it
 * unchecked.
 */
#include "app/window/ShellServices.h"

namespace Quillborne::App {

namespace {

ShellServices* s_current = nullptr;

}  // namespace

ShellServices* ShellServices::Current() { return s_current; }

void ShellServices::Install(ShellServices* services) { s_current = services; }

}  // namespace Quillborne::App
