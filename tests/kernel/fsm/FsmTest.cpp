// One machine's life: creation, start, changes, time in state, named data, destruction.
#include "kernel/reference/ReferencePool.h"
#include "tests/kernel/fsm/JournalState.h"
#include "tests/support/LogRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

using namespace FsmTesting;

namespace {

// Counts the machines for this owner type that are out of the pool. A type the pool holds no entry
// for counts as 0, so it can be asked before the first machine exists.
std::int32_t MachinesInUse()
{
    auto infos = ReferencePool::GetAllReferencePoolInfos();
    auto it = std::find_if(infos.begin(), infos.end(), [](const ReferencePoolInfo& i) { return i.Type() == typeid(Machine<Owner>); });
    return it == infos.end() ? 0 : it->UsingReferenceCount();
}

class FsmTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The pool and the journal live as long as the process. Without this clearing, hooks noted
        // by an earlier test would appear at the front of the journal lists compared here.
        ReferencePool::ClearAll();
        Journal().clear();
    }

    // Fills the fixture's three pointers anew on each call, so after a second call they point into
    // the newer machine. A test that needs the first machine's states has to copy the pointers
    // beforehand.
    FsmHandle<Owner> MakeMachine(std::string_view name = {})
    {
        return m_manager.CreateFsm<Owner>(name, &m_owner, Make(m_idle), Make(m_walk), Make(m_sprint));
    }

    Quillborne::Testing::LogRecorder m_log;
    Owner m_owner;
    // Declared after the owner and the log recorder, and therefore destroyed before them: the
    // owner that remaining machines point to still exists while the manager goes away.
    FsmManager m_manager;
    Idle* m_idle = nullptr;
    Walk* m_walk = nullptr;
    Sprint* m_sprint = nullptr;
};

}  // namespace

TEST_F(FsmTest, CreateRunsEveryOnInitInListOrderAndLeavesTheMachineStopped)
{
    FsmHandle<Owner> fsm = MakeMachine();

    EXPECT_EQ(Journal(), (std::vector<std::string>{"Idle.OnInit", "Walk.OnInit", "Sprint.OnInit"}));
    EXPECT_FALSE(fsm->IsRunning());
    EXPECT_FALSE(fsm->IsDestroyed());
    EXPECT_EQ(fsm->Owner(), &m_owner);
    EXPECT_EQ(fsm->Name(), "");
    // Without a name the full name is the owner type alone, with no trailing dot. A machine named
    // "stopped" would read FsmTesting.Owner.stopped.
    EXPECT_EQ(fsm->FullName(), "FsmTesting.Owner");
    EXPECT_EQ(fsm->FsmStateCount(), 3);
    EXPECT_EQ(fsm->CurrentState(), nullptr);
    EXPECT_EQ(fsm->LastState(), nullptr);
    EXPECT_EQ(m_manager.GetFsm<Owner>().Get(), fsm.Get());
    EXPECT_TRUE(m_manager.GetFsm(&typeid(Owner))->CurrentStateName().empty());
    // Compares pointers, so the machine must hold the very objects it was given, in the order
    // given.
    EXPECT_EQ(fsm->GetAllStates(), (std::vector<FsmState<Owner>*>{m_idle, m_walk, m_sprint}));
    EXPECT_EQ(fsm->GetState<Walk>(), m_walk);
    EXPECT_EQ(fsm->GetState(&typeid(Sprint)), m_sprint);
    EXPECT_TRUE(fsm->HasState<Idle>());
    // Jump is a proper state class that this machine lacks, which is answered with false. A null
    // type given to HasState throws instead.
    EXPECT_FALSE(fsm->HasState<Jump>());
}

TEST_F(FsmTest, GetAllStatesClearsTheResultsFirst)
{
    FsmHandle<Owner> fsm = MakeMachine();
    // Four entries, one more than the machine has states: appending would leave seven, and
    // overwriting in place would leave a null at the end.
    std::vector<FsmState<Owner>*> results{nullptr, nullptr, nullptr, nullptr};
    fsm->GetAllStates(results);
    EXPECT_EQ(results, (std::vector<FsmState<Owner>*>{m_idle, m_walk, m_sprint}));
}

