// What the seven facades of the kernel services, data nodes, time, timers and audio do without
// their module: after the framework shut down every call answers its default, logs the
// facade's message once and brings no module back; a module missing at creation is reported
// at the facade's level, fatal (thrown under the application's filter) for the state machine
// and procedure facades only.
#include "app/component/AudioComponent.h"
#include "app/component/ComponentBoot.h"
#include "app/component/DataNodeComponent.h"
#include "app/component/EventComponent.h"
#include "app/component/FsmComponent.h"
#include "app/component/ProcedureComponent.h"
#include "app/component/TimeComponent.h"
#include "app/component/TimerComponent.h"
#include "kernel/event/EventArgs.h"
#include "kernel/log/Log.h"
#include "kernel/module/FrameworkBoot.h"
#include "kernel/reference/ReferencePool.h"
#include "kernel/variable/Variable.h"
#include "tests/app/FacadeFixture.h"
#include "tests/support/LogRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Quillborne::Framework::Absent {

// A module interface no module class implements.
class IAbsentManager {
public:
    virtual ~IAbsentManager() = default;
    virtual void Nothing() = 0;
};

}  // namespace Quillborne::Framework::Absent

namespace Quillborne::AppComponent {
namespace {

using Framework::FrameworkBoot;
using Framework::Log;
using Testing::LogRecorder;

// A component over the absent module with the message and level of the facade F.
template <typename F>
class AbsentProbe final : public ModuleComponent<AbsentProbe<F>, Framework::Absent::IAbsentManager> {
public:
    // Message and level are taken from F itself, so the probe reports a missing module just as F
    // would, while being a component class of its own for each F.
    static constexpr std::string_view ModuleMissingMessage = F::ModuleMissingMessage;
    static constexpr bool ModuleMissingIsFatal = F::ModuleMissingIsFatal;
};

class PingEventArgs final : public Framework::AppEventArgsOf<PingEventArgs> {
public:
    // There is no payload to clear; the type exists so that its pool can be counted apart from
    // others.
    void Clear() override {}
};

class FacadeModulesTest : public FacadeTest {};

// Pooled arguments acquired and not handed back.
int PingsInUse()
{
    // The pool is found by its argument type. With no pool for the type the answer is -1, so a row
    // expecting "0" also fails if the arguments never came from a pool.
    for (const auto& info : Framework::ReferencePool::GetAllReferencePoolInfos())
        if (info.Type() == typeid(PingEventArgs)) return info.UsingReferenceCount();
    return -1;
}

// All seven facades are fetched with live modules, the framework is shut down, and a table of
// calls is then run against the facades left behind.
TEST_F(FacadeModulesTest, AfterTheFrameworkShutsDownEveryCallAnswersItsDefaultAndLogsOnce)
{
    EventComponent& events = *EventComponent::LockSingleton();
    FsmComponent& fsms = *FsmComponent::LockSingleton();
    ProcedureComponent& procedures = *ProcedureComponent::LockSingleton();
    DataNodeComponent& nodes = *DataNodeComponent::LockSingleton();
    TimeComponent& time = *TimeComponent::LockSingleton();
    TimerComponent& timers = *TimerComponent::LockSingleton();
    AudioComponent& audio = *AudioComponent::LockSingleton();
    // A value is stored first, so that the null answer for "Kept" later shows the effect of the
    // shutdown and not a node that never existed.
    nodes.SetData("Kept", std::make_shared<Framework::VarInt>(3));
    // Every module must be present at this point; otherwise the defaults below could come from a
    // failed creation instead of the shutdown.
    ASSERT_TRUE(events.HasModule() && fsms.HasModule() && procedures.HasModule() && nodes.HasModule() &&
                time.HasModule() && timers.HasModule() && audio.HasModule());

    FrameworkBoot::Shutdown();
    // Recording starts after the shutdown, so the error lines compared at the end come from the
    // calls in the table alone.
    LogRecorder log;
    const auto handler = EventComponent::Handler([](const std::any&, Framework::AppEventArgs&) {});
    struct Owner {};
    // Each row turns its result into text, so integers, flags, null checks and strings fit one
    // table: a true flag or null check reads "1", a false one "0". The rows run in order, later in
    // the loop.
    const struct {
        const char* name;
        std::function<std::string()> call;
        std::string expected;
    } calls[] = {
        {"Event.EventHandlerCount", [&] { return std::to_string(events.EventHandlerCount()); }, "0"},
        {"Event.Check", [&] { return std::to_string(events.Check(1, handler)); }, "0"},
        {"Event.Subscribe", [&] { events.Subscribe(1, handler); return std::to_string(events.Count(1)); }, "0"},
        {"Event.Fire", [&] {
             // Nobody will deliver it: the arguments go back to their pool.
             events.Fire(std::any(), Framework::ReferencePool::Acquire<PingEventArgs>());
             // The immediate form must hand its arguments back too. The count covers both calls,
             // so 0 means both objects were returned and a single one kept would read "1".
             events.FireNow(std::any(), Framework::ReferencePool::Acquire<PingEventArgs>());
             return std::to_string(PingsInUse());
         }, "0"},
        {"Fsm.Count", [&] { return std::to_string(fsms.Count()); }, "0"},
        {"Fsm.CreateFsm", [&] {
             Owner owner;
             // The empty handle converts to false, giving "0". The module's own checks of the
             // state list play no part, as there is no module to make them.
             return std::to_string(static_cast<bool>(fsms.CreateFsm(&owner, std::vector<std::unique_ptr<Framework::Fsm::FsmState<Owner>>>())));
         }, "0"},
        {"Fsm.GetAllFsms", [&] {
             // The list starts with two empty handles, so a facade that left it untouched would
             // give 2. The expected 0 means that the list is emptied and that the returning form
             // is empty as well.
             std::vector<Framework::Fsm::FsmBaseHandle> all(2);
             fsms.GetAllFsms(all);
             return std::to_string(all.size() + fsms.GetAllFsms().size());
         }, "0"},
        {"Fsm.DestroyFsm", [&] { return std::to_string(fsms.DestroyFsm<Owner>()); }, "0"},
        {"Procedure.CurrentProcedure", [&] { return std::to_string(procedures.CurrentProcedure() == nullptr); }, "1"},
        {"Procedure.Start", [&] {
             procedures.Start({}, nullptr);
             // Start returns nothing to compare, so the row asks for the entrance procedure
             // afterwards; a null one shows that the call set nothing.
             return std::to_string(procedures.EntranceProcedure() == nullptr);
         }, "1"},
        {"DataNode.GetData", [&] { return std::to_string(nodes.GetData("Kept") == nullptr); }, "1"},
        {"DataNode.Root", [&] { return std::to_string(nodes.Root().IsValid() || nodes.GetOrAddNode("A").IsValid()); }, "0"},
        {"DataNode.Clear", [&] { nodes.Clear(); nodes.RemoveNode("Kept"); return std::string("done"); }, "done"},
        {"Time.GetLocalTimeStampSeconds", [&] { return std::to_string(time.GetLocalTimeStampSeconds()); }, "0"},
        {"Time.GetServerTimeStampMillisecondsString", [&] { return time.GetServerTimeStampMillisecondsString(); }, ""},
        {"Time.GetTimeFromStampSecond", [&] { return std::to_string(time.GetTimeFromStampSecond("2147483648")); }, "0"},
        {"Timer.Post2Real", [&] { return std::to_string(timers.Post2Real([](int) {}, 1.0f)); }, "0"},
        {"Timer.Cancel", [&] { return std::to_string(timers.Cancel(1)); }, "0"},
        {"Audio.SoundVolume", [&] { return std::to_string(audio.SoundVolume()); }, std::to_string(0.0f)},
        {"Audio.SetSoundVolume", [&] { audio.SetSoundVolume(0.5f); return std::to_string(audio.IsSoundEnable()); }, "0"},
        {"Audio.PlayBgm", [&] { return std::to_string(audio.PlayBgm("song")); }, "0"},
        {"Audio.Stop", [&] { return std::to_string(audio.Stop(1)); }, "0"},
        {"Audio.GetAudioSource", [&] { return std::to_string(audio.GetAudioSource(1) == nullptr); }, "1"},
    };
    for (const auto& call : calls) {
        SCOPED_TRACE(call.name);
        EXPECT_EQ(call.call(), call.expected);
    }

    // One line per facade, at error level, however many calls it answered.
    std::vector<std::string> errors = log.Errors();
    // The lines arrive in the order in which the rows first touch each facade, beginning with
    // Event. Sorting frees the expectation from the table's order; "Time manager" comes before
    // "Timer manager" because a space sorts before 'r'.
    std::sort(errors.begin(), errors.end());
    EXPECT_EQ(errors, (std::vector<std::string>{"Audio manager is invalid.", "Data node manager is invalid.",
                                                "Event manager is invalid.", "FSM manager is invalid.",
                                                "Procedure manager is invalid.", "Time manager is invalid.",
                                                "Timer manager is invalid."}));
    // And none of those calls made a module again.
    EXPECT_TRUE(FrameworkBoot::Modules().empty());
}

// Each probe borrows one facade's message and level but asks for a module that cannot be made, so
// creation itself has to report the loss.
TEST_F(FacadeModulesTest, AModuleMissingAtCreationIsFatalOnlyForTheStateMachineAndProcedureFacades)
{
    // This filter is what turns a fatal report into the std::runtime_error caught below.
    Log::EnableLog(Log::LogFilter::logError);
    const struct {
        const char* name;
        // The factories make seven different probe types; returning the common base pointer lets
        // them share one table.
        std::function<FrameworkComponent*()> make;
        std::string message;
        bool fatal;
    } facades[] = {
        {"Event", [] { return AbsentProbe<EventComponent>::LockSingleton(); }, "Event manager is invalid.", false},
        {"Fsm", [] { return AbsentProbe<FsmComponent>::LockSingleton(); }, "FSM manager is invalid.", true},
        {"Procedure", [] { return AbsentProbe<ProcedureComponent>::LockSingleton(); }, "Procedure manager is invalid.", true},
        {"DataNode", [] { return AbsentProbe<DataNodeComponent>::LockSingleton(); }, "Data node manager is invalid.", false},
        {"Time", [] { return AbsentProbe<TimeComponent>::LockSingleton(); }, "Time manager is invalid.", false},
        {"Timer", [] { return AbsentProbe<TimerComponent>::LockSingleton(); }, "Timer manager is invalid.", false},
        {"Audio", [] { return AbsentProbe<AudioComponent>::LockSingleton(); }, "Audio manager is invalid.", false},
    };
    for (const auto& facade : facades) {
        SCOPED_TRACE(facade.name);
        // Logged lines pile up from row to row, so the count is taken before each creation and
        // must have grown afterwards.
        const int errorsBefore = CountLogged(Engine::LogType::Error);
        // A marker instead of an empty string keeps "did not throw" apart from an exception with
        // no text, and reads clearly in a failure.
        std::string thrown = "(nothing thrown)";
        FrameworkComponent* made = nullptr;
        try {
            // If creation throws, the assignment never happens and made stays null, so the pointer
            // is checked in the non-fatal branch alone.
            made = facade.make();
        } catch (const std::runtime_error& error) {
            thrown = error.what();
        }
        if (facade.fatal) {
            // Creation stops with the message; the component was made and registered first.
            EXPECT_NE(thrown.find(facade.message), std::string::npos) << thrown;
        } else {
            EXPECT_EQ(thrown, "(nothing thrown)");
            ASSERT_NE(made, nullptr);
            const auto& lines = Logged();
            // Searching for part of the line is enough, since the logged text may hold more than
            // the message. The search covers earlier rows too; the count below ties an error to
            // this row.
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const auto& line) {
                return line.type == Engine::LogType::Error && line.text.find(facade.message) != std::string::npos;
            }));
            EXPECT_GT(CountLogged(Engine::LogType::Error), errorsBefore);
        }
    }
    // Five probes were made normally and two threw after being registered, so 5 + 2 = 7 components
    // are listed.
    EXPECT_EQ(ComponentBoot::Components().size(), 7u);
}

}  // namespace
}  // namespace Quillborne::AppComponent
