/*
 * Opens a window with a list, fills it, scrolls it through its whole range, jumps to one row and
 * clicks another, printing which rows are bound along the way. The open callback only sets
 * m_opened; the work is done in OnUpdate, where Opening waits for that flag, Scrolling moves one
 * step per update, and Clicking runs in the update after the jump. Each helper fetches the list
 * anew through List and sets the next stage itself. Success, failure and the time limit all meet
 * in Done, which closes the window and hands over to ProcedureAudioDemo.
 */
#include "player/ProcedureListDemo.h"

#include "kernel/event/EventArgs.h"
#include "kernel/procedure/IProcedureManager.h"
#include "kernel/utility/Text.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Graphic.h"
#include "player/PlayerDemo.h"
#include "player/ProcedureAudioDemo.h"
#include "player/SampleListView.h"
#include "player/SampleListWindow.h"
#include "player/ScreenPoint.h"
#include "ui/lists/IUListItemView.h"
#include "ui/windows/UIManager.h"

#include <memory>
#include <string>

namespace Quillborne::Player {

using namespace Framework;
using Text = Utility::Text;
using UI::UIManager;

namespace {

// The item object showing data index `index`, or null.
Engine::SceneObject* RowShowing(const SampleListView& list, int index)
{
    for (Engine::SceneObject* object : list.lstItems()) {
        // Inactive objects are passed over, so a switched-off item whose index happens to match is
        // not taken for the visible row.
        if (object == nullptr || !object->activeSelf()) continue;
        if (const auto* view = object->GetComponent<UI::IUListItemView>(); view && view->index() == index) return object;
    }
    return nullptr;
}

}  // namespace

void ProcedureListDemo::OnEnter(Procedure::ProcedureOwner* owner)
{
    ProcedureBase::OnEnter(owner);
    m_stage = Stage::Opening;
    m_opened = false;
    m_scrollFrame = 0;
    SampleListWindow::Register();
    // The flag is cleared above, before the call, so a callback that comes during OpenUIWindow is
    // not lost. A null window is only printed; without the callback the time limit ends the step.
    UI::UIWindowBase* window = UIManager::OpenUIWindow(kWindow, UI::UICallBack([this](UI::UIWindowBase*, const UI::UIParams&) {
        m_opened = true;
    }));
    PlayerDemo::Report(Text::Format("open {0}: {1} on frame {2}, its template loading from the UI bundle", kWindow,
                                       window == nullptr ? "null" : "a window", Engine::Time::frameCount()));
}

void ProcedureListDemo::OnUpdate(Procedure::ProcedureOwner* owner, float elapseSeconds, float realElapseSeconds)
{
    ProcedureBase::OnUpdate(owner, elapseSeconds, realElapseSeconds);
    // Checked before the switch, so a timeout closes the window in this same update.
    if (m_stage != Stage::Done && owner->CurrentStateTime() > kLimitSeconds) {
        PlayerDemo::Report(Text::Format("list demonstration failed: stuck at stage {0} after {1:F2} s",
                                           static_cast<int>(m_stage), owner->CurrentStateTime()));
        m_stage = Stage::Done;
    }
    switch (m_stage) {
    case Stage::Opening:
        if (m_opened) Fill();
        break;
    case Stage::Scrolling:
        ScrollStep();
        break;
    case Stage::Clicking:
        Click();
        break;
    case Stage::Done:
        UIManager::CloseUIWindow(kWindow, false);
        ChangeState<ProcedureAudioDemo>(owner);
        break;
    }
}

// Null when the window is not there or is of another type, as well as when it has no list.
SampleListView* ProcedureListDemo::List()
{
    auto* window = dynamic_cast<SampleListWindow*>(UIManager::GetUI(kWindow));
    return window ? window->List() : nullptr;
}

// Needs an existing list, so callers look for it first. The last row printed is inclusive: start 3
// with 8 rows shown reads "rows 3..10". The label stays "(none)" if the row, its label object or
// the text is missing.
std::string ProcedureListDemo::Bound()
{
    SampleListView* list = List();
    const int start = list->GetStartIndex();
    const int shown = list->GetCurrentShowItemNum();
    std::string first = "(none)";
    if (Engine::SceneObject* row = RowShowing(*list, start))
        if (Engine::SceneObject* label = row->Find("Txt_Label"))
            if (const auto* text = label->GetComponent<Engine::Text>()) first = text->text();
    return Text::Format("rows {0}..{1} bound to {2} item objects, the first reading \"{3}\"", start, start + shown - 1,
                        list->lstItems().size(), first);
}

void ProcedureListDemo::Fill()
{
    SampleListView* list = List();
    if (list == nullptr) {
        PlayerDemo::Report("list demonstration failed: the window has no list (the log says why)");
        m_stage = Stage::Done;
        return;
    }
    auto rows = std::make_shared<UI::IUListView::ListData>();
    rows->reserve(kRows);
    // Row i carries the value i, so a row's index and its data are the same number.
    for (int i = 0; i < kRows; ++i) rows->emplace_back(i);
    // The data must be set before the report, whose last argument reads the rows that are now
    // bound.
    list->SetData(rows);
    PlayerDemo::Report(Text::Format("window {0} opened on frame {1}: {2} rows of {3} in a viewport {4} high; {5}",
                                       kWindow, Engine::Time::frameCount(), list->lstCount(), list->itemSize().y,
                                       list->scrollRectSize().y, Bound()));
    m_stage = Stage::Scrolling;
}

void ProcedureListDemo::ScrollStep()
{
    SampleListView* list = List();
    if (list == nullptr) {
        m_stage = Stage::Done;
        return;
    }
    ++m_scrollFrame;
    // The counter has already risen, so the position starts one step below 1 and ends at exactly
    // 0; with 4 frames it would run 0.75, 0.5, 0.25, 0. The cast keeps the division in floating
    // point.
    const float normalized = 1 - static_cast<float>(m_scrollFrame) / kScrollFrames;
    list->scrollRect()->SetVerticalNormalizedPosition(normalized);
    PlayerDemo::Report(Text::Format("list scrolled to {0:F3} on frame {1}: {2}", normalized,
                                       Engine::Time::frameCount(), Bound()));
    // The jump follows in the same update as the last scroll step.
    if (m_scrollFrame == kScrollFrames) ScrollToRow();
}

void ProcedureListDemo::ScrollToRow()
{
    SampleListView* list = List();
    // Kept in a variable so that the same handler can be removed again. It is attached only around
    // ScrollToCell, so only events raised during that call are printed.
    const EventHandler<IntEventArgs> handler([](const std::any&, IntEventArgs& e) {
        PlayerDemo::Report(Text::Format("list ScrollToArgHandler raised with {0}", e.IntArg));
    });
    list->ScrollToArgHandler() += handler;
    list->ScrollToCell(kScrollToRow);
    list->ScrollToArgHandler() -= handler;
    PlayerDemo::Report(Text::Format("list ScrollToCell({0}) on frame {1}: {2}", kScrollToRow, Engine::Time::frameCount(),
                                       Bound()));
    m_stage = Stage::Clicking;
}

void ProcedureListDemo::Click()
{
    SampleListView* list = List();
    // Counted from the first bound row after the jump: with a start index of 40 the target is row
    // 42. It has to be bound to an active item, or the step fails below.
    const int target = list->GetStartIndex() + 2;
    Engine::SceneObject* row = RowShowing(*list, target);
    Engine::EventSystem* events = UIManager::EventSystem();
    if (row == nullptr || events == nullptr) {
        PlayerDemo::Report("list demonstration failed: no row or no event system to click");
        m_stage = Stage::Done;
        return;
    }
    const Engine::Vector2 screen = ScreenMiddleOf(*row->GetComponent<Engine::RectTransform>());
    PlayerDemo::Report(Text::Format("click injected at ({0:F1}, {1:F1}) over the row showing {2}", screen.x, screen.y,
                                       target));
    events->Click(screen);
    // Read straight after the click, so the list must have handled it by then. A mismatch is
    // printed, but the step ends the same way.
    if (list->lastClicked() != target)
        PlayerDemo::Report(Text::Format("list demonstration failed: the click reached row {0}", list->lastClicked()));
    m_stage = Stage::Done;
}

}  // namespace Quillborne::Player
