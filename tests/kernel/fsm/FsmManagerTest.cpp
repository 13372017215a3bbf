// The machine table: keys, handles that outlive their machine, the frame walk, destruction and
// shutdown when hooks misbehave.
#include "kernel/reference/ReferencePool.h"
#include "tests/kernel/fsm/JournalState.h"
#include "tests/support/LogRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <utility>

using namespace FsmTesting;

namespace {

// Counts the Owner machines taken from the reference pool and not yet given back, as a leak check.
// The pool has no entry for the type until it is first used, which reads as 0. Machines of
// OtherOwner are not counted.
std::int32_t MachinesInUse()
{
    auto infos = ReferencePool::GetAllReferencePoolInfos();
    auto it = std::find_if(infos.begin(), infos.end(), [](const ReferencePoolInfo& i) { return i.Type() == typeid(Machine<Owner>); });
    return it == infos.end() ? 0 : it->UsingReferenceCount();
}

// Turns handles into names so that a table can be compared as text. Reaching through an empty
// handle throws, so a list with one in it fails here.
std::vector<std::string> Names(const std::vector<FsmBaseHandle>& fsms)
{
    std::vector<std::string> names;
    for (const FsmBaseHandle& fsm : fsms) names.push_back(fsm->Name());
    return names;
}

// Each test gets its own manager and owner, while the journal and the reference pools are shared
// by the whole program and have to be reset.
class FsmManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Emptied before each test, so the counts of machines in use and the journal do not depend
        // on which tests ran earlier.
        ReferencePool::ClearAll();
        Journal().clear();
    }

    // A running machine in Idle.
    FsmHandle<Owner> Running(std::string_view name, Idle** idle = nullptr)
    {
        Idle* made = nullptr;
        // The machine takes ownership of both states, and Make leaves a plain pointer to the Idle
        // behind. That pointer, also handed out through the last parameter, is valid only as long
        // as the machine keeps its states.
        FsmHandle<Owner> fsm = m_manager.CreateFsm<Owner>(name, &m_owner, Make(made), std::make_unique<Walk>());
        fsm->Start<Idle>();
        if (idle != nullptr) *idle = made;
        return fsm;
    }

    Quillborne::Testing::LogRecorder m_log;
    Owner m_owner;
    // Declared last and so destroyed first: machines still in the table run their closing hooks
    // while the owner and the log recorder exist.
    FsmManager m_manager;
};

}  // namespace

TEST_F(FsmManagerTest, IsAPerFrameModuleOfPriorityNinety)
{
    EXPECT_EQ(m_manager.Priority(), 90);
    EXPECT_TRUE(m_manager.NeedUpdate());
}

TEST_F(FsmManagerTest, NoNameAndTheEmptyNameAreOneKeyInEveryForm)
{
    FsmHandle<Owner> fsm = m_manager.CreateFsm<Owner>(&m_owner, std::make_unique<Idle>());

    EXPECT_TRUE(m_manager.HasFsm<Owner>());
    EXPECT_TRUE(m_manager.HasFsm<Owner>(""));
    EXPECT_TRUE(m_manager.HasFsm(&typeid(Owner)));
    EXPECT_TRUE(m_manager.HasFsm(&typeid(Owner), ""));
    EXPECT_FALSE(m_manager.HasFsm<Owner>("other"));
    EXPECT_FALSE(m_manager.HasFsm<OtherOwner>());
    EXPECT_EQ(m_manager.GetFsm<Owner>(), fsm);
    EXPECT_EQ(m_manager.GetFsm<Owner>("").Get(), fsm.Get());
    // The lookup by type information gives an untyped handle, so the typed one is converted before
    // comparing.
    EXPECT_EQ(m_manager.GetFsm(&typeid(Owner)), static_cast<FsmBaseHandle>(fsm));
    EXPECT_EQ(m_manager.GetFsm(&typeid(Owner), "")->FullName(), "FsmTesting.Owner");
    // A missing machine gives an empty handle instead of an exception, so callers have to test it
    // before use.
    EXPECT_FALSE(m_manager.GetFsm<Owner>("other"));
    EXPECT_TRUE(m_manager.GetFsm<Owner>("other").IsEmpty());

    Journal().clear();
    EXPECT_EQ(ThrownMessage<std::exception>([&] { m_manager.CreateFsm<Owner>("", &m_owner, std::make_unique<Idle>()); }),
              "Already exist FSM 'FsmTesting.Owner'.");
    EXPECT_TRUE(Journal().empty()) << "the key is checked before any state is touched";
    EXPECT_EQ(m_manager.Count(), 1);
}

