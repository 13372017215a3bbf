/*
 * Runs a guide scripted by table rows, one step at a time. Start picks a row and StartGuide opens
 * the mask and the guide window; once that window is made, the first step is set up and the click,
 * window and frame listeners are registered. To move on, NextGuide or NextGoToGuide saves and
 * cleans up the old row, makes the new one current and has GuideLogic set it up. The handlers
 * share m_isStart and m_currentGuideData. Functions named by a row may advance or close the guide
 * from inside these calls, so that state is tested again afterwards.
 */
#include "ui/guide/GuideSystemBase.h"

#include "assets/requests/AssetRequest.h"
#include "kernel/event/IEventManager.h"
#include "kernel/log/Log.h"
#include "kernel/module/FrameworkBoot.h"
#include "kernel/updater/FrameUpdater.h"
#include "kernel/utility/Text.h"
#include "platform/engine/ObjectHandle.h"
#include "services/audio/IAudioManager.h"
#include "services/records/FileBasedPrefs.h"
#include "services/tables/ITableConfigManager.h"
#include "ui/guide/GuideEventClasses.h"
#include "ui/guide/GuideStepStartEventArgs.h"
#include "ui/guide/GuideWindowBase.h"
#include "ui/guide/HideGuideHandEventArgs.h"
#include "ui/guide/ShowGuideHandEventArgs.h"
#include "ui/input/InputEventClasses.h"
#include "ui/input/InputManager.h"
#include "ui/input/InputUILongPressEvent.h"
#include "ui/input/InputUIOnClickEvent.h"
#include "ui/windows/UIManager.h"
#include "ui/windows/UISystemEvent.h"
#include "ui/windows/UIWindowBase.h"

#include <algorithm>

