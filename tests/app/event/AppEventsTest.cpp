// The app's pooled event classes: their defaults, what Create fills, how pooled instances come
// back, and their ids, alone and through the event facade's queue.
#include "app/event/AppEvents.h"

#include "app/component/EventComponent.h"
#include "kernel/module/FrameworkBoot.h"
#include "platform/engine/assets/Texture2D.h"
#include "tests/app/FacadeFixture.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <set>
#include <vector>

namespace Quillborne::App {
namespace {

using Framework::ReferencePool;

// Every class: its id read before any instance, and a fresh instance's id.
struct IdRow {
    const char* name;
    // Plain function pointers are enough, because the lambdas in Row capture nothing.
    int (*eventId)();
    int (*instanceId)();
};

// Builds one table row for a class. The id is read inside the lambda, when a test calls it, and
// not while the table is built, so the row does not depend on the order in which static objects
// are set up.
template <typename T>
constexpr IdRow Row(const char* name)
{
    return {name, [] { return T::EventId; }, [] {
                T e;
                return e.Id();
            }};
}

// The id test covers only the classes listed here, so a new event class needs its own row.
const IdRow kClasses[] = {
    Row<IsOpenFullModuleEventArgs>("IsOpenFullModuleEventArgs"),
    Row<KTVShopLevelUpEventArgs>("KTVShopLevelUpEventArgs"),
    Row<LevelFinishEventArgs>("LevelFinishEventArgs"),
    Row<LevelStartEventArgs>("LevelStartEventArgs"),
    Row<MoneyChangedEventArgs>("MoneyChangedEventArgs"),
    Row<OnFreshUserAvatarEventArgs>("OnFreshUserAvatarEventArgs"),
    Row<RefreshPropaEventArgsEventArgs>("RefreshPropaEventArgsEventArgs"),
    Row<RefreshUseInfoDataEventArgs>("RefreshUseInfoDataEventArgs"),
    Row<RepairRoomsOutEventArgs>("RepairRoomsOutEventArgs"),
    Row<RunNextLevelEventArgs>("RunNextLevelEventArgs"),
    Row<ShowUnlockChapterWindowEventArgs>("ShowUnlockChapterWindowEventArgs"),
    Row<SpeedUpEventArgs>("SpeedUpEventArgs"),
    Row<StaffLvUpOutEventArgs>("StaffLvUpOutEventArgs"),
    Row<StartClearBlockGruopEventArgs>("StartClearBlockGruopEventArgs"),
    Row<UnLockRoomEventArgs>("UnLockRoomEventArgs"),
    Row<UnlockMusicItemSuccessEventArgs>("UnlockMusicItemSuccessEventArgs"),
    Row<UseRoomItemUpdateEventArgs>("UseRoomItemUpdateEventArgs"),
    Row<UserChangeAvatarEventArgs>("UserChangeAvatarEventArgs"),
};

// Events are delivered by id, so two classes with the same id would reach each other's handlers.
TEST(AppEvents, IdsAreFixedPerClassAndDistinctBetweenClasses)
{
    // Read before any instance of the class exists: already the final value.
    std::vector<int> before;
    // All ids are collected before the loop below makes its first instance, so an id handed out on
    // construction would show up as a difference.
    for (const IdRow& row : kClasses) before.push_back(row.eventId());
    std::set<int> distinct;
    for (std::size_t i = 0; i < std::size(kClasses); ++i) {
        const IdRow& row = kClasses[i];
        // 0 is not accepted as an id, as it could not be told from one that was never set.
        EXPECT_NE(before[i], 0) << row.name;
        EXPECT_EQ(row.instanceId(), before[i]) << row.name;
        // Two separate instances are made here, which catches an id counted up per object.
        EXPECT_EQ(row.instanceId(), row.instanceId()) << row.name;
        EXPECT_EQ(row.eventId(), before[i]) << row.name;
        // insert reports false when the id is already in the set. The name printed is the later
        // class of the pair.
        EXPECT_TRUE(distinct.insert(before[i]).second) << row.name << " shares its id";
    }
}

// Clear has to lead back to the same state as construction, because a pooled object is not
// constructed again between uses.
TEST(AppEvents, ConstructedAndClearedInstancesHoldTheDefaults)
{
    // The defaults here are true and 1, so a Clear that only zeroed the fields would be wrong.
    // That is why this class stands outside the table of int fields below.
    LevelFinishEventArgs finish;
    EXPECT_TRUE(finish.IsComplete);
    EXPECT_EQ(finish.Level, 1);
    finish.IsComplete = false;
    finish.Level = 9;
    finish.Clear();
    EXPECT_TRUE(finish.IsComplete);
    EXPECT_EQ(finish.Level, 1);

    // The int fields: read 0 after construction and after Clear.
    struct IntField {
        const char* name;
        int (*afterConstruct)();
        int (*afterClear)();
    };
    // Each second lambda sets a value other than 0 before Clear, so a Clear that does nothing is
    // noticed. The RepairerID row sets 5 and 6 and returns the sum: 11 if nothing is cleared, 5 or
    // 6 if one field is missed, 0 only when both are reset.
    const IntField fields[] = {
        {"KTVShopLevelUp.CurrentLv", [] { return KTVShopLevelUpEventArgs{}.CurrentLv; },
         [] { KTVShopLevelUpEventArgs e; e.CurrentLv = 5; e.Clear(); return e.CurrentLv; }},
        {"LevelStart.Level", [] { return LevelStartEventArgs{}.Level; },
         [] { LevelStartEventArgs e; e.Level = 5; e.Clear(); return e.Level; }},
        {"MoneyChanged.Num", [] { return MoneyChangedEventArgs{}.Num; },
         [] { MoneyChangedEventArgs e; e.Num = -5; e.Clear(); return e.Num; }},
        {"RepairRoomsOut.RepairerID", [] { return RepairRoomsOutEventArgs{}.RepairerID; },
         [] { RepairRoomsOutEventArgs e; e.RepairerID = 5; e.RoomIndex = 6; e.Clear(); return e.RepairerID + e.RoomIndex; }},
        {"RepairRoomsOut.RoomIndex", [] { return RepairRoomsOutEventArgs{}.RoomIndex; },
         [] { RepairRoomsOutEventArgs e; e.RoomIndex = 6; e.Clear(); return e.RoomIndex; }},
        {"ShowUnlockChapterWindow.ChapterIndex", [] { return ShowUnlockChapterWindowEventArgs{}.ChapterIndex; },
         [] { ShowUnlockChapterWindowEventArgs e; e.ChapterIndex = 5; e.Clear(); return e.ChapterIndex; }},
        {"SpeedUp.Mut", [] { return SpeedUpEventArgs{}.Mut; }, [] { SpeedUpEventArgs e; e.Mut = 2; e.Clear(); return e.Mut; }},
        {"StaffLvUpOut.StaffID", [] { return StaffLvUpOutEventArgs{}.StaffID; },
         [] { StaffLvUpOutEventArgs e; e.StaffID = 5; e.Clear(); return e.StaffID; }},
        {"StartClearBlockGruop.ClearNumber", [] { return StartClearBlockGruopEventArgs{}.ClearNumber; },
         [] { StartClearBlockGruopEventArgs e; e.ClearNumber = 5; e.Clear(); return e.ClearNumber; }},
        {"UnLockRoom.RoomIndex", [] { return UnLockRoomEventArgs{}.RoomIndex; },
         [] { UnLockRoomEventArgs e; e.RoomIndex = 5; e.Clear(); return e.RoomIndex; }},
        {"UnlockMusicItemSuccess.MusicItemId", [] { return UnlockMusicItemSuccessEventArgs{}.MusicItemId; },
         [] { UnlockMusicItemSuccessEventArgs e; e.MusicItemId = 5; e.Clear(); return e.MusicItemId; }},
        {"UseRoomItemUpdate.RoomIndex", [] { return UseRoomItemUpdateEventArgs{}.RoomIndex; },
         [] { UseRoomItemUpdateEventArgs e; e.RoomIndex = 5; e.Clear(); return e.RoomIndex; }},
    };
    // The names in the table are there for these messages, since the lambdas alone would not tell
    // which field failed.
    for (const IntField& f : fields) {
        EXPECT_EQ(f.afterConstruct(), 0) << f.name;
        EXPECT_EQ(f.afterClear(), 0) << f.name;
    }

    OnFreshUserAvatarEventArgs avatar;
    EXPECT_EQ(avatar.Avatar, nullptr);
    // Held once here and a second time by the event after the assignment, so a count of 1 after
    // Clear means that the event let go.
    auto picture = std::make_shared<Engine::Sprite>("avatar", 4, 4);
    avatar.Avatar = picture;
    avatar.Clear();
    EXPECT_EQ(avatar.Avatar, nullptr);
    EXPECT_EQ(picture.use_count(), 1) << "a cleared event keeps no hold on the picture";
}

// The order is the same each time: Create, check, Release, then take an instance again and compare
// addresses. Every instance is given back, so the next part finds it in the pool.
TEST(AppEvents, PooledInstancesComeBackClearedAndCarryOnlyTheNewValues)
{
    // Both arguments differ from the defaults, so the checks can't pass on values that Create
    // failed to set.
    LevelFinishEventArgs* finish = LevelFinishEventArgs::Create(false, 7);
    EXPECT_FALSE(finish->IsComplete);
    EXPECT_EQ(finish->Level, 7);
    // From here on finish belongs to the pool, and the pointer is used only to compare addresses.
    ReferencePool::Release(finish);
    // The pool hands the same object back, cleared by the release.
    LevelFinishEventArgs* again = ReferencePool::Acquire<LevelFinishEventArgs>();
    EXPECT_EQ(again, finish);
    EXPECT_TRUE(again->IsComplete);
    EXPECT_EQ(again->Level, 1);
    ReferencePool::Release(again);

    // The second Create passes 0 for the first field, which held 3 before. A leftover value would
    // show up as 3 instead of 0.
    RepairRoomsOutEventArgs* repair = RepairRoomsOutEventArgs::Create(3, 4);
    ReferencePool::Release(repair);
    RepairRoomsOutEventArgs* reused = RepairRoomsOutEventArgs::Create(0, 9);
    EXPECT_EQ(reused, repair);
    EXPECT_EQ(reused->RepairerID, 0);
    EXPECT_EQ(reused->RoomIndex, 9);
    ReferencePool::Release(reused);

    auto picture = std::make_shared<Engine::Sprite>("avatar", 4, 4);
    OnFreshUserAvatarEventArgs* avatar = OnFreshUserAvatarEventArgs::Create(picture);
    EXPECT_EQ(avatar->Avatar, picture);
    ReferencePool::Release(avatar);
    // The release clears the event, so an instance waiting in the pool does not keep the picture
    // alive.
    EXPECT_EQ(picture.use_count(), 1);

    // The classes without fields: Create takes a pooled instance, nothing to fill.
    RefreshUseInfoDataEventArgs* refresh = RefreshUseInfoDataEventArgs::Create();
    ReferencePool::Release(refresh);
    // The Create inside the check takes the same object out again, and the Release below balances
    // it.
    EXPECT_EQ(RefreshUseInfoDataEventArgs::Create(), refresh);
    ReferencePool::Release(refresh);
    // All four are created while the list is built, before the first is released. They differ in
    // class, so the list holds them by their common base.
    for (auto* e : std::initializer_list<Framework::AppEventArgs*>{IsOpenFullModuleEventArgs::Create(),
                                                                  RefreshPropaEventArgsEventArgs::Create(),
                                                                  RunNextLevelEventArgs::Create(), UserChangeAvatarEventArgs::Create()}) {
        ASSERT_NE(e, nullptr);
        ReferencePool::Release(e);
    }
}

// Needs a name of its own, because GoogleTest does not allow TEST and TEST_F in one suite, and the
// tests above do without the framework fixture.
class AppEventsFired : public FacadeTest {};

// Follows two events of one class through the queue, with a second handler on another id that must
// stay silent.
TEST_F(AppEventsFired, FiredEventsAreDeliveredByIdNextUpdateAndReturnToThePool)
{
    AppComponent::EventComponent* events = AppComponent::EventComponent::LockSingleton();
    ASSERT_NE(events, nullptr);
    std::vector<std::pair<int, int>> seen;  // (level, id of the sender)
    std::vector<Framework::AppEventArgs*> delivered;
    // The handler captures locals by reference. It runs only inside the Update calls below, while
    // those locals still exist.
    const AppComponent::EventComponent::Handler onStart([&](const std::any& sender, Framework::AppEventArgs& e) {
        // The downcast holds because this handler is subscribed under the LevelStart id alone.
        // any_cast throws unless the sender holds exactly an int, which is what both Fire calls
        // pass.
        seen.emplace_back(static_cast<LevelStartEventArgs&>(e).Level, std::any_cast<int>(sender));
        // Kept only as an address for the comparison further down, since the event goes back to
        // the pool after delivery.
        delivered.push_back(&e);
    });
    int finishes = 0;
    const AppComponent::EventComponent::Handler onFinish([&](const std::any&, Framework::AppEventArgs&) { ++finishes; });
    events->Subscribe(LevelStartEventArgs::EventId, onStart);
    events->Subscribe(LevelFinishEventArgs::EventId, onFinish);

    // Fire takes over the event: the test does not release it, as that happens after delivery.
    events->Fire(std::any(LevelStartEventArgs::EventId), LevelStartEventArgs::Create(4));
    EXPECT_TRUE(seen.empty()) << "queued until the next update";
    Framework::FrameworkBoot::Update(0.125f, 0.125f);
    // ASSERT and not EXPECT, because the next line reads the first element.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], std::make_pair(4, LevelStartEventArgs::EventId));
    EXPECT_EQ(finishes, 0);

    // Delivered and released: the next Create reuses the object with only the new value.
    LevelStartEventArgs* next = LevelStartEventArgs::Create(0);
    // Getting the same address back proves that the queue released the event.
    EXPECT_EQ(next, delivered[0]);
    // The object last carried 4, so 0 shows that the old level is gone.
    EXPECT_EQ(next->Level, 0);
    events->Fire(std::any(LevelStartEventArgs::EventId), next);
    Framework::FrameworkBoot::Update(0.125f, 0.125f);
    // Two entries in all: the second event arrived once and the first was not delivered again.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].first, 0);
    // The handlers refer to locals of this test, so they are taken off before those go out of
    // scope. Each is removed with the id and the Handler object it was subscribed with.
    events->Unsubscribe(LevelStartEventArgs::EventId, onStart);
    events->Unsubscribe(LevelFinishEventArgs::EventId, onFinish);
}

}  // namespace
}  // namespace Quillborne::App