TEST_F(FsmManagerTest, MachinesAreKeyedByOwnerTypeAndName)
{
    OtherOwner other;
    m_manager.CreateFsm<Owner>("a", &m_owner, std::make_unique<Idle>());
    m_manager.CreateFsm<Owner>("b", &m_owner, std::make_unique<Idle>());
    // Uses the name "a" again, under another owner type. Neither machine hides the other, and the
    // third Count proves that nothing was refused.
    FsmHandle<OtherOwner> watch = m_manager.CreateFsm<OtherOwner>("a", &other, std::make_unique<Watch>());

    EXPECT_EQ(m_manager.Count(), 3);
    EXPECT_EQ(m_manager.GetFsm<OtherOwner>("a"), watch);
    EXPECT_EQ(m_manager.GetFsm<OtherOwner>("a")->Owner(), &other);
    EXPECT_EQ(&m_manager.GetFsm(&typeid(OtherOwner), "a")->OwnerType(), &typeid(OtherOwner));
    // The full name is the owner type, then a dot and the name. For an unnamed machine the dot is
    // left out as well.
    EXPECT_EQ(m_manager.GetFsm(&typeid(Owner), "b")->FullName(), "FsmTesting.Owner.b");
}

TEST_F(FsmManagerTest, MachinesMadeAndDestroyedInAnyOrderAreAlwaysFoundByTheirKeys)
{
    // Enough keys that the lookup grows several times and freed entries sit among others.
    constexpr int kKeys = 300;
    // Mirrors what the table should hold, so that each lookup has an independent answer to compare
    // with.
    std::vector<bool> live(kKeys, false);
    int count = 0;
    // A fixed seed gives the same sequence in each run, so a failing step can be reproduced.
    std::uint32_t seed = 7;
    for (int step = 0; step < 6000; ++step) {
        // The unsigned product wraps around, which is well defined. The low bits of such a
        // generator repeat after short cycles, so the key is taken from the bits above the lowest
        // eight.
        seed = seed * 1664525u + 1013904223u;
        const int key = static_cast<int>((seed >> 8) % kKeys);
        const std::string name = "m" + std::to_string(key);
        // Each draw flips one key: a machine that exists is destroyed, a missing one is created.
        // Creation and destruction therefore mix in no regular order.
        if (live[key]) {
            ASSERT_TRUE(m_manager.DestroyFsm<Owner>(name)) << name;
            --count;
        } else {
            m_manager.CreateFsm<Owner>(name, &m_owner, std::make_unique<Idle>());
            ++count;
        }
        live[key] = !live[key];
        // Looking up all 300 keys at each step would be slow, so the full comparison runs at steps
        // 0, 97, 194 and so on. The count is checked at each step.
        if (step % 97 == 0) {
            for (int k = 0; k < kKeys; ++k) {
                const std::string other = "m" + std::to_string(k);
                ASSERT_EQ(m_manager.HasFsm<Owner>(other), live[k]) << other << " at step " << step;
                if (live[k]) {
                    ASSERT_EQ(m_manager.GetFsm<Owner>(other)->Name(), other);
                }
            }
        }
        ASSERT_EQ(m_manager.Count(), count);
    }
    EXPECT_FALSE(m_manager.HasFsm<OtherOwner>("m1")) << "the owner type is part of the key";
}

TEST_F(FsmManagerTest, AMissingOwnerTypeOrAnEmptyHandleIsRefused)
{
    struct Case {
        const char* label;
        std::function<void()> call;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"has", [&] { m_manager.HasFsm(nullptr); }, "Owner type is invalid."},
        {"has with a name", [&] { m_manager.HasFsm(nullptr, "a"); }, "Owner type is invalid."},
        {"get", [&] { m_manager.GetFsm(nullptr); }, "Owner type is invalid."},
        {"get with a name", [&] { m_manager.GetFsm(nullptr, "a"); }, "Owner type is invalid."},
        {"destroy", [&] { m_manager.DestroyFsm(nullptr); }, "Owner type is invalid."},
        {"destroy with a name", [&] { m_manager.DestroyFsm(nullptr, "a"); }, "Owner type is invalid."},
        {"destroy an empty handle", [&] { m_manager.DestroyFsm(FsmBaseHandle()); }, "FSM is invalid."},
        {"destroy an empty typed handle", [&] { m_manager.DestroyFsm(FsmHandle<Owner>()); }, "FSM is invalid."},
        {"reach through an empty handle", [&] { FsmHandle<Owner>()->Name(); }, "FSM is invalid."},
    };
    for (const Case& c : cases) {
        // Adds the label to a failure message, since all the cases fail on the same line.
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ThrownMessage<std::exception>(c.call), c.message);
    }
}