namespace Quillborne::Framework::UI {

namespace {

constexpr std::string_view InputClassPrefix = "Quillborne.Framework.UI.";

// A table cell that is absent and one that is empty count the same.
bool HasText(const std::optional<std::string>& text) { return text && !text->empty(); }

std::vector<std::string> SplitAt(std::string_view text, char separator)
{
    return TableConfig::GuideTableConfig::Split(text, separator);
}

// The input class a row names by its class name or full name; only UI input classes, whose
// keys are built from a window, a child and a parameter.
const InputEventClasses::Entry* FindInputClass(std::string_view name, std::string& shortName)
{
    // "Quillborne.Framework.UI.InputUIOnClickEvent" and "InputUIOnClickEvent" both end as the
    // short name. A dot that is left after this means another namespace, and the name is refused.
    // shortName is written only on success.
    if (name.starts_with(InputClassPrefix)) name.remove_prefix(InputClassPrefix.size());
    if (name.find('.') != std::string_view::npos) return nullptr;
    const InputEventClasses::Entry* entry = InputEventClasses::Find(name);
    if (entry == nullptr || !entry->eventKey) return nullptr;
    shortName = std::string(name);
    return entry;
}

// The window name of a widget key: the text before its first "@" ("Shop@0_Cell@2" gives "Shop").
std::string_view WindowNameOf(std::string_view widgetKey) { return widgetKey.substr(0, widgetKey.find('@')); }

// The window the step waits for: the one its row names.
bool IsStepWindow(const TableConfig::GuideTableConfig* row, UIWindowBase* window)
{
    return row != nullptr && window != nullptr && HasText(row->GuideWindowName) && window->UIName() == *row->GuideWindowName;
}

std::string_view LastPart(std::string_view path)
{
    // "Panel.Buy" gives "Buy"; a path without a dot is returned whole.
    const std::size_t dot = path.rfind('.');
    return dot == std::string_view::npos ? path : path.substr(dot + 1);
}

// GetObjName without a copy: the check runs on every click.
std::string_view ObjNameOf(std::string_view path)
{
    const std::string_view last = LastPart(path);
    // The index is cut after the path is: "List.Cell[3]" becomes "Cell[3]", then "Cell". Without a
    // bracket, find gives npos and substr keeps the whole part.
    return last.substr(0, last.find('['));
}

}  // namespace

// The windows are held as handles and not as pointers, because they can go away while a step runs.
// Code in here asks Get each time and tests the result for null.
struct GuideSystemBase::Windows {
    Engine::ObjectHandle<GuideWindowBase> guideWindow;
    Engine::ObjectHandle<UIWindowBase> operationWindow;
    // Completions of window loads hold this weakly: a guide that has gone is not called.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

GuideSystemBase::GuideSystemBase() : m_windows(std::make_unique<Windows>()) {}

GuideSystemBase::~GuideSystemBase()
{
    // Nothing may call into a guide that has gone.
    try {
        // An exception must not leave a destructor, or the program ends; that is why the whole
        // teardown sits in one try block.
        if (m_isRegister) RemoveRegistrations();
        RemoveCustomClickEventListener(std::nullopt, std::nullopt);
        ClearReceieveCustomEvents();
        if (m_handEventsSubscribed) OnCloseGuide();
    } catch (const std::exception& e) {
        Log::Error(std::string("GuideSystemBase teardown: ") + e.what());
    }
}

GuideWindowBase* GuideSystemBase::GuideWindow() const { return m_windows->guideWindow.Get(); }
UIWindowBase* GuideSystemBase::CurrentOperationWindow() const { return m_windows->operationWindow.Get(); }

const std::function<bool()>* GuideSystemBase::FindGuideMethod(std::string_view name) const
{
    auto found = m_methods.find(name);
    return found == m_methods.end() ? nullptr : &found->second;
}

// Null means the name is unknown and a warning was written. Callers then treat a condition as met
// and leave out a start or end function, so a mistyped name does not block the guide.
const std::function<bool()>* GuideSystemBase::FindRowMethod(const GuideTableConfig& row, const std::string& name,
                                                             const char* field) const
{
    const std::function<bool()>* method = FindGuideMethod(name);
    if (method == nullptr)
        Log::Write(LogLevel::Warning, "Guide row " + std::to_string(row.Id()) + ": no guide operation is named \"" + name +
                                          "\" (" + field + "); skipped");
    return method;
}

// ---- Public operations ----

void GuideSystemBase::Init()
{
    // Calls after the first do nothing until Dispose lowers the flag again.
    if (m_isInit) return;
    m_isInit = true;
    GetGuideRecord();
    OnInit();
}

void GuideSystemBase::Start(int guideKey)
{
    // Key 0 resumes at m_currentGuideKey, which GetGuideRecord loads during Init, so Init has to
    // come first for a saved guide to be found.
    const Row row = guideKey != 0 ? GetGuideDataByKey(guideKey) : LoadFirstGuide();
    if (!row) return;
    // The tests run from left to right and stop at the first failure, so the row's pre-condition
    // function is called only when everything else allows a start.
    if (!m_isStart && GuideStartCondition(*row) && GetGuideSwitch() && GuidePreConditionOK(*row)) StartGuide(row);
}

// Makes the same tests as Start without starting. Key 0 is looked up as a plain row key here and
// does not mean "resume". The row's pre-condition function really runs, so calling this and then
// Start runs it twice.
bool GuideSystemBase::CanStartGuide(int guideKey)
{
    if (guideKey < 0) return false;
    const Row row = GetGuideDataByKey(guideKey);
    return row && !m_isStart && GuideStartCondition(*row) && GetGuideSwitch() && GuidePreConditionOK(*row);
}

void GuideSystemBase::Next()
{
    if (!m_isStart || !m_currentGuideData) return;
    // Only rows with CallToNext let code advance them; other rows wait for their click, event or
    // condition.
    if (m_currentGuideData->CallToNext && GuideCallFilter() && GuidePostConditionOK()) NextGuide();
}

void GuideSystemBase::NextTo(int guideId, bool isClearCustomEventsAndInvokeEndFunction)
{
    if (!m_isStart || !m_currentGuideData) return;
    // Unlike Next, this jump does not ask the current row's post-condition.
    if (m_currentGuideData->CallToNext && GuideCallFilter()) NextGoToGuide(guideId, isClearCustomEventsAndInvokeEndFunction);
}

// Stops at once without leaving the step: the row's end function is not run, OnEndGuide is not
// called and no progress is saved.
void GuideSystemBase::EndGuide()
{
    CloseGuide();
    OnCloseGuide();
}

void GuideSystemBase::Dispose()
{
    if (!m_isInit) return;
    // Lowered first, so that a Dispose called from the row's end function returns immediately.
    m_isInit = false;
    // Has to come before CloseGuide, which drops the window handles that the step's cleanup needs.
    if (m_currentGuideData) ClearGuideLogic(true);
    CloseGuide();
    OnCloseGuide();
}

// ---- Steps ----

void GuideSystemBase::StartGuide(const Row& row)
{
    // A guide started without Init, or again after Dispose, is initialised here. GetGuideRecord
    // overwrites m_currentGuideKey with the saved key; SetCurrent below then replaces it with this
    // row's.
    if (!m_isInit) {
        m_isInit = true;
        GetGuideRecord();
        OnInit();
    }
    // Set before the window is requested: a second Start is refused while the window loads, and
    // the load's completion reads this flag to see whether the guide is still wanted.
    m_isStart = true;
    m_startGuideKey = row->Id();
    SetCurrent(row);

    UIManager::OpenUIWindow(c_guide3DMaskWindowName);

    // Marks this request. If it gets number 3, CloseGuide makes the counter 4 and a new start
    // makes it 5; the late completion of the first load still carries 3 and is ignored.
    const int generation = ++m_windowRequestGeneration;
    if (UIManager::GetHideUI(c_guideWindowName) != nullptr) {
        OnGuideWindowCreated();
        return;
    }
    std::shared_ptr<Assets::AssetRequest> request = UIManager::CreateUIWindow(c_guideWindowName);
    if (!request) {
        // The template was pooled: the window is made already (or the name is refused, logged).
        OnGuideWindowCreated();
        return;
    }
    std::weak_ptr<int> alive = m_windows->alive;
    request->completed += [this, alive, generation](Assets::AssetRequest&) {
        // alive must be tested first. The two other tests read members through this, which may no
        // longer exist when the load completes.
        if (alive.expired() || generation != m_windowRequestGeneration || !m_isStart) return;
        OnGuideWindowCreated();
    };
}

void GuideSystemBase::OnGuideWindowCreated()
{
    // Opened only once it is made: a failed load is not tried again from here.
    UIWindowBase* opened = UIManager::GetHideUI(c_guideWindowName) != nullptr ? UIManager::OpenUIWindow(c_guideWindowName) : nullptr;
    // A null window stays null through the cast, so a failed load and a window of the wrong class
    // share the branch below. The handle is then empty and the steps run without the guide window.
    auto* window = dynamic_cast<GuideWindowBase*>(opened);
    if (window == nullptr)
        Log::Error(std::string(c_guideWindowName) + (opened == nullptr ? " could not be made" : " is not a guide window") +
                   "; the guide goes on without tips and hands");
    m_windows->guideWindow = Engine::ObjectHandle<GuideWindowBase>(window);
    StartGuideAfterGuideWindowOpened();
}

void GuideSystemBase::StartGuideAfterGuideWindowOpened()
{
    OnStart();
    // The first step is set up before anything is registered, so no click or frame update can
    // advance a half-prepared step.
    GuideLogic();
    // A first step whose start function ended the guide leaves nothing listening.
    if (m_isRegister || !m_isStart) return;
    // RemoveRegistrations builds the same handlers again from this object and the same methods to
    // take them off. A listener added here needs its counterpart there.
    InputManager::AddAllEventListener(Engine::Reflect::ShortName<InputUIOnClickEvent>(),
                                      InputEventCallBack(this, &GuideSystemBase::ReceviceClickEvent));
    UISystemEvent::RegisterAllUIEvent(UIEvent::OnOpened, UICallBack::Handler(this, &GuideSystemBase::ReceviceUIOpenEvent));
    UISystemEvent::RegisterAllUIEvent(UIEvent::OnShow, UICallBack::Handler(this, &GuideSystemBase::ReceviceUIShowEvent));
    UISystemEvent::RegisterAllUIEvent(UIEvent::OnClose, UICallBack::Handler(this, &GuideSystemBase::ReceviceUICloseEvent));
    FrameUpdater::Instance().OnFrameUpdate.Add(FrameUpdater::Event<UpdateEventArgs>::Handler(this, &GuideSystemBase::Update));
    m_isRegister = true;
}

void GuideSystemBase::SetCurrent(const Row& row)
{
    m_currentGuideData = row;
    // Changes the key in memory only; the save file follows when SaveGuideRecord is called.
    m_currentGuideKey = row ? row->Id() : 0;
    // Each use of a row looks its post-condition up again (and reports a missing one again).
    m_postConditionRow = nullptr;
    m_postCondition = nullptr;
    if (auto* events = FrameworkBoot::Event())
        events->Fire(std::any(GuideStepStartEventArgs::EventId), GuideStepStartEventArgs::Create(m_currentGuideKey));
}

void GuideSystemBase::GuideLogic()
{
    if (!m_currentGuideData) return;
    // A copy keeps the row alive and serves as the mark to compare with: if the start function
    // calls Next, the following step is set up completely inside GuideBehave, and the comparison
    // below then stops this older call.
    const Row row = m_currentGuideData;
    GuideBehave();
    // The start function moved the guide on (or closed it): the step it left shows nothing more.
    if (m_currentGuideData != row || !m_isStart) return;
    if (HasText(row->GuideWindowName)) {
        if (UIWindowBase* window = UIManager::GetUI(*row->GuideWindowName)) {
            BindOperationWindow(window, "GuideLogic GuideBehaveByUI Exception ");
        } else {
            // Bound when the window opens or shows.
            m_isOperationUI = false;
        }
    }
    if (row->HasAudio) {
        if (Audio::IAudioManager* audio = UIManager::AudioMgr())
            m_currentGuideAudioId = audio->PlaySound(Utility::Text::Format(c_guideSoundPathFormat, row->Id()), false, -1, 0, 0);
        else
            Log::Error("GuideLogic: no audio module plays the sound of guide " + std::to_string(row->Id()));
    }
}

void GuideSystemBase::BindOperationWindow(UIWindowBase* window, const char* errorText)
{
    // The handle and the flag are set before any work is done, so that a step whose setup throws
    // halfway is still cleaned up by ClearGuideLogic. The flag also keeps a window that reports
    // both opening and showing from being bound twice. Callers have made sure that a row is
    // current.
    m_windows->operationWindow = Engine::ObjectHandle<UIWindowBase>(window);
    m_isOperationUI = true;
    // The step's input keys are built from the window now bound, and removed as they were made.
    AddCustomClickEventListener(m_currentGuideData->CustomClickEventToNext, m_currentGuideData->GuideWindowName);
    try {
        GuideBehaveByUI(window);
    } catch (const std::exception& e) {
        Log::Error(std::string(errorText) + e.what());
    }
}

void GuideSystemBase::NextGuide()
{
    // Holds the row, since the calls below replace the member.
    const Row current = m_currentGuideData;
    if (!current) return;
    const Row next = GetNextGuideData(current);
    // A next step that is not ready leaves the current one untouched, with its highlights and
    // subscriptions, and the next click, event or frame tries again. A missing next row does not
    // stop here but ends the guide below.
    if (next && !GuidePreConditionOK(*next)) return;
    LeaveCurrent(true);
    // The end function or OnEndGuide may have closed the guide; carrying on would open a step in a
    // stopped guide.
    if (!m_isStart) return;
    if (GuideEndCondition() || !next) {
        CloseGuide();
        OnCloseGuide();
        return;
    }
    SetCurrent(next);
    // Saved before the step runs: a start function that moves on saves the later step last.
    SaveStartPointReached(next);
    GuideLogic();
}

// Jumps to any row by its key. The target's pre-condition is not asked, and since the target is
// looked up only after the current step was left, an unknown key closes the guide. With clear
// false the old step's end function is skipped and its event subscriptions stay, so those events
// can still reach the new step.
void GuideSystemBase::NextGoToGuide(int guideId, bool clear)
{
    if (!m_currentGuideData) return;
    LeaveCurrent(clear);
    if (!m_isStart) return;
    const Row target = GuideEndCondition() ? nullptr : GetGuideDataByKey(guideId);
    if (!target) {
        CloseGuide();
        OnCloseGuide();
        return;
    }
    SetCurrent(target);
    SaveStartPointReached(target);
    GuideLogic();
}

// Steps 2 to 4 of leaving a step: the start key, the end point's save, the clearing.
void GuideSystemBase::LeaveCurrent(bool clear)
{
    const Row current = m_currentGuideData;
    // Comes before the save, so that a row that is both start and end point is recorded under its
    // own key.
    if (current->StartPoint) m_startGuideKey = current->Id();
    // Suppose step 10 is a start point, 12 is an end point and 13 follows it. Leaving 10 sets
    // m_startGuideKey to 10, and leaving 12 saves start 10 as reached and 13 as the step to resume
    // at. Without a row 13, 12 itself is saved.
    if (current->EndPoint) {
        const Row next = GetNextGuideData(current);
        SaveGuideRecord(m_startGuideKey, next ? next->Id() : current->Id());
    }
    // Runs after the save, because the end function called from here may close the guide.
    ClearGuideLogic(clear);
    OnEndGuide();
}

void GuideSystemBase::SaveStartPointReached(const Row& row)
{
    // m_startGuideKey still names the earlier start point, as it changes only when a start point
    // is left. A guide started at 10 that reaches start point 13 therefore saves the flag of 10
    // together with the current key 13.
    if (row->StartPoint) SaveGuideRecord(m_startGuideKey, row->Id());
}

void GuideSystemBase::ClearGuideLogic(bool clear)
{
    if (m_isOperationUI) {
        if (UIWindowBase* window = m_windows->operationWindow.Get()) ClearGuideBehaveByUI(window);
        m_windows->operationWindow = {};
        m_isOperationUI = false;
    }
    if (m_currentGuideData)
        RemoveCustomClickEventListener(m_currentGuideData->CustomClickEventToNext, m_currentGuideData->GuideWindowName);
    // Comes after the window and the input keys are released, so the row's end function finds the
    // step's highlights and listeners already gone.
    ClearGuideBehave(clear);
    if (m_currentGuideData && m_currentGuideData->HasAudio) {
        if (Audio::IAudioManager* audio = UIManager::AudioMgr()) (void)audio->Stop(m_currentGuideAudioId);
    }
}

void GuideSystemBase::CloseGuide()
{
    // Makes the completion of a window load that is still under way return without doing anything.
    ++m_windowRequestGeneration;
    if (GuideWindowBase* window = m_windows->guideWindow.Get()) CloseGuideWindow(window);
    if (UIWindowBase* mask = UIManager::GetUI(c_guide3DMaskWindowName)) UIManager::CloseUIWindow(mask, true);
    m_windows->guideWindow = {};
    // A guide that closes takes its highlights and every subscription of its step with it,
    // so that nothing after the close advances it or throws on a later start.
    if (m_isOperationUI) {
        if (UIWindowBase* window = m_windows->operationWindow.Get()) {
            // Caught here so that a window that throws cannot keep the rest of the close from
            // happening.
            try {
                window->ClearGuideModel();
            } catch (const std::exception& e) {
                Log::Error(std::string("CloseGuide ClearGuideModel Exception ") + e.what());
            }
        }
    }
    m_windows->operationWindow = {};
    m_isOperationUI = false;
    RemoveCustomClickEventListener(std::nullopt, std::nullopt);
    ClearReceieveCustomEvents();
    // This flag is what stops the handlers. The current row and key stay set, so Start(0) after a
    // close goes on from the key in memory.
    m_isStart = false;
    if (m_isRegister) {
        // Lowered before the removal, so that the destructor does not try the same removal again
        // if it throws.
        m_isRegister = false;
        RemoveRegistrations();
    }
}

void GuideSystemBase::RemoveRegistrations()
{
    InputManager::RemoveAllEventListener(Engine::Reflect::ShortName<InputUIOnClickEvent>(),
                                         InputEventCallBack(this, &GuideSystemBase::ReceviceClickEvent));
    UISystemEvent::RemoveAllUIEvent(UIEvent::OnOpened, UICallBack::Handler(this, &GuideSystemBase::ReceviceUIOpenEvent));
    UISystemEvent::RemoveAllUIEvent(UIEvent::OnShow, UICallBack::Handler(this, &GuideSystemBase::ReceviceUIShowEvent));
    UISystemEvent::RemoveAllUIEvent(UIEvent::OnClose, UICallBack::Handler(this, &GuideSystemBase::ReceviceUICloseEvent));
    FrameUpdater::Instance().OnFrameUpdate.Remove(FrameUpdater::Event<UpdateEventArgs>::Handler(this, &GuideSystemBase::Update));
}

GuideSystemBase::Row GuideSystemBase::LoadFirstGuide()
{
    Row row = GetGuideDataByKey(m_currentGuideKey);
    // Only key 0 without a row counts as having no record. A saved key whose row is gone gives
    // null without a message, and Start then does nothing.
    if (m_currentGuideKey == 0 && !row) {
        Dispose();
        Log::Error("LoadFirstGuide :新手引导无记录！");
    }
    return row;
}

GuideSystemBase::Row GuideSystemBase::GetNextGuideData(const Row& row)
{
    // A null result, from a null row or an id that is not in the table, is how NextGuide learns
    // that the guide is over.
    return row ? GetGuideDataByKey(row->NextGuideId()) : nullptr;
}

GuideSystemBase::Row GuideSystemBase::GetGuideDataByKey(int key)
{
    TableConfig::ITableConfigManager* tables = FrameworkBoot::TableConfig();
    // A missing table module looks the same to callers as a missing row.
    return tables == nullptr ? nullptr : tables->TryGet<GuideTableConfig>(key);
}

bool GuideSystemBase::GetGuideSwitch() { return FileBasedPrefs::GetBool(c_guideSwitchName, true); }

std::string GuideSystemBase::GetObjName(std::string_view objName)
{
    return std::string(ObjNameOf(objName));
}

void GuideSystemBase::AddCustomClickEventListener(const GuideTableConfig::Names& eventKey, const std::optional<std::string>& windowName)
{
    if (!eventKey) return;
    UIWindowBase* window = HasText(windowName) ? UIManager::GetUI(*windowName) : nullptr;
    for (const std::string& entry : *eventKey) {
        const std::vector<std::string> pieces = SplitAt(entry, ',');
        // An entry has exactly two parts, as in "InputUILongPressEvent,Buy". A faulty entry is
        // logged and skipped while the others are still registered.
        if (pieces.size() != 2) {
            Log::Error("AddCustomClickEventListener: \"" + entry + "\" is not an input class and a child name split by ','");
            continue;
        }
        std::string className;
        const InputEventClasses::Entry* inputClass = FindInputClass(pieces[0], className);
        if (inputClass == nullptr) {
            Log::Error("AddCustomClickEventListener: no UI input event class is named \"" + pieces[0] + "\"");
            continue;
        }
        if (window == nullptr) {
            Log::Error("AddCustomClickEventListener: the window " + windowName.value_or("(none)") + " of \"" + entry +
                       "\" is not open");
            continue;
        }
        std::string key = inputClass->eventKey(window->UIEventKey(), pieces[1], std::nullopt);
        std::pair<std::string, std::string> registered{className, std::move(key)};
        // The same entry given twice would otherwise register the handler twice and let one press
        // count double.
        if (std::find(m_customClickKeys.begin(), m_customClickKeys.end(), registered) != m_customClickKeys.end()) continue;
        InputManager::AddListener(registered.first, registered.second,
                                  InputEventHandle<IInputEventBase>(this, &GuideSystemBase::ReceviceCustomClickEvent));
        // Recorded only after AddListener has returned, so the list holds just the pairs that were
        // really added.
        m_customClickKeys.push_back(std::move(registered));
    }
}

void GuideSystemBase::RemoveCustomClickEventListener(const GuideTableConfig::Names&, const std::optional<std::string>&)
{
    // Exactly the pairs that were added: the window may have closed or been destroyed since.
    std::vector<std::pair<std::string, std::string>> keys;
    // The list is emptied before the removals, which makes a second call, as from CloseGuide after
    // ClearGuideLogic, find nothing to do.
    keys.swap(m_customClickKeys);
    for (const auto& [className, key] : keys) {
        // Each pair has its own try, so one failing removal does not leave the later keys
        // registered.
        try {
            InputManager::RemoveListener(className, key, InputEventHandle<IInputEventBase>(this, &GuideSystemBase::ReceviceCustomClickEvent));
        } catch (const std::exception& e) {
            Log::Error("RemoveCustomClickEventListener " + className + " " + key + ": " + e.what());
        }
    }
}

// ---- Handlers ----

void GuideSystemBase::ReceviceClickEvent(const std::string&, const IInputEventBase& inputEvent)
{
    if (!m_isStart || !m_currentGuideData) return;
    // The post-condition is asked on each click during a running step, before it is known whether
    // the click counts, so its function should be cheap and bear repeated calls.
    if (!GuidePostConditionOK()) return;
    if ((m_currentGuideData->ClickHighlightObjectToNext && GuideClickFilter(inputEvent)) || m_currentGuideData->ClickWhateverToNext)
        NextGuide();
}

void GuideSystemBase::ReceviceUIOpenEvent(UIWindowBase* window, const UIParams&)
{
    if (!m_isStart || m_isOperationUI || !IsStepWindow(m_currentGuideData.get(), window)) return;
    BindOperationWindow(window, "ReceviceUIOpenEvent exception -> ");
}

void GuideSystemBase::ReceviceUIShowEvent(UIWindowBase* window, const UIParams&)
{
    if (!m_isStart || m_isOperationUI || !IsStepWindow(m_currentGuideData.get(), window)) return;
    BindOperationWindow(window, "ReceviceUIShowEvent exception -> ");
}

void GuideSystemBase::ReceviceUICloseEvent(UIWindowBase*, const UIParams&) {}

void GuideSystemBase::Update(const std::any&, UpdateEventArgs&)
{
    if (!m_isStart || !m_currentGuideData) return;
    // The row's flag is tested first: this runs on every frame, and rows that wait for something
    // else should not have their conditions evaluated.
    if (m_currentGuideData->ConditionToNextKey && GuideConditionFilter() && GuidePostConditionOK()) NextGuide();
}

void GuideSystemBase::OnShowGuideHand(const std::any&, AppEventArgs& e)
{
    GuideWindowBase* guideWindow = m_windows->guideWindow.Get();
    auto* show = dynamic_cast<ShowGuideHandEventArgs*>(&e);
    // Hands can be shown by event whenever the guide window exists, whether or not the current row
    // asks for one.
    if (guideWindow == nullptr || show == nullptr) return;
    UIWindowBase* target = UIManager::GetUI(show->TargetUIWindowName);
    if (target == nullptr) {
        Log::Error("OnShowGuideHand: the window " + show->TargetUIWindowName + " is not open");
        return;
    }
    guideWindow->ShowGuideUIByObject(show->HandAnimSceneobjectName, target, show->TargetSceneobjectInUIWindow, show->Offset, false);
}

void GuideSystemBase::OnHideGuideHand(const std::any&, AppEventArgs& e)
{
    GuideWindowBase* guideWindow = m_windows->guideWindow.Get();
    auto* hide = dynamic_cast<HideGuideHandEventArgs*>(&e);
    if (guideWindow == nullptr || hide == nullptr) return;
    guideWindow->HideGuideUI(hide->HandAnimSceneobjectName);
}

// ---- Hooks ----

void GuideSystemBase::OnInit()
{
    Event::IEventManager* events = FrameworkBoot::Event();
    // Without an event manager the flag stays false, so a later OnInit can still subscribe.
    if (events == nullptr || m_handEventsSubscribed) return;
    events->Subscribe(ShowGuideHandEventArgs::EventId, EventHandler<AppEventArgs>(this, &GuideSystemBase::OnShowGuideHand));
    events->Subscribe(HideGuideHandEventArgs::EventId, EventHandler<AppEventArgs>(this, &GuideSystemBase::OnHideGuideHand));
    m_handEventsSubscribed = true;
}

void GuideSystemBase::OnCloseGuide()
{
    Event::IEventManager* events = FrameworkBoot::Event();
    // The flag makes repeated closing harmless: several paths end here, and just the first one
    // after a subscription unsubscribes.
    if (events == nullptr || !m_handEventsSubscribed) return;
    events->Unsubscribe(ShowGuideHandEventArgs::EventId, EventHandler<AppEventArgs>(this, &GuideSystemBase::OnShowGuideHand));
    events->Unsubscribe(HideGuideHandEventArgs::EventId, EventHandler<AppEventArgs>(this, &GuideSystemBase::OnHideGuideHand));
    m_handEventsSubscribed = false;
}

bool GuideSystemBase::GuidePreConditionOK(const GuideTableConfig& row)
{
    if (!HasText(row.PreConditionFuncName)) return true;
    const std::function<bool()>* method = FindRowMethod(row, *row.PreConditionFuncName, "PreConditionFuncName");
    // With no method found the condition counts as met.
    return method == nullptr || (*method)();
}

bool GuideSystemBase::GuidePostConditionOK()
{
    if (!m_currentGuideData || !HasText(m_currentGuideData->PostConditionFuncName)) return true;
    // The lookup is done once per use of a row, since Update may ask on every frame; a missing
    // name is then also warned about once and not per frame. SetCurrent clears the pair.
    if (m_postConditionRow != m_currentGuideData) {
        m_postCondition = FindRowMethod(*m_currentGuideData, *m_currentGuideData->PostConditionFuncName, "PostConditionFuncName");
        m_postConditionRow = m_currentGuideData;
    }
    return m_postCondition == nullptr || (*m_postCondition)();
}

void GuideSystemBase::InvokeGuideStartFunction()
{
    if (!m_currentGuideData || !HasText(m_currentGuideData->StartFuncName)) return;
    // The row is held: the operation may move the guide on.
    const Row row = m_currentGuideData;
    if (const std::function<bool()>* method = FindRowMethod(*row, *row->StartFuncName, "StartFuncName")) (void)(*method)();
}

void GuideSystemBase::InvokeGuideEndFunction()
{
    if (!m_currentGuideData || !HasText(m_currentGuideData->EndFuncName)) return;
    const Row row = m_currentGuideData;
    // The leaving row is still current here, so this is the end function of the old step and not
    // of the next.
    if (const std::function<bool()>* method = FindRowMethod(*row, *row->EndFuncName, "EndFuncName")) (void)(*method)();
}

void GuideSystemBase::GuideBehave()
{
    SendCustomEvents();
    ReceieveCustomEvents();
    // Last, because the operation may move the guide on. The two calls above read the current row
    // and would otherwise work on the following step.
    InvokeGuideStartFunction();
}

void GuideSystemBase::GuideBehaveByUI(UIWindowBase* window)
{
    // Held for the whole setup, so the row's lists stay valid even if a call below changes the
    // current step.
    const Row row = m_currentGuideData;
    if (!row || window == nullptr) return;
    if (row->GuideObjectName)
        for (const std::string& name : *row->GuideObjectName)
            if (!name.empty()) (void)window->SetGuideMode(std::string_view(name), 1);
    if (row->GuideItemName)
        for (const std::string& path : *row->GuideItemName)
            if (!path.empty()) (void)window->SetItemGuideMode(path, 1);

    GuideWindowBase* guideWindow = m_windows->guideWindow.Get();
    if (guideWindow != nullptr) {
        guideWindow->ShowDefaultTips(TipText(row->TipDefaultContentTxt), row->TipDefaultContentPos);
        std::vector<std::string> customTexts;
        customTexts.reserve(row->TipCustomContentTxt.size());
        for (const std::string& text : row->TipCustomContentTxt) customTexts.push_back(TipText(text));
        guideWindow->ShowCustomTips(row->TipCustomObjectName, customTexts);
        guideWindow->SetMaskAlpha(row->MaskAlpha);
    }
    // Hands are shown only for rows that have an object name list.
    if (!row->GuideObjectName) return;
    UIWindowBase* target = HasText(row->GuideWindowName) ? UIManager::GetUI(*row->GuideWindowName) : nullptr;
    // The hand, target and offset lists belong together by index, and the first one sets the
    // count. The other two must be at least as long.
    for (std::size_t i = 0; i < row->TipHandAnimObjectName.size(); ++i) {
        // Fetched again on each turn, so that a guide window that goes away while hands are being
        // shown ends the loop.
        guideWindow = m_windows->guideWindow.Get();
        if (guideWindow == nullptr || target == nullptr) break;
        if (row->TipHandAnimObjectName[i].empty()) continue;
        guideWindow->ShowGuideUIByObject(row->TipHandAnimObjectName[i], target, row->TipHandAnimTargetName[i],
                                         row->TipHandAnimOffset[i], false);
    }
}

void GuideSystemBase::ClearGuideBehave(bool isClearCustomEventsAndInvokeEndFunction)
{
    if (!isClearCustomEventsAndInvokeEndFunction) return;
    // Unsubscribed before the end function runs, so that an event it causes no longer advances the
    // step being left.
    ClearReceieveCustomEvents();
    InvokeGuideEndFunction();
}

void GuideSystemBase::ClearGuideBehaveByUI(UIWindowBase* window)
{
    if (window != nullptr) window->ClearGuideModel();
    if (GuideWindowBase* guideWindow = m_windows->guideWindow.Get()) {
        guideWindow->ClearEffect();
        guideWindow->HideAllGuideUI();
        guideWindow->ClearTips();
    }
}

void GuideSystemBase::ReceviceCustomClickEvent(const IInputEventBase& inputEvent)
{
    if (!m_isStart || !m_currentGuideData) return;
    const auto* press = dynamic_cast<const InputUILongPressEvent*>(&inputEvent);
    if (press == nullptr || press->m_type != InputUIEventType::LongPress) return;
    // A custom press must also land on one of the row's highlighted widgets; matching the
    // registered key alone is not enough.
    if (GuideClickFilter(inputEvent) && GuidePostConditionOK()) NextGuide();
}

void GuideSystemBase::SendCustomEvents()
{
    if (!m_currentGuideData || !m_currentGuideData->CustomEventSend) return;
    Event::IEventManager* events = FrameworkBoot::Event();
    for (const std::string& entry : *m_currentGuideData->CustomEventSend) {
        // The entry "Quillborne.Player.ShopOpenedEventArgs] Quillborne.Player,int,3" splits into
        // the class, "int" and "3". The "]" keeps the class's own comma from being split, and only
        // the first piece gets it back. A value cannot contain a comma, as it would become two
        // pieces.
        std::vector<std::string> pieces = SplitAt(entry, ',');
        // A library-qualified name writes its comma as "]".
        std::replace(pieces[0].begin(), pieces[0].end(), ']', ',');
        const GuideEventClasses::Entry* eventClass = GuideEventClasses::Find(pieces[0]);
        if (eventClass == nullptr) {
            Log::Error("SendCustomEvents: " + GuideEventClasses::NotFoundText(pieces[0]) + "; \"" + entry + "\" is not sent");
            continue;
        }
        // The pieces after the class name go on as type and value pairs: "int" and "3" are two
        // pieces for a Fill with one parameter. With none left, the event is sent without a call
        // to Fill.
        GuideEventClasses::Made made = eventClass->make(std::span<const std::string>(pieces).subspan(1));
        if (made.event == nullptr) {
            Log::Error("SendCustomEvents: " + eventClass->fullName + ": " + made.error + "; \"" + entry + "\" is not sent");
            continue;
        }
        if (events == nullptr) {
            // The event is already taken from the pool and nobody will fire it, so it has to be
            // given back here.
            ReferencePool::Release(made.event);
            Log::Error("SendCustomEvents: no event manager sends \"" + entry + "\"");
            continue;
        }
        events->Fire(std::any(this), made.event);
    }
}

void GuideSystemBase::ReceieveCustomEvents()
{
    if (!m_currentGuideData || !m_currentGuideData->CustomEventReceivedToNext) return;
    Event::IEventManager* events = FrameworkBoot::Event();
    if (events == nullptr) return;
    for (const std::string& name : *m_currentGuideData->CustomEventReceivedToNext) {
        const GuideEventClasses::Entry* eventClass = GuideEventClasses::Find(name);
        if (eventClass == nullptr) {
            Log::Error("ReceieveCustomEvents: " + GuideEventClasses::NotFoundText(name) + "; the step does not wait for it");
            continue;
        }
        // Names with and without the library give the same event id, and a jump that kept its
        // subscriptions may have left the id in the list. Subscribing again would run the handler
        // twice per event.
        if (std::find(m_receivedEventIds.begin(), m_receivedEventIds.end(), eventClass->eventId) != m_receivedEventIds.end()) continue;
        events->Subscribe(eventClass->eventId, EventHandler<AppEventArgs>(this, &GuideSystemBase::EventsReceievedToCheckCanGoNext));
        m_receivedEventIds.push_back(eventClass->eventId);
    }
}

void GuideSystemBase::EventsReceievedToCheckCanGoNext(const std::any&, AppEventArgs& appEvent)
{
    // The event goes back to its pool after its handlers: it is reachable only while this runs.
    m_receivedAppEventArgs = &appEvent;
    // NextGuide usually removes this very subscription while its event is still being handled, so
    // nothing after it may rely on the list of received ids.
    if (m_isStart && m_currentGuideData && GuideEventReceiveFilter() && GuidePostConditionOK()) NextGuide();
    m_receivedAppEventArgs = nullptr;
}

void GuideSystemBase::ClearReceieveCustomEvents()
{
    std::vector<int> ids;
    // Emptied first, so the ids are forgotten even when there is no event manager to unsubscribe
    // from.
    ids.swap(m_receivedEventIds);
    if (ids.empty()) return;
    Event::IEventManager* events = FrameworkBoot::Event();
    if (events == nullptr) return;
    for (int id : ids) events->Unsubscribe(id, EventHandler<AppEventArgs>(this, &GuideSystemBase::EventsReceievedToCheckCanGoNext));
}

bool GuideSystemBase::GuideClickFilter(const IInputEventBase& inputEvent)
{
    const auto* click = dynamic_cast<const InputUIEventBase*>(&inputEvent);
    // Input that is no UI event never counts as a click on the highlight. The row is tested before
    // IsHighlightClick, which dereferences it.
    return click != nullptr && m_currentGuideData && IsHighlightClick(*click);
}

bool GuideSystemBase::IsHighlightClick(const InputUIEventBase& click) const
{
    const GuideTableConfig& row = *m_currentGuideData;
    // A widget key such as "Shop@0_Cell@2" belongs to the window "Shop". A row without a window
    // name accepts clicks from any window.
    if (HasText(row.GuideWindowName) && WindowNameOf(click.m_name) != *row.GuideWindowName) return false;
    const bool hasObjects = row.GuideObjectName && !row.GuideObjectName->empty();
    const bool hasItems = row.GuideItemName && !row.GuideItemName->empty();
    // A row that names neither objects nor items takes every click that passed the window test.
    if (!hasObjects && !hasItems) return true;
    // Only the last part of the path is compared, so "Panel.Buy" matches a widget called "Buy"
    // wherever it sits in the window.
    if (hasObjects)
        for (const std::string& name : *row.GuideObjectName)
            if (!name.empty() && LastPart(name) == click.m_compName) return true;
    // Items are compared without their index: "List.Cell[3]" matches a click on "Cell" whichever
    // row of the list it came from.
    if (hasItems)
        for (const std::string& path : *row.GuideItemName)
            if (!path.empty() && ObjNameOf(path) == click.m_compName) return true;
    return false;
}

void GuideSystemBase::CloseGuideWindow(GuideWindowBase* window)
{
    if (window != nullptr) UIManager::CloseUIWindow(window, true);
}

// Without a saved key this gives 0, the value LoadFirstGuide treats as no record unless a row 0
// exists.
void GuideSystemBase::GetGuideRecord() { m_currentGuideKey = FileBasedPrefs::GetInt(c_guideCurrentKeyName, 0); }

void GuideSystemBase::SaveGuideRecord(int startKey, int currentKey)
{
    // Each start point has its own flag, which stays set, while the current key is one value that
    // is overwritten. Saving start 10 with current key 13 marks 10 as reached and makes 13 the
    // step to resume at.
    FileBasedPrefs::SetBool(c_guideStartKeyPrefix + std::to_string(startKey), true);
    FileBasedPrefs::SetInt(c_guideCurrentKeyName, currentKey);
    if (!FileBasedPrefs::ManualySave()) Log::Error("SaveGuideRecord: the save file was not written; the guide's progress is kept in memory");
}

}  // namespace Quillborne::Framework::UI
