// The widget base's child items from the UI pool group, the guide paths that name them, and
// guide highlights.
#include "ui/widgets/UIBase.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/engine/pool/PoolGroup.h"
#include "tests/support/ThrownMessage.h"
#include "tests/ui/widgets/WidgetFixture.h"
#include "ui/guide/GuideHeightLightComponent.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Quillborne::Testing::ThrownMessage;

namespace Quillborne::Framework::UI::Testing {
namespace {

// Fixture for the tests on child items. It gives the "Cell" template a pool and makes one
// ShopWindow, set up with id 2, so the items a test creates get keys that start with
// "ShopWindow@2". Items take their objects from the shared UI pool group, so the tests look at two
// separate records: the window's child list and the pool's count of objects handed out. The two
// can differ, as they do during a delayed destroy.
class UIBaseItemsTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        MakePool(CellTemplate());
        shop = MakeWidget("ShopWindow", {"Content"});
        // Without a key the widget goes by its object's name, and the id gives the "@2" in the
        // keys below.
        shop->Init(std::nullopt, 2);
    }

    // Objects the Cell pool has handed out and not yet got back, over all widgets and not just the
    // shop.
    int SpawnedCells() const { return UIBase::UIPoolGroup()->GetPool("Cell")->SpawnedCount(); }

    UIBase* shop = nullptr;
};

// A name is the parent's event key, "_" and the template name; "@" and the item's number make it a
// key. So "ShopWindow@2" gives "ShopWindow@2_Cell", and the first item has the key
// "ShopWindow@2_Cell@0".
TEST_F(UIBaseItemsTest, ItemsAreNamedAfterTheWidgetAndNumberedAgainAfterCleanItem)
{
    UIBase* first = shop->CreateItem("Cell", "Content", true);
    UIBase* second = shop->CreateItem("Cell", "Content", false);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    EXPECT_EQ(first->UIID(), 0);
    EXPECT_EQ(first->UIName(), "ShopWindow@2_Cell");
    EXPECT_EQ(first->UIEventKey(), "ShopWindow@2_Cell@0");
    EXPECT_EQ(second->UIEventKey(), "ShopWindow@2_Cell@1");
    EXPECT_EQ(first->sceneObject().Parent(), shop->GetSceneObject("Content"));
    // The last argument of CreateItem sets whether the object starts active. An inactive item is
    // still listed and numbered like the others.
    EXPECT_FALSE(second->sceneObject().activeSelf());
    EXPECT_THAT(shop->ChildList(), ElementsAre(first, second));
    EXPECT_TRUE(shop->GetItemIsExist("Cell"));
    EXPECT_EQ(shop->GetItemByKey("ShopWindow@2_Cell@1"), second);
    // A miss throws instead of returning null, and the message starts with the widget's plain
    // name, not its key.
    EXPECT_EQ(ThrownMessage([&] { (void)shop->GetItemByKey("ShopWindow@2_Cell@7"); }),
              "ShopWindow GetItemByKey Exception Dont find Item: ShopWindow@2_Cell@7");

    // Both items leave the list and both objects return to the pool, so numbering starts again at
    // 0 and an old key comes back for a new item.
    shop->CleanItem();
    EXPECT_THAT(shop->ChildList(), IsEmpty());
    EXPECT_EQ(SpawnedCells(), 0);
    UIBase* again = shop->CreateItem("Cell", "Content", true);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->UIID(), 0);
    EXPECT_EQ(again->UIEventKey(), "ShopWindow@2_Cell@0");
}

TEST_F(UIBaseItemsTest, CreatingWithoutAPoolIsLoggedAndCreatesNothing)
{
    // By name, CreateItem needs a pool that exists already: the result is null, one error is
    // logged and the child list stays as it was.
    EXPECT_EQ(shop->CreateItem("Slot", "Content", true), nullptr);
    EXPECT_THAT(log.Errors(), ElementsAre("池中没有该Vorplat"));
    EXPECT_THAT(shop->ChildList(), IsEmpty());

    // From a template, the pool is made first.
    UIBase* slot = shop->CreateItem(CellTemplate("Slot"), shop->GetSceneObject("Content"), true);
    ASSERT_NE(slot, nullptr);
    // The scene object keeps the bare template name; the long name belongs to the widget.
    EXPECT_EQ(slot->sceneObject().name(), "Slot");
    EXPECT_TRUE(UIBase::UIPoolGroup()->HasPool("Slot"));
}

