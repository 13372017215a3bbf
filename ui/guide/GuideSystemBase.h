// The table-driven tutorial guide: a sequence of steps, each one row of the guide table. It
// starts a sequence at a start point, shows each step (highlights on the step's window, tips,
// hands and mask in the guide window, a sound), listens for the triggers the row allows, asks
// the guide object's registered methods for its conditions, sends and receives application
// events, keeps the progress in the save file and closes at an end point. Main thread only.
//
// Names in the table choose code only among what our code registered, matched exactly: the
// guide's methods (RegisterGuideMethod, from the subclass), the custom event classes
// (GuideEventClasses) and the UI input event classes (InputEventClasses). A name nothing
// registered is logged when its row uses it, and skipped.
#pragma once

#include "kernel/event/EventArgs.h"
#include "ui/guide/GuideTableConfig.h"
#include "ui/input/InputEventHandle.h"
#include "ui/windows/UICallBack.h"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quillborne::Framework {
class UpdateEventArgs;
}

namespace Quillborne::Framework::UI {

class GuideWindowBase;
class IInputEventBase;
class InputUIEventBase;
class UIWindowBase;

class GuideSystemBase {
public:
    using GuideTableConfig = TableConfig::GuideTableConfig;
    using Row = std::shared_ptr<const GuideTableConfig>;

    static constexpr const char* c_guideWindowName = "GuideWindow";
    static constexpr const char* c_guideSwitchName = "GuideSwitch";
    static constexpr const char* c_guideCurrentKeyName = "CurrentGuide";
    static constexpr const char* c_guideStartKeyPrefix = "guideStartKey:";
    static constexpr const char* c_guide3DMaskWindowName = "Guide3DMaskWindow";
    // The sound of a step, {0} its id.
    static constexpr const char* c_guideSoundPathFormat = "Assets/Res/AssetBundle/FolderBundle/SoundGuide/guide_{0}.ogg";

    GuideSystemBase();
    virtual ~GuideSystemBase();
    GuideSystemBase(const GuideSystemBase&) = delete;
    GuideSystemBase& operator=(const GuideSystemBase&) = delete;

    // ---- What the application and the hot-update code call ----
    void Init();
    void Start(int guideKey = 0);
    [[nodiscard]] bool CanStartGuide(int guideKey);
    void Next();
    void NextTo(int guideId, bool isClearCustomEventsAndInvokeEndFunction = true);
    // Closes the guide: its windows, its highlights and every input and event subscription
    // the step made, so nothing that comes later advances an ended guide. The end function
    // is not called.
    void EndGuide();
    void Dispose();

    bool IsStart() const { return m_isStart; }
    void IsStart(bool value) { m_isStart = value; }

    // ---- State, for the application's hooks and for tests ----
    const Row& CurrentGuideData() const { return m_currentGuideData; }
    int CurrentGuideKey() const { return m_currentGuideKey; }
    int StartGuideKey() const { return m_startGuideKey; }
    bool IsInit() const { return m_isInit; }
    bool IsRegister() const { return m_isRegister; }
    bool IsOperationUI() const { return m_isOperationUI; }
    GuideWindowBase* GuideWindow() const;
    UIWindowBase* CurrentOperationWindow() const;
    int CurrentGuideAudioId() const { return m_currentGuideAudioId; }
    // The (input class, event key) pairs the current step listens to.
    const std::vector<std::pair<std::string, std::string>>& CustomClickEventKeys() const { return m_customClickKeys; }
    // The event ids the current step waits for.
    const std::vector<int>& ReceivedEventIds() const { return m_receivedEventIds; }

    // ---- Steps ----
    void StartGuide(const Row& row);
    void StartGuideAfterGuideWindowOpened();
    void GuideLogic();
    void NextGuide();
    void NextGoToGuide(int guideId, bool clear);
    void ClearGuideLogic(bool clear);
    void CloseGuide();
    void SetCurrent(const Row& row);
    Row LoadFirstGuide();
    Row GetNextGuideData(const Row& row);
    Row GetGuideDataByKey(int key);
    bool GetGuideSwitch();
    // The last dot-separated part of a path, cut before its first "[" ("Cell[1].Btn_Buy" gives
    // "Btn_Buy", "Cell[2]" gives "Cell").
    static std::string GetObjName(std::string_view objName);
    void AddCustomClickEventListener(const GuideTableConfig::Names& eventKey, const std::optional<std::string>& windowName);
    void RemoveCustomClickEventListener(const GuideTableConfig::Names& eventKey, const std::optional<std::string>& windowName);

    // ---- Handlers ----
    void ReceviceClickEvent(const std::string& eventKey, const IInputEventBase& inputEvent);
    void ReceviceUIOpenEvent(UIWindowBase* window, const UIParams& objs);
    void ReceviceUIShowEvent(UIWindowBase* window, const UIParams& objs);
    void ReceviceUICloseEvent(UIWindowBase* window, const UIParams& objs);
    void Update(const std::any& sender, UpdateEventArgs& e);
    void OnShowGuideHand(const std::any& sender, AppEventArgs& e);
    void OnHideGuideHand(const std::any& sender, AppEventArgs& e);

