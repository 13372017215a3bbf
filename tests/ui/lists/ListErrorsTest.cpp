// What a list says about templates and viewports it cannot work with, and the widget base's
// getter of grid lists.
#include "platform/engine/SceneObject.h"
#include "platform/engine/assets/ComponentRegistry.h"
#include "tests/support/ThrownMessage.h"
#include "tests/ui/lists/ListFixture.h"
#include "ui/lists/UGridListView.h"
#include "ui/lists/UGridOffsetListView.h"
#include "ui/lists/USimpleListView.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace Quillborne::Framework::UI::Testing {
namespace {

using Engine::Vector2;

// Matches whole lines, not parts of them, so an expected count of 1 pins both the exact wording
// and that the message came once.
int CountOf(const std::vector<std::string>& lines, const std::string& text)
{
    return static_cast<int>(std::count(lines.begin(), lines.end(), text));
}

// Each case goes on using its list after the error, since a grid without a usable cell must still
// answer calls: with a count that is not negative and a start index of 0.
TEST_F(ListTest, AViewportSmallerThanOneCellIsAnErrorAndTheGridShowsNothing)
{
    struct Case {
        const char* name;
        ListShape shape;
    };
    // A vertical grid 50 wide with a step of 100 + 10 gets (50 + 10 + 1) / 110 = 0 columns, and
    // the horizontal one gets 0 rows by the same sum. In the third case the step itself is 0, so
    // there is nothing to divide by.
    const Case cases[] = {
        {"too narrow: no column", {Layout::Vertical, {50, 250}, {100, 100}, {10, 10}}},
        {"too low: no row", {Layout::Horizontal, {250, 50}, {100, 100}, {10, 10}}},
        {"items of no size and no spacing", {Layout::Vertical, {300, 500}, {0, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder is shared by all cases, so without this the count of 1 would include errors
        // of the earlier ones.
        log.Clear();
        auto* grid = MakeList<UGridListView>(c.shape);
        grid->SetData(Numbers(10));
        EXPECT_EQ(CountOf(log.Errors(), "ScrollRect size is too small to contain even one item"), 1);
        grid->ScrollToCell(5);
        grid->RefreshListView();
        EXPECT_GE(grid->GetDataCount(), 0);
        EXPECT_EQ(grid->GetStartIndex(), 0);
        (void)grid->GetItemAnchorPos(7);
        (void)grid->GetContentSize();
        world().DestroyImmediate(&grid->sceneObject());
    }
}

// Height and spacing are both 0, so neither the number that fits (500 / 0) nor a start index (100
// / 0) can come from a division. The list must fall back to one item and index 0, however many
// entries it has.
TEST_F(ListTest, AListOfItemsWithoutRoomAlongTheAxisShowsOneAndStartsAtTheFirst)
{
    auto* list = MakeList<USimpleListView>({Layout::Vertical, {300, 500}, {100, 0}, {0, 0}});
    list->SetData(Numbers(1000));
    EXPECT_EQ(list->GetMaxShowItemNum(), 1);
    ScrollTo(*list, {0, 100});
    EXPECT_EQ(list->GetStartIndex(), 0);
    EXPECT_EQ(list->lstItems().size(), 1u);
}

TEST_F(ListTest, ScrollPositionsFarBeyondTheListStartAtTheFirstEntry)
{
    auto* list = MakeList<USimpleListView>({Layout::Vertical, {300, 500}, {100, 100}, {0, 0}});
    list->SetData(Numbers(20));
    // The content is 20 * 100 = 2000 high, so 2000 is just past the last entry. 1e30 / 100 does
    // not fit in an int, where a plain conversion would be undefined. Positions past either end
    // give 0, not the nearest entry.
    for (float y : {-50.0f, 2000.0f, 1e30f, -1e30f}) {
        ScrollTo(*list, {0, y});
        EXPECT_EQ(list->GetStartIndex(), 0) << y;
    }
}

TEST_F(ListTest, AListWithoutAScrollViewLogsOnceAndDoesNothing)
{
    // Built by hand, because MakeList gives each of its objects a ScrollRect.
    Engine::SceneObject* object = world().CreateObject("Bare");
    object->AddComponent<Engine::RectTransform>();
    auto* list = object->AddComponent<USimpleListView>();
    list->SetItemTemplate(ItemTemplate({100, 100}));
    // Three calls in a row on the same list: the error may still appear only once, and no child
    // may be created along the way.
    list->SetData(Numbers(5));
    list->ScrollToCell(2);
    list->ResetEmptyData(true);
    EXPECT_FALSE(list->initialized());
    EXPECT_EQ(CountOf(log.Errors(), "IUListView Bare: no ScrollRect on the list object"), 1);
    EXPECT_EQ(object->ChildCount(), 0);
}

TEST_F(ListTest, AnItemTemplateWithoutAnItemViewLogsOnceAndShowsNothing)
{
    auto* list = MakeList<USimpleListView>({Layout::Vertical, {300, 500}, {100, 100}, {0, 0}});
    std::string error;
    // The components are an array of one object, a rectangle alone. Leaving out ListTestItem is
    // what makes the copies useless to the list.
    auto node = Engine::TemplateNode::Parse(
        nlohmann::json{{"name", "Plain"}, {"components", {{{"type", "Engine.RectTransform"}}}}}, error);
    // Has to end the test on a failed parse, because the next line moves out of *node.
    ASSERT_TRUE(node) << error;
    list->SetItemTemplate(std::make_shared<Engine::SceneObjectTemplate>("Plain", std::move(*node)));
    list->SetData(Numbers(5));
    // A second round with other data shows that the error is not logged again for the same
    // template.
    list->SetData(Numbers(6));
    EXPECT_EQ(CountOf(log.Errors(), "IUListView List: the item template Plain has no IUListItemView"), 1);
    EXPECT_TRUE(list->lstItems().empty());
    EXPECT_EQ(list->content()->sceneObject().ChildCount(), 0) << "the copies without a view are gone";

    // With the template taken away, the list still has six entries but nothing to copy for them,
    // so a refresh must leave it empty.
    list->SetItemTemplate(nullptr);
    list->RefreshListView();
    EXPECT_TRUE(list->lstItems().empty());
}

TEST_F(ListTest, TemplateFieldsOfTheWrongFormAreRefusedAndTheOthersApply)
{
    Engine::SceneObject* object = world().CreateObject("Templated");
    auto* list = object->AddComponent<UGridOffsetListView>();
    // Good and bad fields share one call: a bad one may neither stop the others nor change its own
    // value, so layout stays Vertical, topOffset 0 and the template null.
    list->ApplyFields(nlohmann::json{{"layout", 7},
                                     {"spacing", {4, 6}},
                                     {"needMask", true},
                                     {"leftOffset", 12},
                                     {"topOffset", "high"},
                                     {"itemTemplate", {{"name", 5}}}});
    EXPECT_EQ(list->layout(), Layout::Vertical);
    EXPECT_EQ(list->spacing(), (Vector2{4, 6}));
    EXPECT_TRUE(list->needMask());
    EXPECT_EQ(list->leftOffset(), 12);
    EXPECT_EQ(list->topOffset(), 0);
    EXPECT_EQ(list->itemTemplate(), nullptr);
    int refused = 0;
    // Counts lines by the object's name, so that name must not turn up in unrelated log text.
    for (const auto& line : Logged())
        if (line.text.find("Templated") != std::string::npos) ++refused;
    EXPECT_EQ(refused, 3) << "layout, topOffset and itemTemplate";

    auto* simple = world().CreateObject("Simple")->AddComponent<USimpleListView>();
    simple->ApplyFields(nlohmann::json{{"layout", "Horizontal"},
                                       {"alignment", "Bottom"},
                                       {"itemTemplate",
                                        {{"name", "Cell"}, {"components", {{{"type", "Engine.RectTransform"}}}}}}});
    EXPECT_EQ(simple->layout(), Layout::Horizontal);
    EXPECT_EQ(simple->alignment(), Alignment::Bottom);
    ASSERT_NE(simple->itemTemplate(), nullptr);
    EXPECT_EQ(simple->itemTemplate()->name(), "Cell");
}

TEST_F(ListTest, TheFiveLayoutsAreKnownToTemplatesByTheirFullNames)
{
    // ListTest::SetUp registers only ListTestItem, so these names have to be registered by other
    // code.
    for (const char* name :
         {"Quillborne.Framework.UI.USimpleListView", "Quillborne.Framework.UI.USimpleOffsetListView",
          "Quillborne.Framework.UI.USimpleDiffSizeListView", "Quillborne.Framework.UI.UGridListView",
          "Quillborne.Framework.UI.UGridOffsetListView"})
        EXPECT_NE(Engine::ComponentRegistry::Find(name), nullptr) << name;
}

TEST_F(ListTest, TheWidgetBaseHandsOutGridListsOfItsChildrenAndNamesAMissingOne)
{
    Engine::SceneObject* window = world().CreateObject("ShopWindow");
    auto* widget = window->AddComponent<UIBase>();
    Engine::SceneObject* grid = world().CreateObject("Grid_Items");
    grid->SetParent(window);
    auto* list = grid->AddComponent<UGridOffsetListView>();
    // The label is in the widget's object list but has no grid list, so the error at the end comes
    // from the missing component and not from an unknown object name.
    Engine::SceneObject* label = world().CreateObject("Txt_Title");
    label->SetParent(window);
    widget->SetObjectList({grid, label});
    widget->Init(std::nullopt, 0);

    EXPECT_EQ(widget->GetUGridListView("Grid_Items"), list) << "a grid with offsets is a grid";
    // Asking again must give the same list as the first lookup.
    EXPECT_EQ(widget->GetUGridListView("Grid_Items"), list);
    EXPECT_EQ(Quillborne::Testing::ThrownMessage([&] { (void)widget->GetUGridListView("Txt_Title"); }),
              "ShopWindow GetUGridListView ->Txt_Title<- is Null !");
}

}  // namespace
}  // namespace Quillborne::Framework::UI::Testing
