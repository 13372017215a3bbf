// The small steps of the chain, each in machines the test makes on the boot's components: the
// first-run keys at a first and a later start, and the scene change's request items.
#include "app/boot/AppBoot.h"
#include "app/component/DataNodeComponent.h"
#include "app/component/DataRecordComponent.h"
#include "app/procedure/ProcedureChangeScene.h"
#include "app/component/EventComponent.h"
#include "app/procedure/ProcedureCheckVersion.h"
#include "app/procedure/ProcedureLoadTableConfig.h"
#include "app/procedure/ProcedureSplashPostProcess.h"
#include "kernel/variable/Variable.h"
#include "platform/engine/Time.h"
#include "services/tables/TableConfigEvents.h"
#include "tests/app/procedure/BootFixture.h"
#include "ui/windows/UIManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quillborne::App {
namespace {

using AppComponent::AppBoot;
using Framework::Procedure::ProcedureBase;
using Framework::Procedure::ProcedureOwner;

// Runs single procedures in state machines of their own and checks what each leaves behind in the
// boot's components. SetUp loads the components, then each test starts a machine that holds one
// procedure, looks at the data node, the record, the game speed or the event counts, and destroys
// the machine before it goes on. The components outlive these machines, so what one start wrote is
// still there at the next; the first-run loop and the handler counts rest on that.
class ProcedureStepsTest : public Testing::BootTest {
protected:
    void SetUp() override
    {
        // GoogleTest calls only the most derived SetUp, so without this call the base fixture's
        // own preparation would not run.
        BootTest::SetUp();
        m_boot = LoadComponentsOnly();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to use
        // the record through a null pointer.
        ASSERT_NE(AppBoot::DataRecord, nullptr);
    }

    // Puts one default-made T into the list that StartMachine takes over. The callback is handed
    // on to set the machine's data; left out, it is an empty std::function, which StartMachine has
    // to accept. The caller ends the machine with DestroyMachine.
    template <typename T>
    Machine StartAlone(const std::function<void(ProcedureOwner&)>& data = {})
    {
        std::vector<std::unique_ptr<ProcedureBase>> procedures;
        procedures.push_back(std::make_unique<T>());
        return StartMachine(std::move(procedures), data);
    }

    AppComponent::AppBoot* m_boot = nullptr;
};

TEST_F(ProcedureStepsTest, TheFirstStartIsMarkedAndEveryLaterStartIsNot)
{
    // The loop needs a record without the key: one left from earlier would make the first pass
    // give false.
    ASSERT_FALSE(AppBoot::DataRecord->HasKey(ProcedureSplashPostProcess::RunAppBeforeKey));
    // Three starts over one record: the first finds no key, gives true and stores it; the second
    // and third find it and give false.
    for (const bool first : {true, false, false}) {
        Machine machine = StartAlone<ProcedureSplashPostProcess>();
        // Fetched anew after each start. On the second pass a true left over from the first would
        // fail the comparison, so this also shows that a later start writes the node again.
        auto node = AppBoot::DataNode->GetData<Framework::VarBool>(ProcedureSplashPostProcess::IsFirstTimeRunningNode);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->Value(), first);
        // The default is false, so this holds only if the key was really stored as true.
        EXPECT_TRUE(AppBoot::DataRecord->GetBool(ProcedureSplashPostProcess::RunAppBeforeKey, false));
        DestroyMachine(machine);
    }
}

TEST_F(ProcedureStepsTest, TheSceneChangeResetsTheSpeedAndReadsMissingOrMistypedItemsAsFalseAndEmpty)
{
    struct Case {
        const char* what;
        std::function<void(ProcedureOwner&)> data;
        std::string name;
        bool loadingUI;
    };
    const Case cases[] = {
        {"no items", {}, "", false},
        {"the name only", [](ProcedureOwner& m) { m.SetData<Framework::VarString>("NextSceneName", std::string("Main")); }, "Main", false},
        {"items of other types",
         [](ProcedureOwner& m) {
             // Each item is there, but with the other one's type. The text "true" is not converted
             // to a flag: the results are the same as with no items at all.
             m.SetData<Framework::VarBool>("NextSceneName", true);
             m.SetData<Framework::VarString>("IsNeedLoadingUI", std::string("true"));
         },
         "", false},
        {"both, no loading window",
         [](ProcedureOwner& m) {
             m.SetData<Framework::VarString>("NextSceneName", std::string("Level2"));
             m.SetData<Framework::VarBool>("IsNeedLoadingUI", false);
         },
         "Level2", false},
        {"both, with the loading window",
         [](ProcedureOwner& m) {
             m.SetData<Framework::VarString>("NextSceneName", std::string("Level3"));
             m.SetData<Framework::VarBool>("IsNeedLoadingUI", true);
         },
         "Level3", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set away from 1 before every case. The case before has already brought the speed back to
        // 1, so without this line the later speed checks would pass even if nothing was reset.
        m_boot->GameSpeed(2.5f);
        Machine machine = StartAlone<ProcedureChangeScene>(c.data);
        // The state belongs to the machine, so it is read before DestroyMachine.
        const auto* change = machine->GetState<ProcedureChangeScene>();
        EXPECT_EQ(change->NextSceneName(), c.name);
        EXPECT_EQ(change->IsNeedLoadingUI(), c.loadingUI);
        EXPECT_TRUE(m_boot->IsNormalGameSpeed());
        // The boot's own view of the speed is not enough: the engine's time scale has to be back
        // at 1 as well.
        EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
        DestroyMachine(machine);
    }
    // Looked up once after all the cases, so these lines show that the messages came, not which
    // case logged them.
    EXPECT_TRUE(ErrorLogged("the item 'NextSceneName' is unreadable"));
    EXPECT_TRUE(ErrorLogged("the item 'IsNeedLoadingUI' is unreadable"));
    // The loading window comes with a later version: asked for, it is logged and not opened.
    EXPECT_TRUE(ErrorLogged("no 'SceneLoadingWindow' is known to the UI manager"));
    EXPECT_EQ(Framework::UI::UIManager::GetUI(ProcedureChangeScene::SceneLoadingWindowName), nullptr);
}

TEST_F(ProcedureStepsTest, TheTableStepsHandlersStillWaitingGoWithTheMachine)
{
    using PreRead = Framework::OnTableConfigPreReadFinishEventArgs;
    using DelayRead = Framework::OnTableConfigDelayReadFinishEventArgs;
    // The checks compare with the counts before the start, so they hold however many other
    // handlers listen to these events.
    const int preBefore = AppBoot::Event->Count(PreRead::EventId);
    const int delayBefore = AppBoot::Event->Count(DelayRead::EventId);
    // No asset system here: the reading never ends, so both handlers still wait.
    Machine machine = StartAlone<ProcedureLoadTableConfig>();
    EXPECT_EQ(AppBoot::Event->Count(PreRead::EventId), preBefore + 1);
    EXPECT_EQ(AppBoot::Event->Count(DelayRead::EventId), delayBefore + 1);
    // Neither event has been fired yet, so only the end of the machine can take the two handlers
    // away.
    DestroyMachine(machine);
    EXPECT_EQ(AppBoot::Event->Count(PreRead::EventId), preBefore);
    EXPECT_EQ(AppBoot::Event->Count(DelayRead::EventId), delayBefore);
    // A later end of the reading finds nobody of the machine that went.
    AppBoot::Event->FireNow({}, DelayRead::Create());
    // Nothing is expected of the two calls but that they return; a handler left behind would be
    // called here for a procedure that is gone.
    AppBoot::Event->FireNow({}, PreRead::Create());
}

}  // namespace
}  // namespace Quillborne::App