TEST_F(FsmManagerTest, GetAllFsmsListsTheTableInOrderAndAFreedPlaceIsTakenAgain)
{
    m_manager.CreateFsm<Owner>("a", &m_owner, std::make_unique<Idle>());
    m_manager.CreateFsm<Owner>("b", &m_owner, std::make_unique<Idle>());
    m_manager.CreateFsm<Owner>("c", &m_owner, std::make_unique<Idle>());
    EXPECT_EQ(Names(m_manager.GetAllFsms()), (std::vector<std::string>{"a", "b", "c"}));

    m_manager.DestroyFsm<Owner>("b");
    m_manager.CreateFsm<Owner>("d", &m_owner, std::make_unique<Idle>());
    // Starts with two empty handles to show that the list is replaced, not appended to. A leftover
    // one would make Names throw.
    std::vector<FsmBaseHandle> results{FsmBaseHandle(), FsmBaseHandle()};
    m_manager.GetAllFsms(results);
    // The new machine stands where "b" was, so the order is that of places in the table, not of
    // creation.
    EXPECT_EQ(Names(results), (std::vector<std::string>{"a", "d", "c"}));
}

TEST_F(FsmManagerTest, DestroyRemovesTheMachineOnceByKeyOrByHandle)
{
    FsmHandle<Owner> a = m_manager.CreateFsm<Owner>("a", &m_owner, std::make_unique<Idle>());
    FsmHandle<Owner> b = m_manager.CreateFsm<Owner>("b", &m_owner, std::make_unique<Idle>());
    m_manager.CreateFsm<Owner>(&m_owner, std::make_unique<Idle>());

    EXPECT_TRUE(m_manager.DestroyFsm<Owner>("a"));
    EXPECT_FALSE(m_manager.DestroyFsm<Owner>("a"));
    // Destroying by key also ends the handles that point to the machine: this one was not passed
    // to the call.
    EXPECT_FALSE(a);
    EXPECT_TRUE(m_manager.DestroyFsm(b));
    EXPECT_FALSE(m_manager.DestroyFsm(b)) << "a gone machine removes nothing";
    // Without a name this removes just the unnamed machine. By now it is the last one.
    EXPECT_TRUE(m_manager.DestroyFsm(&typeid(Owner)));
    EXPECT_EQ(m_manager.Count(), 0);
    EXPECT_EQ(MachinesInUse(), 0);
}

TEST_F(FsmManagerTest, AStaleHandleNeverReachesTheMachineThatReusedItsObject)
{
    FsmHandle<Owner> stale = m_manager.CreateFsm<Owner>("x", &m_owner, std::make_unique<Idle>());
    // Kept only to compare addresses; the machine behind it is destroyed on the next line.
    IFsm<Owner>* object = stale.Get();
    m_manager.DestroyFsm(stale);

    FsmHandle<Owner> fresh = m_manager.CreateFsm<Owner>("x", &m_owner, std::make_unique<Walk>());
    ASSERT_EQ(fresh.Get(), object) << "the pool handed the same object out again";
    EXPECT_EQ(stale.Get(), nullptr);
    // A handle whose machine is gone differs from one that never had a machine, though both give
    // no object and throw the same message when used.
    EXPECT_FALSE(stale.IsEmpty());
    EXPECT_EQ(ThrownMessage<std::exception>([&] { stale->Start<Walk>(); }), "FSM is invalid.");
    EXPECT_FALSE(m_manager.DestroyFsm(stale)) << "the new machine under the same key is not the stale handle's";
    EXPECT_TRUE(fresh);
    // Both handles were made for the same address, so the comparison has to take in more than the
    // object.
    EXPECT_FALSE(stale == fresh);
}

