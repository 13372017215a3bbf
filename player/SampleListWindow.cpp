/*
 * Links the template's component names to the player's classes and finds the list inside the
 * window; Register has to run before the template is built.
 */
#include "player/SampleListWindow.h"

#include "kernel/log/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/assets/ComponentRegistry.h"
#include "player/SampleListRow.h"
#include "player/SampleListView.h"

namespace Quillborne::Player {

void SampleListWindow::Register()
{
    (void)Engine::ComponentRegistry::Register<SampleListWindow>("SampleListWindow");
    (void)Engine::ComponentRegistry::Register<SampleListView>("SampleListView");
    (void)Engine::ComponentRegistry::Register<SampleListRow>("SampleListRow");
}

SampleListView* SampleListWindow::List()
{
    // Checked first so that a template without the child gives a logged error and null, which
    // callers must be ready for.
    if (!HaveObject("List")) {
        Framework::Log::Error("SampleListWindow: no List child");
        return nullptr;
    }
    return GetSceneObject("List")->GetComponent<SampleListView>();
}

}  // namespace Quillborne::Player
