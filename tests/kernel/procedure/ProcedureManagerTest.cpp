// The procedure machine: created from the procedure list, started at the entrance, stepped by the
// state machine manager, destroyed at shutdown.
#include "kernel/fsm/FsmManager.h"
#include "kernel/module/FrameworkBoot.h"
#include "kernel/procedure/ProcedureManager.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ProcedureTests {

using namespace Quillborne::Framework;
using namespace Quillborne::Framework::Procedure;
using Quillborne::Framework::Fsm::FsmManager;
using Quillborne::Framework::Fsm::IFsmManager;

// The manager owns the procedures and destroys them at shutdown, so their notes go to a global
// that is still there to be read afterwards.
std::vector<std::string> g_journal;

// Each hook runs the base version first and then writes "label.hook". OnUpdate is not noted here,
// so only a class that overrides it, such as Launch, leaves update entries.
class JournalProcedure : public ProcedureBase {
protected:
    explicit JournalProcedure(std::string label) : m_Label(std::move(label)) {}

    void OnInit(ProcedureOwner* procedureOwner) override
    {
        ProcedureBase::OnInit(procedureOwner);
        Note("OnInit");
    }
    void OnEnter(ProcedureOwner* procedureOwner) override
    {
        ProcedureBase::OnEnter(procedureOwner);
        Note("OnEnter");
    }
    void OnLeave(ProcedureOwner* procedureOwner, bool isShutdown) override
    {
        ProcedureBase::OnLeave(procedureOwner, isShutdown);
        // The two spellings let a test tell a change of procedure from the end of the machine.
        Note(isShutdown ? "OnLeave shutdown" : "OnLeave");
    }
    void OnDestroy(ProcedureOwner* procedureOwner) override
    {
        ProcedureBase::OnDestroy(procedureOwner);
        Note("OnDestroy");
    }
    void Note(const std::string& hook) { g_journal.push_back(m_Label + "." + hook); }

private:
    std::string m_Label;
};

// Launch names this class in its state change before the class is defined.
class Splash;

// Moves on to the splash after half a second.
class Launch final : public JournalProcedure {
public:
    Launch() : JournalProcedure("Launch") {}

protected:
    void OnUpdate(ProcedureOwner* procedureOwner, float elapseSeconds, float realElapseSeconds) override
    {
        JournalProcedure::OnUpdate(procedureOwner, elapseSeconds, realElapseSeconds);
        Note("OnUpdate");
        // With steps of 0.25 the first update sees 0.25 and stays, and the second sees 0.5 and
        // changes. Both values are exact in binary, so the comparison doesn't depend on rounding.
        if (procedureOwner->CurrentStateTime() >= 0.5f) ChangeState<Splash>(procedureOwner);
    }
};

class Splash final : public JournalProcedure {
public:
    Splash() : JournalProcedure("Splash") {}
};

class Play final : public JournalProcedure {
public:
    Play() : JournalProcedure("Play") {}
};

// A valid procedure type that is never put in a list, for lookups and starts that must fail.
class Unlisted final : public JournalProcedure {
public:
    Unlisted() : JournalProcedure("Unlisted") {}
};

using Quillborne::Testing::ThrownMessage;

class ProcedureManagerTest : public ::testing::Test {
protected:
    // The journal is shared by all tests, so entries from an earlier one have to go first.
    void SetUp() override { g_journal.clear(); }

    // Registers Launch, Splash and Play in this order, which the journals expected below rely on.
    void InitializeAll(IFsmManager* fsmManager = nullptr)
    {
        m_procedures.Initialize(fsmManager != nullptr ? fsmManager : &m_fsms, std::make_unique<Launch>(),
                                std::make_unique<Splash>(), std::make_unique<Play>());
    }

    Quillborne::Testing::LogRecorder m_log;
    // Declared before the procedure manager, so it is destroyed after it. The machine's holder
    // thus outlives the manager that refers to it.
    FsmManager m_fsms;
    ProcedureManager m_procedures;
};

}  // namespace ProcedureTests

using namespace ProcedureTests;

TEST_F(ProcedureManagerTest, IsAModuleOfPriorityEightyWithoutFrameWork)
{
    EXPECT_EQ(m_procedures.Priority(), 80);
    // The machine is stepped by the state machine manager, so this module needs no update of its
    // own.
    EXPECT_FALSE(m_procedures.NeedUpdate());
}