TEST_F(FsmTest, TheClockCountsScaledTimeOnlyWhileRunning)
{
    FsmHandle<Owner> fsm = MakeMachine("clock");
    // An update before Start must not count, otherwise the state entered below would begin with
    // 0.25 on its clock.
    m_manager.Update(0.25f, 1.0f);
    EXPECT_EQ(fsm->CurrentStateTime(), 0.0f);

    fsm->Start<Idle>();
    EXPECT_EQ(fsm->CurrentState(), m_idle);
    EXPECT_EQ(m_manager.GetFsm<Owner>("clock")->CurrentState(), m_idle);
    EXPECT_EQ(m_manager.GetFsm(&typeid(Owner), "clock")->CurrentStateName(), "FsmTesting.Idle");
    EXPECT_EQ(fsm->CurrentStateTime(), 0.0f);
    // Scaled and real time differ on purpose: the scaled values add up to 0.25 + 0.125 = 0.375,
    // the real ones to 1.5. All are exact binary fractions, so comparing floats for equality is
    // sound here.
    m_manager.Update(0.25f, 1.0f);
    m_manager.Update(0.125f, 0.5f);
    EXPECT_EQ(fsm->CurrentStateTime(), 0.375f);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Idle.OnInit", "Walk.OnInit", "Sprint.OnInit", "Idle.OnEnter",
                                                   "Idle.OnUpdate 0.25 1", "Idle.OnUpdate 0.125 0.5"}));
}

TEST_F(FsmTest, StartByTypeEntersThatState)
{
    FsmHandle<Owner> fsm = MakeMachine();
    fsm->Start(&typeid(Walk));
    EXPECT_EQ(fsm->CurrentState(), m_walk);
    EXPECT_EQ(Journal().back(), "Walk.OnEnter");
}

TEST_F(FsmTest, ChangingStateLeavesTheOldOneEntersTheNewOneAndRestartsTheClock)
{
    FsmHandle<Owner> fsm = MakeMachine();
    fsm->Start<Idle>();
    // Puts 0.5 on Idle's clock, so that the zero checked after the change can come only from a
    // restart.
    m_manager.Update(0.5f, 0.5f);
    Journal().clear();

    fsm->ChangeState<Walk>();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Idle.OnLeave", "Walk.OnEnter"}));
    EXPECT_EQ(fsm->CurrentState(), m_walk);
    EXPECT_EQ(fsm->LastState(), m_idle);
    EXPECT_EQ(fsm->CurrentStateTime(), 0.0f);

    Journal().clear();
    // Changing to the current class is a full change and not a no-op: the same object is left and
    // entered, and it becomes its own LastState.
    fsm->ChangeState<Walk>();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Walk.OnLeave", "Walk.OnEnter"})) << "its own class re-enters";
    EXPECT_EQ(fsm->LastState(), m_walk);
}

TEST_F(FsmTest, AStateChangesItsMachineFromItsOwnHooksByClassOrByType)
{
    FsmHandle<Owner> fsm = MakeMachine();
    // Both actions change the machine while its update is still running, one through the template
    // and one through the type_info overload.
    m_idle->onUpdate = [this](OwnerFsm* machine) { m_idle->Change<Walk>(machine); };
    m_walk->onUpdate = [this](OwnerFsm* machine) { m_walk->Change(machine, &typeid(Sprint)); };
    fsm->Start<Idle>();
    // One update makes one change. If Walk were updated in the same frame, its action would move
    // on to Sprint at once and the check for Walk would fail.
    m_manager.Update(0.25f, 0.25f);
    EXPECT_EQ(fsm->CurrentState(), m_walk);
    m_manager.Update(0.25f, 0.25f);
    EXPECT_EQ(fsm->CurrentState(), m_sprint);
    EXPECT_EQ(fsm->LastState(), m_walk);
    EXPECT_EQ(fsm->CurrentStateTime(), 0.0f) << "the change came after the frame's time was counted";
}