TEST_F(FsmManagerTest, AHandleFromAnotherManagerDoesNotDestroyThisOnesMachine)
{
    FsmManager other;
    FsmHandle<Owner> theirs = other.CreateFsm<Owner>("x", &m_owner, std::make_unique<Idle>());
    // Both managers hold the same key, so a removal that went by owner type and name alone would
    // destroy this machine.
    FsmHandle<Owner> ours = m_manager.CreateFsm<Owner>("x", &m_owner, std::make_unique<Idle>());
    EXPECT_FALSE(m_manager.DestroyFsm(theirs));
    EXPECT_TRUE(ours);
    EXPECT_TRUE(theirs);
}

TEST_F(FsmManagerTest, UpdateStepsEveryRunningMachineOnceAFrame)
{
    Idle *a = nullptr, *b = nullptr;
    Running("a", &a);
    Running("b", &b);
    // Created but not started. The walk must pass over it without adding to its time.
    FsmHandle<Owner> stopped = m_manager.CreateFsm<Owner>("stopped", &m_owner, std::make_unique<Idle>());

    m_manager.Update(0.25f, 0.5f);
    EXPECT_EQ(a->updates, 1);
    EXPECT_EQ(b->updates, 1);
    EXPECT_EQ(stopped->GetState<Idle>()->updates, 0);
    EXPECT_EQ(stopped->CurrentStateTime(), 0.0f);
}

TEST_F(FsmManagerTest, AMachineCreatedDuringTheWalkIsFirstSteppedTheNextFrame)
{
    Idle* spawner = nullptr;
    Running("spawner", &spawner);
    Idle* spawned = nullptr;
    spawner->onUpdate = [&](OwnerFsm*) {
        // The spawner is updated again in the second frame, where creating the same key once more
        // would throw.
        if (spawned != nullptr) return;
        FsmHandle<Owner> fsm = m_manager.CreateFsm<Owner>("spawned", &m_owner, Make(spawned));
        // Started at once, so the new machine is already running when the walk could reach it. It
        // has to be skipped for being new, not for being stopped.
        fsm->Start<Idle>();
    };

    m_manager.Update(0.25f, 0.25f);
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->updates, 0);
    m_manager.Update(0.25f, 0.25f);
    EXPECT_EQ(spawned->updates, 1);
}

TEST_F(FsmManagerTest, AMachineDestroyedDuringTheWalkIsSkippedForTheRestOfTheFrame)
{
    Idle *first = nullptr, *second = nullptr;
    Running("first", &first);
    Running("second", &second);
    first->onUpdate = [&](OwnerFsm*) { m_manager.DestroyFsm<Owner>("second"); };

    m_manager.Update(0.25f, 0.25f);
    EXPECT_EQ(first->updates, 1);
    EXPECT_EQ(m_manager.Count(), 1);
    // The second machine's state is gone, so its counter can no longer be read. The journal shows
    // a single update, the one of the first machine.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Idle.OnUpdate 0.25 0.25"), 1);
}

TEST_F(FsmManagerTest, AMachineDestroyedAndRemadeFromThePoolDuringTheWalkWaitsForTheNextFrame)
{
    Idle* first = nullptr;
    Running("first", &first);
    FsmHandle<Owner> victim = Running("victim");
    IFsm<Owner>* object = victim.Get();

    Idle* reborn = nullptr;
    FsmHandle<Owner> remade;
    first->onUpdate = [&](OwnerFsm*) {
        // Limits the exchange to the first frame; later the handle is set and the hook does
        // nothing.
        if (remade) return;
        m_manager.DestroyFsm(victim);
        remade = m_manager.CreateFsm<Owner>("reborn", &m_owner, Make(reborn));
        remade->Start<Idle>();
    };

    m_manager.Update(0.25f, 0.25f);
    // Object and place are both reused, and the place lies ahead of the walk. Neither an address
    // nor a position can tell the walk that this is a new machine.
    ASSERT_EQ(remade.Get(), object) << "the new owner got the destroyed machine's object and place";
    EXPECT_EQ(reborn->updates, 0) << "not stepped in the frame that made it";
    EXPECT_EQ(remade->CurrentStateTime(), 0.0f);

    m_manager.Update(0.25f, 0.25f);
    EXPECT_EQ(reborn->updates, 1);
    // Holds the second frame alone; the frame that made the machine adds nothing.
    EXPECT_EQ(remade->CurrentStateTime(), 0.25f);
}