// The index counts from one and skips items of other names: the Slot stands between the two cells,
// yet the third child is Cell number 2.
TEST_F(UIBaseItemsTest, GetItemByIndexCountsItemsOfTheNameFromOne)
{
    MakePool(CellTemplate("Slot"));
    UIBase* cell1 = shop->CreateItem("Cell", "Content", true);
    (void)shop->CreateItem("Slot", "Content", true);
    UIBase* cell2 = shop->CreateItem("Cell", "Content", true);

    EXPECT_EQ(shop->GetItemByIndex("Cell", 1), cell1);
    EXPECT_EQ(shop->GetItemByIndex("Cell", 2), cell2);
    // With two cells the valid range is 1 to 2, so these values lie just below, just above and on
    // the negative side. The message names the item but not the index, hence the index in the
    // failure output.
    for (int index : {0, 3, -1})
        EXPECT_EQ(ThrownMessage([&] { (void)shop->GetItemByIndex("Cell", index); }),
                  "ShopWindow GetItem Exception Dont find Item: Cell")
            << index;
}

TEST_F(UIBaseItemsTest, DestroyItemDisposesAndGivesTheObjectBackOnlyForItsOwnItems)
{
    UIBase* kept = shop->CreateItem("Cell", "Content", true);
    UIBase* dropped = shop->CreateItem("Cell", "Content", true);
    // A widget that the shop did not create and does not list, so the first DestroyItem must leave
    // it active and the pool count untouched.
    UIBase* other = MakeWidget("Stranger", {});

    shop->DestroyItem(other);
    shop->DestroyItem(dropped, false);

    EXPECT_THAT(shop->ChildList(), ElementsAre(kept));
    // Two cells were handed out and one came back.
    EXPECT_EQ(SpawnedCells(), 1);
    EXPECT_FALSE(dropped->sceneObject().activeSelf());
    EXPECT_TRUE(other->sceneObject().activeSelf());
}

// The two records part here: the item leaves the child list in the call itself, while its object
// counts as spawned until the delay has run out.
TEST_F(UIBaseItemsTest, ADelayedDestroyDisposesAtOnceAndGivesTheObjectBackAfterTheRealTimeDelay)
{
    UIBase* cell = shop->CreateItem("Cell", "Content", true);
    shop->DestroyItem(cell, 0.5f);
    EXPECT_THAT(shop->ChildList(), IsEmpty());
    EXPECT_EQ(SpawnedCells(), 1);

    // The steps add up to 0.25, 0.5 and 0.75. The count is checked at 0.25 and 0.75, so the test
    // does not depend on what happens at exactly 0.5.
    Frame(0.25f);
    EXPECT_EQ(SpawnedCells(), 1);
    Frame(0.25f);
    Frame(0.25f);
    EXPECT_EQ(SpawnedCells(), 0);
    EXPECT_FALSE(cell->sceneObject().activeSelf());
}

// The number in brackets counts from zero and matches the item's UIID, unlike GetItemByIndex,
// which counts from one.
TEST_F(UIBaseItemsTest, GuidePathsNameCreatedItemsAndTheirChildren)
{
    UIBase* cell0 = shop->CreateItem("Cell", "Content", true);
    UIBase* cell1 = shop->CreateItem("Cell", "Content", true);
    // A cell that holds cells of its own.
    UIBase* inner = cell0->CreateItem("Cell", &cell0->sceneObject(), true);
    ASSERT_NE(inner, nullptr);

    EXPECT_EQ(shop->GetGuideDynamicCreateItem("Cell[1].Btn_Buy"), cell1->GetSceneObject("Btn_Buy"));
    // With nothing after the brackets, the path means the item's own object.
    EXPECT_EQ(shop->GetGuideDynamicCreateItem("Cell[1]"), &cell1->sceneObject());
    // After the item, a plain part names a child widget and the last part an object in that
    // widget's table.
    EXPECT_EQ(shop->GetGuideDynamicCreateItem("Cell[0].Grid.Icon"), cell0->GetUIBase("Grid")->GetSceneObject("Icon"));
    // Only the leading part goes: the rest names the inner cell.
    EXPECT_EQ(shop->GetGuideDynamicCreateItem("Cell[0].Cell[0].Btn_Buy"), inner->GetSceneObject("Btn_Buy"));
    // Successful lookups log nothing.
    EXPECT_THAT(log.Errors(), IsEmpty());

    // Misses are logged and give null, with no exception: a number past the last item, no
    // brackets, brackets without a number, and an empty path, which has its own message.
    const std::vector<std::pair<std::string, std::string>> misses = {
        {"Cell[5]", "GetGuideDynamicCreateItem error :UIEventKey ShopWindow@2itemName Cell[5]"},
        {"Cell.Btn_Buy", "GetGuideDynamicCreateItem error :UIEventKey ShopWindow@2itemName Cell.Btn_Buy"},
        {"Cell[x]", "GetGuideDynamicCreateItem error :UIEventKey ShopWindow@2itemName Cell[x]"},
        {"", "GetGuideDynamicCreateItem itemName is Null!! "},
    };
    for (const auto& [path, error] : misses) {
        // Each path must log exactly one error, so the entries of the previous one have to go
        // first.
        log.Clear();
        EXPECT_EQ(shop->GetGuideDynamicCreateItem(path), nullptr) << path;
        EXPECT_THAT(log.Errors(), ElementsAre(error)) << path;
    }
}