TEST_F(ProcedureManagerTest, EveryStartAndQueryFailsBeforeInitializeAndAfterShutdown)
{
    // The entries hold the fixture's manager by reference, so the same list can be run in both of
    // its uninitialised states.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"CurrentProcedure", [&] { m_procedures.CurrentProcedure(); }},
        {"EntranceProcedureType", [&] { m_procedures.EntranceProcedureType(); }},
        {"CurrentProcedureTime", [&] { m_procedures.CurrentProcedureTime(); }},
        {"StartProcedure<T>", [&] { m_procedures.StartProcedure<Launch>(); }},
        {"StartProcedure(type)", [&] { m_procedures.StartProcedure(&typeid(Launch)); }},
        {"HasProcedure<T>", [&] { m_procedures.HasProcedure<Launch>(); }},
        {"HasProcedure(type)", [&] { m_procedures.HasProcedure(&typeid(Launch)); }},
        {"GetProcedure<T>", [&] { m_procedures.GetProcedure<Launch>(); }},
        {"GetProcedure(type)", [&] { m_procedures.GetProcedure(&typeid(Launch)); }},
    };
    for (const char* when : {"before Initialize", "after Shutdown"}) {
        // The second round passes through a full life, started and shut down, to show that no
        // state from it keeps the queries working.
        if (std::string(when) == "after Shutdown") {
            InitializeAll();
            m_procedures.StartProcedure<Launch>();
            m_procedures.Shutdown();
        }
        for (const auto& [name, call] : calls) {
            SCOPED_TRACE(std::string(when) + ": " + name);
            EXPECT_EQ(ThrownMessage<std::exception>(call), "You must initialize procedure first.");
        }
    }
}

TEST_F(ProcedureManagerTest, InitializeWithoutAStateMachineManagerIsRefused)
{
    EXPECT_EQ(ThrownMessage<std::exception>([&] { m_procedures.Initialize(nullptr, std::make_unique<Launch>()); }), "FSM manager is invalid.");
    // The procedure was passed in but its OnInit never ran, so the manager is checked before any
    // procedure is touched.
    EXPECT_TRUE(g_journal.empty());
    EXPECT_EQ(ThrownMessage<std::exception>([&] { m_procedures.CurrentProcedure(); }), "You must initialize procedure first.");
}

TEST_F(ProcedureManagerTest, InitializeMakesTheMachineAndInitialisesEveryProcedureInListOrder)
{
    InitializeAll();
    EXPECT_EQ(g_journal, (std::vector<std::string>{"Launch.OnInit", "Splash.OnInit", "Play.OnInit"}));
    // Initialize only builds the machine. Until a start there is no current procedure, the time is
    // zero and no entrance is recorded.
    EXPECT_EQ(m_procedures.CurrentProcedure(), nullptr);
    EXPECT_EQ(m_procedures.CurrentProcedureTime(), 0.0f);
    EXPECT_EQ(m_procedures.EntranceProcedureType(), nullptr);

    // The machine is filed under the interface type, not the concrete manager class, so this is
    // the type to look it up by.
    auto fsm = m_fsms.GetFsm<IProcedureManager>();
    ASSERT_TRUE(fsm);
    EXPECT_EQ(fsm->Owner(), static_cast<IProcedureManager*>(&m_procedures));
    EXPECT_EQ(fsm->FullName(), "Quillborne.Framework.Procedure.IProcedureManager");
    EXPECT_EQ(fsm->FsmStateCount(), 3);
}

TEST_F(ProcedureManagerTest, EitherStartFormRecordsTheEntranceAndEntersItAtOnce)
{
    const std::vector<std::pair<const char*, std::function<void(ProcedureManager&)>>> forms = {
        {"by class", [](ProcedureManager& m) { m.StartProcedure<Splash>(); }},
        {"by type", [](ProcedureManager& m) { m.StartProcedure(&typeid(Splash)); }},
    };
    for (const auto& [name, start] : forms) {
        SCOPED_TRACE(name);
        // Each form gets its own pair of managers, because a running machine can't be started
        // again.
        FsmManager fsms;
        ProcedureManager procedures;
        procedures.Initialize(&fsms, std::make_unique<Launch>(), std::make_unique<Splash>());
        // Drops the OnInit entries, leaving only what the start itself causes.
        g_journal.clear();

        start(procedures);
        // The entry is there without any update, so OnEnter runs inside the start call.
        EXPECT_EQ(g_journal, (std::vector<std::string>{"Splash.OnEnter"}));
        ASSERT_NE(procedures.EntranceProcedureType(), nullptr);
        EXPECT_EQ(*procedures.EntranceProcedureType(), typeid(Splash));
        EXPECT_EQ(procedures.CurrentProcedure(), procedures.GetProcedure<Splash>());
        // Ends the machine while both local managers still exist.
        procedures.Shutdown();
    }
}