TEST_F(FsmManagerTest, AMachineRemadeInsideItsOwnUpdateKeepsItsNewStates)
{
    Idle* old = nullptr;
    FsmHandle<Owner> fsm = Running("self", &old);
    IFsm<Owner>* object = fsm.Get();
    Walk* fresh = nullptr;
    FsmHandle<Owner> remade;
    // The hook is stored in the old Idle and goes on using its captures after DestroyFsm, so that
    // state must live until the update returns. The same object already holds the new Walk by
    // then, and finishing the old update must not disturb it.
    old->onUpdate = [&](OwnerFsm* machine) {
        m_manager.DestroyFsm(machine->Handle());
        remade = m_manager.CreateFsm<Owner>("self", &m_owner, Make(fresh));
        remade->Start<Walk>();
    };

    m_manager.Update(0.25f, 0.25f);
    ASSERT_EQ(remade.Get(), object);
    EXPECT_FALSE(fsm);
    EXPECT_EQ(remade->CurrentState(), fresh);
    m_manager.Update(0.25f, 0.25f);
    EXPECT_EQ(fresh->updates, 1);
}

TEST_F(FsmManagerTest, AStateWhoseUpdateLeadsToItsMachinesDestructionOutlivesTheUpdate)
{
    // Destroyed a change deep: the update of Idle changes to Walk, whose OnEnter destroys the
    // machine while Idle's update has not returned yet.
    Idle* idle = nullptr;
    FsmHandle<Owner> fsm = Running("deep", &idle);
    fsm->GetState<Walk>()->onEnter = [this](OwnerFsm* machine) { m_manager.DestroyFsm(machine->Handle()); };
    idle->onUpdate = [idle](OwnerFsm* machine) { idle->Change<Walk>(machine); };
    Journal().clear();

    m_manager.Update(0.25f, 0.25f);
    EXPECT_FALSE(fsm);
    EXPECT_EQ(m_manager.Count(), 0);
    // Idle has already left when Walk is entered, so only Walk, the current state, gets the leave
    // call marked shutdown. Both states are then destroyed in the order they were given.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Idle.OnUpdate 0.25 0.25", "Idle.OnLeave", "Walk.OnEnter",
                                                   "Walk.OnLeave shutdown", "Idle.OnDestroy", "Walk.OnDestroy"}));
    m_manager.Update(0.25f, 0.25f);
    EXPECT_EQ(Journal().size(), 6u) << "nothing is left to step";
}

TEST_F(FsmManagerTest, AWalkRunFromAHookStepsTheTableAndKeepsAMachineDestroyedInsideIt)
{
    Idle *outer = nullptr, *victim = nullptr;
    FsmHandle<Owner> outerFsm = Running("outer", &outer);
    Running("victim", &victim);
    bool nested = false;
    outer->onUpdate = [&](OwnerFsm*) {
        // The inner walk reaches this machine as well. The exchange lets the first call start that
        // walk and makes later ones return, which keeps the recursion at one level.
        if (std::exchange(nested, true)) return;
        m_manager.Update(0.125f, 0.125f);
    };
    // Runs in the inner walk, while the outer walk is still inside the update of "outer".
    victim->onUpdate = [&](OwnerFsm*) { m_manager.DestroyFsm<Owner>("outer"); };

    m_manager.Update(0.25f, 0.25f);
    EXPECT_FALSE(outerFsm);
    // The inner walk steps the victim, which destroys "outer". Back in the outer walk the victim
    // comes next and is stepped again; its second destroy call finds no such key.
    EXPECT_EQ(victim->updates, 2) << "once in each walk";
    EXPECT_EQ(m_manager.Count(), 1);
}

TEST_F(FsmManagerTest, AMachineCreatedDuringAWalkRunFromAHookWaitsForTheNextFrame)
{
    Idle *outer = nullptr, *spawner = nullptr, *late = nullptr;
    Running("outer", &outer);
    Running("spawner", &spawner);
    // A free place after the spawner, which the machine it makes takes: both walks reach it.
    Running("hole");
    ASSERT_TRUE(m_manager.DestroyFsm<Owner>("hole"));
    bool nested = false;
    outer->onUpdate = [&](OwnerFsm*) {
        // The first update of "outer" runs a whole walk before its own walk moves on, so the
        // spawner makes its machine in the inner one.
        if (!std::exchange(nested, true)) m_manager.Update(0.125f, 0.125f);
    };
    spawner->onUpdate = [&](OwnerFsm*) {
        if (late != nullptr) return;
        FsmHandle<Owner> fsm = m_manager.CreateFsm<Owner>("late", &m_owner, Make(late));
        fsm->Start<Idle>();
    };

    m_manager.Update(0.25f, 0.25f);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->updates, 0) << "made inside the inner walk, so neither walk steps it";
    m_manager.Update(0.25f, 0.25f);
    // In this frame no inner walk starts, because the flag is already set, so the count is one.
    EXPECT_EQ(late->updates, 1);
}