TEST_F(UIBaseItemsTest, FixedGuidePathsWalkTheWidgetsOfTheirParts)
{
    UIBase* panel = MakeWidget("Panel", {"Btn_Ok"});
    UIBase* window = MakeWidget("BagWindow", {"Btn_Close"});
    panel->sceneObject().SetParent(&window->sceneObject());
    window->Init(std::nullopt, 0);
    // This has to follow Init, which rebuilds the table from the widget's own list and would drop
    // an entry added earlier.
    window->AddOneItemToObjectList("Panel", &panel->sceneObject());

    EXPECT_EQ(window->GetGuideFixObject("Btn_Close"), window->GetSceneObject("Btn_Close"));
    EXPECT_EQ(window->GetGuideFixObject("Panel.Btn_Ok"), panel->GetSceneObject("Btn_Ok"));
    // Each part before the last must be a widget. Btn_Close is a plain object, so the walk throws
    // here, where the dynamic lookup would log and return null.
    EXPECT_EQ(ThrownMessage([&] { (void)window->GetGuideFixObject("Btn_Close.Btn_Ok"); }),
              "BagWindow GetUIBase ->Btn_Close<- is Null !");
}

TEST_F(UIBaseItemsTest, SplitExtendCollectsTheTextsBetweenTheSigns)
{
    // An opening sign without a closing one yields nothing, a closing sign before the first
    // opening one is passed over, and an empty pair yields an empty text, so "[][5]" gives two
    // entries.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"a[1]b[22]", {"1", "22"}},
        {"Cell[0]", {"0"}},
        {"Cell", {}},
        {"Cell[3", {}},
        {"x]y[4]", {"4"}},
        {"[][5]", {"", "5"}},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(UIBase::SplitExtend(value, "[", "]"), expected) << value;
}

TEST_F(UIBaseItemsTest, AnObjectIsHighlightedOnceAndClearingAWindowClearsItsItemsToo)
{
    UIBase* cell = shop->CreateItem("Cell", "Content", true);
    Engine::SceneObject* content = shop->GetSceneObject("Content");

    GuideHeightLightComponent* highlight = shop->SetGuideMode(content, 3);
    ASSERT_NE(highlight, nullptr);
    EXPECT_EQ(highlight->order, 3);
    // The second call returns null and leaves the first component with its order of 3, so a caller
    // must be ready for null on an object that is already highlighted.
    EXPECT_EQ(shop->SetGuideMode(content, 4), nullptr);
    EXPECT_EQ(content->GetComponents<GuideHeightLightComponent>().size(), 1u);
    EXPECT_EQ(highlight->order, 3);

    GuideHeightLightComponent* onItem = cell->SetGuideMode("Btn_Buy", 2);
    ASSERT_NE(onItem, nullptr);
    onItem->SetHeightLight();
    // Each widget lists its own highlights: the one on the cell's button is not in the window's
    // list, though clearing the window reaches it.
    EXPECT_THAT(shop->GetHeightLightObjects(), ElementsAre(content));

    shop->ClearGuideModel();
    EXPECT_FALSE(onItem->IsApplied());
    EXPECT_THAT(shop->GetHeightLightObjects(), IsEmpty());
    EXPECT_THAT(cell->GetHeightLightObjects(), IsEmpty());
    // The lists are empty at once, but the component is looked for only after a step, when its
    // removal has taken effect.
    Step();
    EXPECT_TRUE(content->GetComponents<GuideHeightLightComponent>().empty());

    // A null object is logged and otherwise ignored.
    shop->CancelGuideModel(nullptr);
    EXPECT_THAT(log.Errors(), ElementsAre("go is null"));
}

}  // namespace
}  // namespace Quillborne::Framework::UI::Testing
