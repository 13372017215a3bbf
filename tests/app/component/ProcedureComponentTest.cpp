// The procedure facade's start: the machine made over the state machine module from the given
// procedures, entered in the entrance's run-time type, with the entrance kept as given; a bad
// entrance is refused before any machine is made.
#include "app/component/ProcedureComponent.h"

#include "app/component/ComponentBoot.h"
#include "kernel/fsm/IFsmManager.h"
#include "kernel/module/FrameworkBoot.h"
#include "kernel/procedure/IProcedureManager.h"
#include "tests/app/FacadeFixture.h"
#include "tests/support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Quillborne::AppComponent {
namespace {

using Framework::FrameworkBoot;
using Framework::Procedure::IProcedureManager;
using Framework::Procedure::ProcedureBase;
using Framework::Procedure::ProcedureOwner;
using Testing::ThrownMessage;

std::vector<std::string> g_journal;

class ProcedureSecond final : public ProcedureBase {
protected:
    void OnEnter(ProcedureOwner* owner) override
    {
        ProcedureBase::OnEnter(owner);
        g_journal.push_back("enter second");
    }
};

class ProcedureFirst final : public ProcedureBase {
protected:
    void OnEnter(ProcedureOwner* owner) override
    {
        ProcedureBase::OnEnter(owner);
        // The entrance is known by the time it is entered.
        const bool known = ComponentBoot::GetComponent<ProcedureComponent>()->EntranceProcedure() == this;
        g_journal.push_back(std::string("enter first, entrance known ") + (known ? "yes" : "no"));
    }
    void OnUpdate(ProcedureOwner* owner, float elapse, float realElapse) override
    {
        ProcedureBase::OnUpdate(owner, elapse, realElapse);
        ChangeState<ProcedureSecond>(owner);
    }
};

class ProcedureUnlisted final : public ProcedureBase {};

std::vector<std::unique_ptr<ProcedureBase>> Procedures(ProcedureBase*& first)
{
    std::vector<std::unique_ptr<ProcedureBase>> procedures;
    procedures.push_back(std::make_unique<ProcedureSecond>());
    procedures.push_back(std::make_unique<ProcedureFirst>());
    first = procedures.back().get();
    return procedures;
}

class ProcedureComponentTest : public FacadeTest {
protected:
    void TearDown() override
    {
        FacadeTest::TearDown();
        g_journal.clear();
    }
};

TEST_F(ProcedureComponentTest, StartEntersTheEntranceWhichStaysTheEntranceAfterTheMachineMovesOn)
{
    ProcedureComponent* procedures = ProcedureComponent::LockSingleton();
    ASSERT_NE(procedures, nullptr);
    IProcedureManager& module = *FrameworkBoot::GetModule<IProcedureManager>();
    EXPECT_EQ(procedures->EntranceProcedure(), nullptr);
    // Before the start the module's answer passes through.
    EXPECT_EQ(ThrownMessage([&] { (void)procedures->CurrentProcedure(); }), "You must initialize procedure first.");

    // Refused before the machine is made: no entrance, or one that is not among the procedures.
    ProcedureBase* first = nullptr;
    ProcedureUnlisted stranger;
    EXPECT_EQ(ThrownMessage([&] { procedures->Start(Procedures(first), nullptr); }), "Entrance procedure is invalid.");
    EXPECT_EQ(ThrownMessage([&] { procedures->Start(Procedures(first), &stranger); }), "Entrance procedure is invalid.");
    EXPECT_FALSE(FrameworkBoot::GetModule<Framework::Fsm::IFsmManager>()->HasFsm<IProcedureManager>());
    EXPECT_EQ(procedures->EntranceProcedure(), nullptr);

    auto list = Procedures(first);
    procedures->Start(std::move(list), first);
    EXPECT_EQ(g_journal, std::vector<std::string>{"enter first, entrance known yes"});
    EXPECT_EQ(procedures->CurrentProcedure(), first);
    EXPECT_EQ(module.CurrentProcedure(), first);
    EXPECT_EQ(procedures->EntranceProcedure(), first);
    EXPECT_TRUE(procedures->HasProcedure<ProcedureSecond>());
    EXPECT_FALSE(procedures->HasProcedure<ProcedureUnlisted>());
    EXPECT_EQ(procedures->GetProcedure<ProcedureFirst>(), first);
    EXPECT_EQ(procedures->GetProcedure<ProcedureSecond>(), module.GetProcedure<ProcedureSecond>());

    FrameworkBoot::Update(0.125f, 0.125f);
    EXPECT_EQ(g_journal.back(), "enter second");
    EXPECT_EQ(procedures->CurrentProcedure(), procedures->GetProcedure<ProcedureSecond>());
    EXPECT_EQ(procedures->EntranceProcedure(), first);

    // A second start is the module's refusal; the first machine and its entrance stay.
    EXPECT_NE(ThrownMessage([&] {
                  ProcedureBase* again = nullptr;
                  auto second = Procedures(again);
                  procedures->Start(std::move(second), again);
              }).find("Already exist FSM"),
              std::string::npos);
    EXPECT_EQ(procedures->EntranceProcedure(), first);

    // The procedures die with the module: the entrance is no longer handed out.
    FrameworkBoot::Shutdown();
    EXPECT_EQ(procedures->EntranceProcedure(), nullptr);
    EXPECT_EQ(procedures->CurrentProcedure(), nullptr);
}

}  // namespace
}  // namespace Quillborne::AppComponent