TEST_F(FsmManagerTest, AMachineStartedByItsOwnOnInitIsSteppedAndTimedFromTheFirstFrame)
{
    Idle* idle = nullptr;
    // The state is built beforehand because its hook must be in place before CreateFsm, which runs
    // OnInit.
    auto state = Make(idle);
    // Starts the machine while CreateFsm is still at work, so it is already running when the
    // caller first gets the handle.
    idle->onInit = [](OwnerFsm* machine) { machine->Start<Idle>(); };
    FsmHandle<Owner> fsm = m_manager.CreateFsm<Owner>("eager", &m_owner, std::move(state));
    ASSERT_TRUE(fsm->IsRunning());

    m_manager.Update(0.25f, 0.25f);
    m_manager.Update(0.125f, 0.125f);
    EXPECT_EQ(idle->updates, 2);
    // 0.25 + 0.125 is exact in binary floating point, so comparing for equality is sound here.
    EXPECT_EQ(fsm->CurrentStateTime(), 0.375f);
}

TEST_F(FsmManagerTest, AHookThatShutsTheManagerDownEndsTheWalkThere)
{
    Idle* first = nullptr;
    Running("first", &first);
    Running("second");
    // Destroys the machine being updated together with the whole table. The walk has to notice
    // this on return and must not go on to the second machine.
    first->onUpdate = [&](OwnerFsm*) { m_manager.Shutdown(); };

    m_manager.Update(0.25f, 0.25f);
    EXPECT_EQ(m_manager.Count(), 0);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Idle.OnUpdate 0.25 0.25"), 1);
}

TEST_F(FsmManagerTest, AHookThatThrowsDuringDestructionLeavesNoHalfClearedMachineBehind)
{
    Idle* idle = nullptr;
    Walk* walk = nullptr;
    Sprint* run = nullptr;
    FsmHandle<Owner> fsm = m_manager.CreateFsm<Owner>("fragile", &m_owner, Make(idle), Make(walk), Make(run));
    auto data = std::make_shared<VarInt>(1);
    fsm->SetData("Data", data);
    fsm->Start<Idle>();
    // Two hooks fail in one destruction, the leave call first and a destroy call later, so it can
    // be seen which failure is thrown and which is logged.
    idle->onLeave = [](OwnerFsm*, bool) { throw std::runtime_error("idle cannot leave"); };
    walk->onDestroy = [](OwnerFsm*) { throw std::runtime_error("walk cannot be destroyed"); };
    Journal().clear();

    EXPECT_EQ(ThrownMessage<std::exception>([&] { m_manager.DestroyFsm(fsm); }), "idle cannot leave") << "the first failure passes on";
    // Neither exception cuts the sequence short: all three states still get their destroy call.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Idle.OnLeave shutdown", "Idle.OnDestroy", "Walk.OnDestroy", "Sprint.OnDestroy"}));
    EXPECT_TRUE(m_log.Contains("walk cannot be destroyed")) << "later failures are logged";
    EXPECT_FALSE(m_manager.HasFsm<Owner>("fragile"));
    EXPECT_EQ(m_manager.Count(), 0);
    EXPECT_FALSE(fsm);
    // Only the test's own pointer is left, so the machine gave up its data in spite of the
    // failures.
    EXPECT_EQ(data.use_count(), 1);
    EXPECT_EQ(MachinesInUse(), 0) << "the machine is back in the pool";

    // Walks the table after the failed destruction, to show that no entry is left to step. The key
    // can then be used again.
    m_manager.Update(0.25f, 0.25f);
    FsmHandle<Owner> again = m_manager.CreateFsm<Owner>("fragile", &m_owner, std::make_unique<Idle>());
    EXPECT_TRUE(again);
}

