/*
 * Keeps the index of the latest click for callers to compare with the row they aimed at, and
 * prints it with the frame.
 */
#include "player/SampleListView.h"

#include "kernel/utility/Text.h"
#include "platform/engine/Time.h"
#include "player/PlayerDemo.h"

namespace Quillborne::Player {

void SampleListView::OnClick(int index)
{
    m_lastClicked = index;
    PlayerDemo::Report(Framework::Utility::Text::Format("  list: row {0} clicked on frame {1}", index,
                                                           Engine::Time::frameCount()));
}

}  // namespace Quillborne::Player
