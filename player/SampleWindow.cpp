/*
 * Reports two moments in the window's life, its opening and the end of its enter animation, each
 * with the event key and frame so the output shows their order.
 */
#include "player/SampleWindow.h"

#include "kernel/utility/Text.h"
#include "platform/engine/Time.h"
#include "platform/engine/assets/ComponentRegistry.h"
#include "player/PlayerDemo.h"

namespace Quillborne::Player {

void SampleWindow::Register() { (void)Engine::ComponentRegistry::Register<SampleWindow>("SampleWindow"); }

void SampleWindow::OnOpen()
{
    // The base class does its own opening work first, so the line is printed after it.
    UIViewWindowBase::OnOpen();
    PlayerDemo::Report(Framework::Utility::Text::Format("  window {0}: OnOpen on frame {1}", UIEventKey(),
                                                           Engine::Time::frameCount()));
}

void SampleWindow::OnCompleteEnterAnim()
{
    PlayerDemo::Report(Framework::Utility::Text::Format("  window {0}: enter animation done on frame {1}",
                                                           UIEventKey(), Engine::Time::frameCount()));
}

}  // namespace Quillborne::Player