TEST_F(FsmManagerTest, ShutdownDestroysEveryMachinePastAFailingHookAndPassesTheFirstFailureOn)
{
    Idle *a = nullptr, *b = nullptr;
    Running("a", &a);
    Running("b", &b);
    Running("c");
    a->onDestroy = [](OwnerFsm*) { throw std::runtime_error("a failed"); };
    b->onDestroy = [](OwnerFsm*) { throw std::runtime_error("b failed"); };
    Journal().clear();

    EXPECT_EQ(ThrownMessage<std::exception>([&] { m_manager.Shutdown(); }), "a failed");
    // Each of the three machines holds one Idle and one Walk. The journal has three of each, so
    // the calls that threw are counted too, and the states after them were still destroyed.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Idle.OnDestroy"), 3);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Walk.OnDestroy"), 3);
    EXPECT_TRUE(m_log.Contains("b failed"));
    EXPECT_EQ(m_manager.Count(), 0);
    EXPECT_TRUE(m_manager.GetAllFsms().empty());
    EXPECT_EQ(MachinesInUse(), 0);
}

TEST_F(FsmManagerTest, MachinesMadeOrDestroyedByHooksDuringShutdownLeaveNothingBehind)
{
    Idle* a = nullptr;
    Running("a", &a);
    Running("b");
    // Changes the table from inside the shutdown: one waiting machine disappears and a new one
    // appears. Shutdown must cope with both, so a list of machines taken at its start would not be
    // enough.
    a->onDestroy = [&](OwnerFsm*) {
        m_manager.DestroyFsm<Owner>("b");
        // Only this machine has a Sprint, so the journal entry checked below can belong to no
        // other.
        m_manager.CreateFsm<Owner>("late", &m_owner, std::make_unique<Sprint>());
    };

    m_manager.Shutdown();
    EXPECT_EQ(m_manager.Count(), 0);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Sprint.OnDestroy"), 1) << "the late machine was destroyed too";
    EXPECT_EQ(MachinesInUse(), 0);
}

TEST_F(FsmManagerTest, AKeyTakenByAnOnInitHookKeepsTheMachineThatGotThereFirst)
{
    auto idle = std::make_unique<Idle>();
    // The key is still free when the outer call begins and is taken while its OnInit runs. It
    // therefore has to be checked again before the outer machine enters the table.
    idle->onInit = [&](OwnerFsm*) { m_manager.CreateFsm<Owner>("k", &m_owner, std::make_unique<Walk>()); };
    EXPECT_EQ(ThrownMessage<std::exception>([&] { m_manager.CreateFsm<Owner>("k", &m_owner, std::move(idle)); }),
              "Already exist FSM 'FsmTesting.Owner.k'.");
    ASSERT_EQ(m_manager.Count(), 1);
    EXPECT_TRUE(m_manager.GetFsm<Owner>("k")->HasState<Walk>());
    // The outer machine lost the key and went back to the pool, so only the one made in the hook
    // is in use.
    EXPECT_EQ(MachinesInUse(), 1);
}

TEST_F(FsmManagerTest, AMachineReleasedToThePoolBehindTheManagersBackNeitherStepsNorStallsShutdown)
{
    // Misuse: the machine is torn down while the table still holds it, its name cleared.
    FsmHandle<Owner> fsm = Running("released");
    Running("kept");
    // Releases the object directly, so the manager gets no notice and its table entry stays. The
    // cast is needed because the handle gives the interface, not the pooled class.
    ReferencePool::Release(dynamic_cast<Machine<Owner>*>(fsm.Get()));
    EXPECT_FALSE(fsm);
    Journal().clear();

    m_manager.Update(0.25f, 0.25f);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Idle.OnUpdate 0.25 0.25"), 1) << "only the kept machine";
    // Shutdown has to get past the entry whose machine is already back in the pool. The final
    // count of 0 shows that the kept machine was released as well.
    m_manager.Shutdown();
    EXPECT_EQ(m_manager.Count(), 0);
    EXPECT_EQ(MachinesInUse(), 0);
}

TEST_F(FsmManagerTest, AManagerDroppedWithoutShutdownDestroysItsMachines)
{
    {
        FsmManager local;
        // The returned handle is dropped at once, which does not end the machine: the manager owns
        // it until the block closes.
        local.CreateFsm<Owner>(&m_owner, std::make_unique<Idle>())->Start<Idle>();
    }
    // The destructor runs the same closing steps as an explicit destruction: the current state
    // leaves with the shutdown mark, then it is destroyed.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Idle.OnInit", "Idle.OnEnter", "Idle.OnLeave shutdown", "Idle.OnDestroy"}));
    EXPECT_EQ(MachinesInUse(), 0);
}