TEST_F(FsmTest, MisusedStatesAndDataNamesAreRefusedWithTheirMessages)
{
    FsmHandle<Owner> running = MakeMachine("running");
    // Saved because the second MakeMachine call below points m_idle at the stopped machine's Idle,
    // while the later cases and the final check need the running one's.
    Idle* idle = m_idle;
    running->Start<Idle>();
    FsmHandle<Owner> stopped = MakeMachine("stopped");
    m_manager.CreateFsm<Owner>("jumper", &m_owner, std::make_unique<Jump>());  // makes Jump a known state class

    struct Case {
        const char* label;
        std::function<void()> call;
        std::string message;
    };
    // The messages tell apart a null type, a class that is no state and a state class this machine
    // lacks. Bad arguments to Start are tried on the stopped machine, since a running one refuses
    // even the valid Walk. The lambdas capture by reference, so both handles and idle must outlive
    // the table.
    const std::vector<Case> cases = {
        {"start twice", [&] { running->Start<Walk>(); }, "FSM is running, can not start again."},
        {"start twice by type", [&] { running->Start(&typeid(Walk)); }, "FSM is running, can not start again."},
        {"start a null type", [&] { stopped->Start(nullptr); }, "State type is invalid."},
        {"start a class that is no state", [&] { stopped->Start(&typeid(int)); }, "State type 'int' is invalid."},
        {"start a state not in the machine", [&] { stopped->Start<Jump>(); },
         "FSM 'FsmTesting.Owner.stopped' can not start state 'FsmTesting.Jump' which is not exist."},
        {"start by type a state not in the machine", [&] { stopped->Start(&typeid(Jump)); },
         "FSM 'FsmTesting.Owner.stopped' can not start state 'FsmTesting.Jump' which is not exist."},
        {"ask for a null type", [&] { stopped->HasState(nullptr); }, "State type is invalid."},
        {"get a class that is no state", [&] { stopped->GetState(&typeid(Owner)); }, "State type 'FsmTesting.Owner' is invalid."},
        {"change a stopped machine", [&] { stopped->ChangeState<Walk>(); }, "Current state is invalid."},
        {"change to a state not in the machine", [&] { running->ChangeState<Jump>(); },
         "FSM 'FsmTesting.Owner.running' can not change state to 'FsmTesting.Jump' which is not exist."},
        {"change from a state without a machine", [&] { idle->Change<Walk>(nullptr); }, "FSM is invalid."},
        {"change from a state to a null type", [&] { idle->Change(running.Get(), nullptr); }, "State type is invalid."},
        {"change from a state to a class that is no state", [&] { idle->Change(running.Get(), &typeid(int)); },
         "State type 'int' is invalid."},
        {"has data without a name", [&] { running->HasData(""); }, "Data name is invalid."},
        {"get data without a name", [&] { running->GetData(""); }, "Data name is invalid."},
        {"set data without a name", [&] { running->SetData<VarInt>("", 1); }, "Data name is invalid."},
        {"remove data without a name", [&] { running->RemoveData(""); }, "Data name is invalid."},
    };
    // The cases share the same two machines, so a refusal that had a side effect would show in a
    // later case or in the checks after the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ThrownMessage<std::exception>(c.call), c.message);
    }
    EXPECT_EQ(running->CurrentState(), idle) << "the refusals changed nothing";
    EXPECT_FALSE(stopped->IsRunning());
}

TEST_F(FsmTest, CreationRefusesAMissingOwnerOrMissingStatesBeforeTouchingAnything)
{
    // The count is compared with its value before the refusals, so the check does not depend on
    // how many machines were already out.
    const std::int32_t before = MachinesInUse();
    struct Case {
        const char* label;
        std::function<void()> call;
        std::string message;
    };
    // In the last case a valid Idle stands before the null Walk. The empty journal checked below
    // then shows that the whole list is examined before the first OnInit runs.
    const std::vector<Case> cases = {
        {"no owner", [&] { m_manager.CreateFsm<Owner>(nullptr, std::make_unique<Idle>()); }, "FSM owner is invalid."},
        {"no states", [&] { m_manager.CreateFsm<Owner>(&m_owner); }, "FSM states is invalid."},
        {"an empty list", [&] { m_manager.CreateFsm<Owner>(&m_owner, Machine<Owner>::StateList{}); }, "FSM states is invalid."},
        {"a null state", [&] { m_manager.CreateFsm<Owner>(&m_owner, std::make_unique<Idle>(), std::unique_ptr<Walk>()); },
         "FSM states is invalid."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ThrownMessage<std::exception>(c.call), c.message);
    }
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(m_manager.Count(), 0);
    EXPECT_EQ(MachinesInUse(), before);
}