    // ---- Hooks ----
    virtual void OnInit();
    virtual void OnStart() {}
    virtual void OnCloseGuide();
    virtual void OnEndGuide() {}
    virtual bool GuidePreConditionOK(const GuideTableConfig& row);
    virtual bool GuidePostConditionOK();
    virtual void InvokeGuideStartFunction();
    virtual void InvokeGuideEndFunction();
    virtual void GuideBehave();
    virtual void GuideBehaveByUI(UIWindowBase* window);
    virtual void ClearGuideBehave(bool isClearCustomEventsAndInvokeEndFunction);
    virtual void ClearGuideBehaveByUI(UIWindowBase* window);
    virtual void ReceviceCustomClickEvent(const IInputEventBase& inputEvent);
    virtual void SendCustomEvents();
    virtual void ReceieveCustomEvents();
    virtual void EventsReceievedToCheckCanGoNext(const std::any& sender, AppEventArgs& appEvent);
    virtual void ClearReceieveCustomEvents();
    virtual void ForbidGoToSomeGuide(int iddd) { NextGoToGuide(iddd, true); }
    virtual bool GuideStartCondition(const GuideTableConfig& row) { return row.StartPoint; }
    virtual bool GuideEndCondition() { return m_currentGuideData && m_currentGuideData->EndPoint; }
    virtual bool GuideEventReceiveFilter() { return true; }
    virtual bool GuideConditionFilter() { return true; }
    virtual bool GuideCallFilter() { return true; }
    // Whether a click is on what the step highlights: its window by name (the part of the
    // widget key before "@"), and a child named by the last part of an object name or by an
    // item path's object name, compared whole. The object and item lists are alternatives.
    virtual bool GuideClickFilter(const IInputEventBase& inputEvent);
    virtual void CloseGuideWindow(GuideWindowBase* window);
    // The text a row's tip shows for what the row writes (a game whose table holds language
    // keys gives the key's text here); the row's text as it is in the base.
    virtual std::string TipText(const std::string& rowText) const { return rowText; }
    virtual void GetGuideRecord();
    virtual void SaveGuideRecord(int startKey, int currentKey);

    // The event last received through the step's receive list; null when none.
    AppEventArgs* ReceivedAppEventArgs() const { return m_receivedAppEventArgs; }

protected:
    // Makes a bool method of the subclass, called without arguments, reachable by the names
    // the table gives (conditions, start and end functions). Names match exactly; a second
    // registration of a name replaces the first.
    template <class T>
    void RegisterGuideMethod(std::string name, bool (T::*method)())
    {
        T* self = static_cast<T*>(this);
        m_methods[std::move(name)] = [self, method] { return (self->*method)(); };
        m_postConditionRow = nullptr;
    }
    // A step operation with no answer: run as a condition, it holds.
    template <class T>
    void RegisterGuideMethod(std::string name, void (T::*method)())
    {
        T* self = static_cast<T*>(this);
        m_methods[std::move(name)] = [self, method] {
            (self->*method)();
            return true;
        };
        m_postConditionRow = nullptr;
    }
    // The registered method of that name, or null.
    const std::function<bool()>* FindGuideMethod(std::string_view name) const;
    // The method a row names in its `field` (the column's name); a name nothing registered is
    // logged at Warning with the row's id and the step goes on without it.
    const std::function<bool()>* FindRowMethod(const GuideTableConfig& row, const std::string& name, const char* field) const;

    bool m_isInit = false;
    bool m_isRegister = false;
    bool m_isOperationUI = false;
    bool m_isStart = false;
    int m_currentGuideAudioId = 0;
    int m_currentGuideKey = 0;
    int m_startGuideKey = 0;
    Row m_currentGuideData;
    AppEventArgs* m_receivedAppEventArgs = nullptr;

private:
    struct Windows;

    bool IsHighlightClick(const InputUIEventBase& click) const;
    void BindOperationWindow(UIWindowBase* window, const char* errorText);
    void SaveStartPointReached(const Row& row);
    void LeaveCurrent(bool clear);
    void RemoveRegistrations();
    void OnGuideWindowCreated();

    std::unique_ptr<Windows> m_windows;
    std::map<std::string, std::function<bool()>, std::less<>> m_methods;
    // The post-condition runs on every click and frame: its method is looked up once a row
    // (the row is held, so another row never takes its address while it is cached).
    Row m_postConditionRow;
    const std::function<bool()>* m_postCondition = nullptr;
    std::vector<std::pair<std::string, std::string>> m_customClickKeys;
    std::vector<int> m_receivedEventIds;
    bool m_handEventsSubscribed = false;
    // Pending creation of the guide window; a close or a new start makes it stale.
    int m_windowRequestGeneration = 0;
};

}  // namespace Quillborne::Framework::UI
