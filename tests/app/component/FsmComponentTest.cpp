// The state machine facade against the manager it fronts: machines made in every form are the
// module's, looked up and listed through either, and destroyed through every form once.
#include "app/component/FsmComponent.h"

#include "kernel/fsm/IFsmManager.h"
#include "kernel/module/FrameworkBoot.h"
#include "tests/app/FacadeFixture.h"
#include "tests/support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quillborne::AppComponent {
namespace {

using Framework::FrameworkBoot;
using Framework::Fsm::FsmBaseHandle;
using Framework::Fsm::FsmHandle;
using Framework::Fsm::FsmState;
using Framework::Fsm::IFsmManager;
using Testing::ThrownMessage;

struct Owner {};
class Idle final : public FsmState<Owner> {};
class Busy final : public FsmState<Owner> {};

std::vector<std::unique_ptr<FsmState<Owner>>> States()
{
    std::vector<std::unique_ptr<FsmState<Owner>>> states;
    states.push_back(std::make_unique<Idle>());
    states.push_back(std::make_unique<Busy>());
    return states;
}

class FsmComponentTest : public FacadeTest {};

TEST_F(FsmComponentTest, MachinesMadeLookedUpAndDestroyedThroughTheFacadeAreTheModules)
{
    FsmComponent* fsms = FsmComponent::LockSingleton();
    ASSERT_NE(fsms, nullptr);
    IFsmManager& module = *FrameworkBoot::GetModule<IFsmManager>();
    Owner owner;

    // Every form of creation: unnamed and named, states as a list or one by one.
    const FsmHandle<Owner> unnamed = fsms->CreateFsm(&owner, States());
    const FsmHandle<Owner> listed = fsms->CreateFsm<Owner>("listed", &owner, States());
    const FsmHandle<Owner> spread = fsms->CreateFsm("spread", &owner, std::make_unique<Idle>(), std::make_unique<Busy>());
    fsms->CreateFsm("byType", &owner, States());
    fsms->CreateFsm("byHandle", &owner, std::make_unique<Idle>());
    ASSERT_TRUE(unnamed && listed && spread);
    EXPECT_EQ(fsms->Count(), 5);
    EXPECT_EQ(module.Count(), 5);
    EXPECT_TRUE(module.HasFsm<Owner>("spread"));

    // Look-ups through the facade answer the module's machines.
    EXPECT_TRUE(fsms->HasFsm<Owner>());
    EXPECT_TRUE(fsms->HasFsm(&typeid(Owner), "listed"));
    EXPECT_FALSE(fsms->HasFsm<Owner>("absent"));
    EXPECT_TRUE(fsms->HasFsm(&typeid(Owner)));
    EXPECT_EQ(fsms->GetFsm<Owner>("listed"), listed);
    EXPECT_EQ(fsms->GetFsm(&typeid(Owner), "spread"), static_cast<FsmBaseHandle>(spread));
    EXPECT_EQ(fsms->GetFsm(&typeid(Owner)), module.GetFsm(&typeid(Owner)));
    EXPECT_FALSE(fsms->GetFsm<Owner>("absent"));
    EXPECT_EQ(fsms->GetAllFsms().size(), 5u);
    std::vector<FsmBaseHandle> all{FsmBaseHandle()};
    fsms->GetAllFsms(all);
    EXPECT_EQ(all, module.GetAllFsms());

    // The module's refusals pass through unchanged.
    EXPECT_EQ(ThrownMessage([&] { fsms->CreateFsm<Owner>("listed", &owner, States()); }),
              "Already exist FSM '" + module.GetFsm<Owner>("listed")->FullName() + "'.");
    EXPECT_EQ(ThrownMessage([&] { (void)fsms->HasFsm(nullptr, "x"); }), "Owner type is invalid.");

    // Every form of destruction removes its machine once, then finds nothing.
    const FsmHandle<Owner> byHandle = fsms->GetFsm<Owner>("byHandle");
    const struct {
        const char* name;
        std::function<bool()> destroy;
    } forms[] = {
        {"", [&] { return fsms->DestroyFsm<Owner>(); }},
        {"listed", [&] { return fsms->DestroyFsm<Owner>("listed"); }},
        {"spread", [&] { return fsms->DestroyFsm(&typeid(Owner), "spread"); }},
        {"byHandle", [&] { return fsms->DestroyFsm(byHandle); }},
        {"byType", [&] { return fsms->DestroyFsm(module.GetFsm(&typeid(Owner), "byType")); }},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        EXPECT_TRUE(form.destroy());
        EXPECT_FALSE(module.HasFsm<Owner>(form.name));
    }
    EXPECT_FALSE(fsms->DestroyFsm<Owner>("listed"));
    EXPECT_FALSE(fsms->DestroyFsm(byHandle));
    EXPECT_FALSE(fsms->DestroyFsm(&typeid(Owner)));
    EXPECT_EQ(module.Count(), 0);
}

}  // namespace
}  // namespace Quillborne::AppComponent