TEST_F(FsmTest, AFailedCreationDestroysTheStatesItInitialisedAndGivesTheMachineBack)
{
    struct Case {
        const char* label;
        // A factory and not a ready list, because a creation takes its states over: each call
        // hands out fresh ones.
        std::function<Machine<Owner>::StateList()> states;
        std::string message;
        std::vector<std::string> journal;
    };
    // The journals show how far each creation got. The second Idle is refused before its OnInit,
    // so two hooks run and two are undone. In the other case Walk receives OnDestroy although its
    // own OnInit threw, while Sprint, which was not reached, gets no hook at all.
    const std::vector<Case> cases = {
        {"the same class twice",
         [] {
             Machine<Owner>::StateList states;
             states.push_back(std::make_unique<Idle>());
             states.push_back(std::make_unique<Walk>());
             states.push_back(std::make_unique<Idle>());
             return states;
         },
         "FSM 'FsmTesting.Owner.hero' state 'FsmTesting.Idle' is already exist.",
         {"Idle.OnInit", "Walk.OnInit", "Idle.OnDestroy", "Walk.OnDestroy"}},
        {"an OnInit that throws",
         [] {
             auto walk = std::make_unique<Walk>();
             // JournalState notes the hook before it runs the action, which is why "Walk.OnInit"
             // stands in the expected journal even though this throws.
             walk->onInit = [](OwnerFsm*) { throw std::runtime_error("walk cannot init"); };
             Machine<Owner>::StateList states;
             states.push_back(std::make_unique<Idle>());
             states.push_back(std::move(walk));
             states.push_back(std::make_unique<Sprint>());
             return states;
         },
         "walk cannot init",
         {"Idle.OnInit", "Walk.OnInit", "Idle.OnDestroy", "Walk.OnDestroy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Journal().clear();
        const std::int32_t before = MachinesInUse();
        EXPECT_EQ(ThrownMessage<std::exception>([&] { m_manager.CreateFsm<Owner>("hero", &m_owner, c.states()); }), c.message);
        EXPECT_EQ(Journal(), c.journal);
        EXPECT_EQ(m_manager.Count(), 0);
        EXPECT_EQ(MachinesInUse(), before) << "the machine went back to the pool";

        // Taking the name "hero" again also shows that the failed attempt left no entry under it
        // in the manager.
        FsmHandle<Owner> again = m_manager.CreateFsm<Owner>("hero", &m_owner, std::make_unique<Idle>());
        EXPECT_EQ(again->FsmStateCount(), 1) << "the pooled machine kept nothing of the failed creation";
        // Brings the manager back to no machines, which the next case's Count check relies on.
        m_manager.DestroyFsm(again);
    }
}

TEST_F(FsmTest, DestructionLeavesTheCurrentStateForShutdownThenDestroysEveryState)
{
    FsmHandle<Owner> fsm = MakeMachine();
    // Walk is the middle state, which separates two orders: OnLeave goes to the current state
    // alone, then OnDestroy runs through the list from Idle to Sprint.
    fsm->Start<Walk>();
    Journal().clear();

    EXPECT_TRUE(m_manager.DestroyFsm(fsm));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Walk.OnLeave shutdown", "Idle.OnDestroy", "Walk.OnDestroy", "Sprint.OnDestroy"}));
    EXPECT_FALSE(fsm);
    EXPECT_EQ(fsm.Get(), nullptr);
}

TEST_F(FsmTest, NamedDataAreAddedReplacedSharedAndRemoved)
{
    FsmHandle<Owner> fsm = MakeMachine();
    fsm->SetData<VarInt>("Score", 3);
    ASSERT_TRUE(fsm->HasData("Score"));
    ASSERT_NE(fsm->GetData<VarInt>("Score"), nullptr);
    EXPECT_EQ(fsm->GetData<VarInt>("Score")->Value(), 3);

    auto name = std::make_shared<VarString>("Ada");
    // The same name takes a value of another class: the VarInt is replaced by a VarString, with no
    // need to remove it first.
    fsm->SetData("Score", name);
    EXPECT_EQ(fsm->GetData("Score"), name) << "replaced, and shared with the caller";
    name->Value("Grace");
    ASSERT_NE(fsm->GetData<VarString>("Score"), nullptr);
    EXPECT_EQ(fsm->GetData<VarString>("Score")->Value(), "Grace");

    // A name that is not there gives null, with or without a class. A name that is there but holds
    // another class throws, as checked below.
    EXPECT_EQ(fsm->GetData("Missing"), nullptr);
    EXPECT_EQ(fsm->GetData<VarInt>("Missing"), nullptr);
    EXPECT_FALSE(fsm->HasData("Missing"));
    EXPECT_EQ(ThrownMessage<std::exception>([&] { fsm->GetData<VarInt>("Score"); }),
              "Data 'Score' type is invalid, expected 'Quillborne.Framework.VarInt' but got 'Quillborne.Framework.VarString'.");

    EXPECT_TRUE(fsm->RemoveData("Score"));
    EXPECT_FALSE(fsm->RemoveData("Score"));
    EXPECT_FALSE(fsm->HasData("Score"));
    // Back to one owner, the local pointer: RemoveData let go of the machine's share.
    EXPECT_EQ(name.use_count(), 1);
}

TEST_F(FsmTest, TheMachineTheyReuseFromThePoolCarriesNothingOfItsLastLife)
{
    FsmHandle<Owner> first = MakeMachine("first");
    auto data = std::make_shared<VarInt>(7);
    first->SetData("Kept", data);
    first->Start<Sprint>();
    // Kept because the handle turns empty on destruction. The address is only compared afterwards
    // and not followed.
    IFsm<Owner>* object = first.Get();
    m_manager.DestroyFsm(first);
    EXPECT_EQ(data.use_count(), 1) << "the data were dropped with the machine";

    // Made with one state where the first life had three, so that leftover states would show in
    // the count.
    FsmHandle<Owner> second = m_manager.CreateFsm<Owner>("second", &m_owner, std::make_unique<Walk>());
    // An assertion that ends the test, because with a different object the checks below would say
    // nothing about reuse.
    ASSERT_EQ(second.Get(), object) << "the pool handed the same machine out again";
    EXPECT_EQ(second->Name(), "second");
    EXPECT_FALSE(second->HasData("Kept"));
    EXPECT_FALSE(second->IsRunning());
    EXPECT_EQ(second->LastState(), nullptr);
    EXPECT_EQ(second->FsmStateCount(), 1);
    EXPECT_EQ(second->CurrentStateTime(), 0.0f);
}

TEST_F(FsmTest, AStateMayDestroyItsOwnMachineFromItsUpdate)
{
    FsmHandle<Owner> fsm = MakeMachine();
    // A hook receives the plain interface pointer, so it asks the machine for a handle to pass to
    // the manager.
    m_idle->onUpdate = [this](OwnerFsm* machine) { m_manager.DestroyFsm(machine->Handle()); };
    fsm->Start<Idle>();
    Journal().clear();

    // The whole teardown runs nested inside Idle's OnUpdate. JournalState still writes hooksDone
    // once the action returns, so the state object has to outlive its own OnDestroy until the hook
    // has unwound.
    m_manager.Update(0.25f, 0.25f);
    EXPECT_EQ(m_manager.Count(), 0);
    // This handle was not the one given to DestroyFsm, yet it turns empty too: handles follow the
    // machine's life, not the call that ended it.
    EXPECT_FALSE(fsm);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Idle.OnUpdate 0.25 0.25", "Idle.OnLeave shutdown", "Idle.OnDestroy",
                                                   "Walk.OnDestroy", "Sprint.OnDestroy"}));
}

