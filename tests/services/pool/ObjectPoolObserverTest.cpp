// The pool count list: adding observed pools and refreshing their counts.
#include "services/pool/ObjectPoolObserver.h"

#include "platform/engine/SceneObject.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogRecorder.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace Quillborne::Framework::ObjectPool::Testing {
namespace {

// Drives the observer with small pools whose count is a plain writable field, so a test can change
// a count after adding the pool and see whether the list follows. The fixture makes a new observer
// component for each test and hands the pools over by address. Adding a pool records its count at
// that moment, and the recorded counts move only when UpdateState asks the pools again.
class Counted final : public ICountObserverAble {
public:
    explicit Counted(int count) : count(count) {}
    int CurrentCount() const override { return count; }
    int count;
};

class ObjectPoolObserverTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        observer = world().CreateObject("Observer")->AddComponent<ObjectPoolObserver>();
        ASSERT_NE(observer, nullptr);
    }

    ObjectPoolObserver* observer = nullptr;
    Counted bullets{4};
    Counted sparks{0};
};

TEST_F(ObjectPoolObserverTest, AddingAPoolListsItsNameItselfAndItsCountNow)
{
    observer->AddObserverObject("Bullet", &bullets);
    observer->AddObserverObject("Spark", &sparks);
    // Changed after the add with no UpdateState in between, so the list still shows 4: the count
    // is taken when the pool is added, not read on demand.
    bullets.count = 9;

    EXPECT_THAT(observer->PoolTypeArray(), ElementsAre("Bullet", "Spark"));
    EXPECT_THAT(observer->ObserverObjectList(), ElementsAre(&bullets, &sparks));
    EXPECT_THAT(observer->PoolCount(), ElementsAre(4, 0));
}

TEST_F(ObjectPoolObserverTest, UpdateStateTakesEveryPoolsCurrentCount)
{
    observer->AddObserverObject("Bullet", &bullets);
    observer->AddObserverObject("Spark", &sparks);
    bullets.count = 1;
    sparks.count = 12;

    observer->UpdateState();

    EXPECT_THAT(observer->PoolCount(), ElementsAre(1, 12));
}

TEST_F(ObjectPoolObserverTest, UpdateStateWithNothingObservedChangesNothing)
{
    observer->UpdateState();

    EXPECT_THAT(observer->PoolTypeArray(), IsEmpty());
    EXPECT_THAT(observer->PoolCount(), IsEmpty());
    EXPECT_THAT(observer->ObserverObjectList(), IsEmpty());
}

TEST_F(ObjectPoolObserverTest, AMissingPoolIsLoggedAndNotListed)
{
    Quillborne::Testing::LogRecorder log;

    observer->AddObserverObject("Ghost", nullptr);
    // Refreshing after the refused add shows that no null entry was left for UpdateState to call;
    // exactly one error is expected, the one from the add.
    observer->UpdateState();

    EXPECT_THAT(log.Errors(), ElementsAre("ObjectPoolObserver cannot observe a missing pool 'Ghost'."));
    EXPECT_THAT(observer->PoolTypeArray(), IsEmpty());
}

}  // namespace
}  // namespace Quillborne::Framework::ObjectPool::Testing
