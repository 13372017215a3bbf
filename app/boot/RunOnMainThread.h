// Hands work that may arrive on any thread (an SDK's report, a web view's event) to the main
// thread: it runs at once when called there, else at the end of the next frame update through
// the frame updater's locked queue, the one entry other threads may use.
#pragma once

#include <functional>
#include <string_view>

namespace Quillborne::AppComponent {

// False when the work came off the main thread and no frame updater exists to take it: then
// it is dropped and one error names `owner`.
bool RunOnMainThread(std::function<void()> work, std::string_view owner);

}  // namespace Quillborne::AppComponent