TEST_F(FsmTest, AMachineDestroyedByTheStateItLeavesDoesNotEnterTheNextState)
{
    FsmHandle<Owner> fsm = MakeMachine();
    m_idle->onLeave = [this](OwnerFsm* machine, bool isShutdown) {
        // Destroying the machine calls this hook a second time with isShutdown true. Without the
        // test, the hook would ask for destruction again from inside the teardown.
        if (!isShutdown) m_manager.DestroyFsm(machine->Handle());
    };
    fsm->Start<Idle>();
    Journal().clear();

    // The plain OnLeave comes first, and the destruction nested in it adds the shutdown leave and
    // the three OnDestroy calls. ChangeState must then notice that the machine is gone, so no
    // "Walk.OnEnter" follows.
    fsm->ChangeState<Walk>();
    EXPECT_FALSE(fsm);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Idle.OnLeave", "Idle.OnLeave shutdown", "Idle.OnDestroy",
                                                   "Walk.OnDestroy", "Sprint.OnDestroy"}));
}

TEST_F(FsmTest, AMachineReleasedStraightToThePoolIsStillTornDown)
{
    // Created without the manager, so nothing but the release to the pool can trigger the
    // teardown.
    Machine<Owner>* fsm = Machine<Owner>::Create("loose", &m_owner, std::make_unique<Idle>(), std::make_unique<Walk>());
    fsm->Start<Idle>();
    fsm->GetState<Walk>()->onDestroy = [](OwnerFsm*) { throw std::runtime_error("walk destroy failed"); };
    // Taken before the release, since the raw pointer must not be used once the pool has the
    // machine back.
    FsmHandle<Owner> handle = fsm->Handle();
    Journal().clear();

    ReferencePool::Release(fsm);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Idle.OnLeave shutdown", "Idle.OnDestroy", "Walk.OnDestroy"}));
    EXPECT_FALSE(handle);
    EXPECT_TRUE(m_log.Contains("walk destroy failed")) << "the pool cannot take a failure, so it is logged";
}