TEST_F(ProcedureManagerTest, ProceduresChangeThemselvesAsTheMachineIsSteppedAndTheTimeRestarts)
{
    InitializeAll();
    m_procedures.StartProcedure<Launch>();
    m_fsms.Update(0.25f, 0.25f);
    EXPECT_EQ(m_procedures.CurrentProcedureTime(), 0.25f);
    // Brings the state time to 0.5, so Launch changes to Splash within this step.
    m_fsms.Update(0.25f, 0.25f);

    EXPECT_EQ(m_procedures.CurrentProcedure(), m_procedures.GetProcedure<Splash>());
    // The new procedure starts from zero and gets none of the step in which it was entered.
    EXPECT_EQ(m_procedures.CurrentProcedureTime(), 0.0f);
    EXPECT_EQ(*m_procedures.EntranceProcedureType(), typeid(Launch)) << "the entrance stays what was started";
    // The two times differ on purpose: the procedure time grows by 0.125, the first argument, and
    // not by the real time of 1.0.
    m_fsms.Update(0.125f, 1.0f);
    EXPECT_EQ(m_procedures.CurrentProcedureTime(), 0.125f);
    // Splash was updated too, but it has no noting OnUpdate, so the list ends with its OnEnter.
    EXPECT_EQ(g_journal, (std::vector<std::string>{"Launch.OnInit", "Splash.OnInit", "Play.OnInit", "Launch.OnEnter",
                                                   "Launch.OnUpdate", "Launch.OnUpdate", "Launch.OnLeave", "Splash.OnEnter"}));
}

TEST_F(ProcedureManagerTest, OnlyListedProceduresAreFound)
{
    InitializeAll();
    EXPECT_TRUE(m_procedures.HasProcedure<Play>());
    EXPECT_TRUE(m_procedures.HasProcedure(&typeid(Play)));
    EXPECT_NE(m_procedures.GetProcedure<Play>(), nullptr);
    EXPECT_EQ(m_procedures.GetProcedure(&typeid(Play)), m_procedures.GetProcedure<Play>());
    EXPECT_FALSE(m_procedures.HasProcedure<Unlisted>());
    EXPECT_EQ(m_procedures.GetProcedure<Unlisted>(), nullptr);
    EXPECT_EQ(m_procedures.GetProcedure(&typeid(Unlisted)), nullptr);
    // A type that is no procedure at all throws, whereas an unlisted procedure type just gives
    // false or null.
    EXPECT_EQ(ThrownMessage<std::exception>([&] { m_procedures.HasProcedure(&typeid(int)); }), "State type 'int' is invalid.");
}

TEST_F(ProcedureManagerTest, ASecondInitializeFailsWhicheverManagerItNamesAndKeepsTheFirstMachine)
{
    InitializeAll();
    m_procedures.StartProcedure<Launch>();
    FsmManager other;
    g_journal.clear();

    // The first manager already holds such a machine, but the other one is empty. Getting the same
    // error from both shows that the procedure manager checks its own machine and not only the
    // manager passed in.
    for (IFsmManager* fsmManager : {static_cast<IFsmManager*>(&m_fsms), static_cast<IFsmManager*>(&other)}) {
        EXPECT_EQ(ThrownMessage<std::exception>([&] { m_procedures.Initialize(fsmManager, std::make_unique<Play>()); }),
                  "Already exist FSM 'Quillborne.Framework.Procedure.IProcedureManager'.");
    }
    EXPECT_EQ(g_journal, (std::vector<std::string>{})) << "the second list was never initialised";
    // No machine was left behind in the manager that was named second.
    EXPECT_EQ(other.Count(), 0);
    EXPECT_EQ(m_procedures.CurrentProcedure(), m_procedures.GetProcedure<Launch>());

    m_procedures.Shutdown();
    // Shutdown has to go to the first manager; had the failed call replaced the stored one, the
    // machine would still be counted here.
    EXPECT_EQ(m_fsms.Count(), 0) << "destroyed through the manager that holds it";
}

TEST_F(ProcedureManagerTest, ARefusedStartLeavesTheEntranceAsItWas)
{
    InitializeAll();
    EXPECT_EQ(ThrownMessage<std::exception>([&] { m_procedures.StartProcedure<Unlisted>(); }),
              "FSM 'Quillborne.Framework.Procedure.IProcedureManager' can not start state 'ProcedureTests.Unlisted' which is not exist.");
    // The entrance is recorded only once a start has succeeded, so a failed one doesn't leave a
    // type that was never entered.
    EXPECT_EQ(m_procedures.EntranceProcedureType(), nullptr);
    EXPECT_EQ(ThrownMessage<std::exception>([&] { m_procedures.StartProcedure(nullptr); }), "State type is invalid.");
    EXPECT_EQ(m_procedures.EntranceProcedureType(), nullptr);

    m_procedures.StartProcedure<Launch>();
    // Splash is listed, so this start is refused only because the machine is already running.
    EXPECT_EQ(ThrownMessage<std::exception>([&] { m_procedures.StartProcedure<Splash>(); }), "FSM is running, can not start again.");
    EXPECT_EQ(*m_procedures.EntranceProcedureType(), typeid(Launch));
    EXPECT_EQ(m_procedures.CurrentProcedure(), m_procedures.GetProcedure<Launch>());
}

TEST_F(ProcedureManagerTest, ShutdownLeavesTheCurrentProcedureThenDestroysEveryProcedure)
{
    InitializeAll();
    m_procedures.StartProcedure<Play>();
    g_journal.clear();

    m_procedures.Shutdown();
    // The running procedure leaves first, with the shutdown flag set, and then all are destroyed
    // in list order, whether or not they were ever entered.
    EXPECT_EQ(g_journal, (std::vector<std::string>{"Play.OnLeave shutdown", "Launch.OnDestroy", "Splash.OnDestroy", "Play.OnDestroy"}));
    EXPECT_EQ(m_fsms.Count(), 0);
    m_procedures.Shutdown();  // nothing left to do
    // Still the four entries from the first call, so no hook ran twice.
    EXPECT_EQ(g_journal.size(), 4u);

    InitializeAll();  // a fresh start after shutdown
    EXPECT_EQ(m_fsms.Count(), 1);
}

TEST_F(ProcedureManagerTest, AMachineDestroyedBehindItsBackReadsAsNotInitialised)
{
    InitializeAll();
    m_procedures.StartProcedure<Launch>();
    // Destroys the machine directly, without telling the procedure manager that refers to it.
    m_fsms.Shutdown();

    EXPECT_EQ(ThrownMessage<std::exception>([&] { m_procedures.CurrentProcedure(); }), "You must initialize procedure first.");
    // Must neither throw nor reach for the machine that is already gone.
    m_procedures.Shutdown();
    EXPECT_EQ(m_fsms.Count(), 0);
    // Works again because the lost machine no longer counts as existing; otherwise this would fail
    // as a second Initialize.
    InitializeAll();
    EXPECT_EQ(m_procedures.CurrentProcedure(), nullptr);
}

TEST(ProcedureManagerThroughTheRegistry, TheRegistryStepsTheProceduresAndShutsThemDownBeforeTheirMachineManager)
{
    Quillborne::Testing::LogRecorder log;
    // This test doesn't use the fixture, so it has to clear the shared journal itself.
    g_journal.clear();
    // Asked for by interface; the casts below check that the registry supplied the expected
    // concrete classes.
    auto* fsms = FrameworkBoot::GetModule<IFsmManager>();
    auto* procedures = FrameworkBoot::GetModule<IProcedureManager>();
    ASSERT_NE(fsms, nullptr);
    ASSERT_NE(procedures, nullptr);
    EXPECT_NE(dynamic_cast<FsmManager*>(fsms), nullptr);
    EXPECT_NE(dynamic_cast<ProcedureManager*>(procedures), nullptr);
    const auto modules = FrameworkBoot::Modules();
    auto at = [&](auto* module) {
        // Gives a module's position in the registry's list. The interface pointer is cast across
        // to the module base class, since that is what the list holds.
        return std::find(modules.begin(), modules.end(), dynamic_cast<QuillborneFrameworkModule*>(module)) - modules.begin();
    };
    EXPECT_LT(at(fsms), at(procedures)) << "the procedure manager stands lower and is shut down first";

    procedures->Initialize(fsms, std::make_unique<Launch>(), std::make_unique<Splash>());
    procedures->StartProcedure<Launch>();
    // Only the registry is updated here. It steps the state machine manager, and two steps of 0.25
    // take Launch to its change at 0.5.
    FrameworkBoot::Update(0.25f, 0.25f);
    FrameworkBoot::Update(0.25f, 0.25f);
    EXPECT_EQ(procedures->CurrentProcedure(), procedures->GetProcedure<Splash>());

    g_journal.clear();
    FrameworkBoot::Shutdown();
    // The hooks ran in full, which needs the machine to be still alive when the procedure manager
    // is shut down.
    EXPECT_EQ(g_journal, (std::vector<std::string>{"Splash.OnLeave shutdown", "Launch.OnDestroy", "Splash.OnDestroy"}));
    EXPECT_TRUE(log.Errors().empty());
}
