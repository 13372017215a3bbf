// Recycling, data changes, scrolling to a cell, the click hit test and the index maps.
#include "kernel/base/QuillborneFrameworkException.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Graphic.h"
#include "tests/support/ThrownMessage.h"
#include "tests/ui/lists/ListFixture.h"
#include "ui/lists/UGridOffsetListView.h"
#include "ui/lists/USimpleDiffSizeListView.h"
#include "ui/lists/USimpleOffsetListView.h"

#include <gtest/gtest.h>

#include <set>

namespace Quillborne::Framework::UI::Testing {
namespace {

using Engine::Vector2;

// V.y = 500 with items 100 high and no spacing.
const ListShape kTall{Layout::Vertical, {300, 500}, {100, 100}, {0, 0}};

// The entry numbers on show, without their items, so that a test can compare them with a Range.
std::set<int> Indices(const std::map<int, TestItem*>& shown)
{
    std::set<int> indices;
    for (const auto& entry : shown) indices.insert(entry.first);
    return indices;
}

// Both ends count: Range(2, 7) holds six numbers. With `to` below `from` the set is empty.
std::set<int> Range(int from, int to)
{
    std::set<int> range;
    for (int i = from; i <= to; ++i) range.insert(i);
    return range;
}

// ---- Recycling ----

TEST_F(ListTest, OnlyTheCellsInViewPlusOneExistAndScrollingRebindsThem)
{
    auto* list = MakeList<USimpleListView>(kTall);
    list->SetData(Numbers(20));
    EXPECT_EQ(list->lstItems().size(), 6u) << "ceil(500 / 100) + 1";
    EXPECT_EQ(Indices(Shown(*list)), Range(0, 5));

    // 250 / 100 puts entry 2 first, half scrolled out; the view then spans 250 to 750, which
    // touches entries 2 to 7 and needs the sixth cell.
    ScrollTo(*list, {0, 250});
    EXPECT_EQ(Indices(Shown(*list)), Range(2, 7));
    EXPECT_EQ(list->lastStartInex(), 2);

    // All the way down and back, a cell at a time: the same six objects throughout.
    const auto objects = list->lstItems();
    // The offset rises in steps of 37, which do not divide 100, so the view stops at many
    // different places within a cell. The last is 1480, just short of the 2000 - 500 = 1500 there
    // is to scroll.
    for (int y = 0; y <= 1500; y += 37) {
        ScrollTo(*list, {0, static_cast<float>(y)});
        const int start = y / 100;
        EXPECT_EQ(Indices(Shown(*list)), Range(start, std::min(start + 5, 19))) << "at " << y;
        // The data bound to an item must match the index it is shown under; a cell moved without
        // being bound again would fail here.
        for (const auto& [index, item] : Shown(*list)) EXPECT_EQ(NumberOf(item->data), index);
    }
    // Compares the pointers in order, so an object replaced or moved within the list fails too,
    // not just a changed count.
    EXPECT_EQ(list->lstItems(), objects);
    EXPECT_EQ(list->content()->sceneObject().ChildCount(), 6);
    EXPECT_EQ(list->IdIndex(), 6);
    std::set<int> ids;
    for (Engine::SceneObject* object : objects) ids.insert(object->GetComponent<TestItem>()->id());
    EXPECT_EQ(ids, Range(0, 5)) << "each made once, with the next id";
}

TEST_F(ListTest, EveryFormKeepsNoMoreItemObjectsThanItShowsAtOnce)
{
    const ListShape grid{Layout::Vertical, {350, 250}, {100, 100}, {10, 10}};
    std::vector<Engine::Vector2> sizes;
    // 37 and 90 share no factor, so the heights run through every whole value from 40 to 129 in a
    // scattered order before they repeat.
    for (int i = 0; i < 100; ++i) sizes.push_back({100, static_cast<float>(40 + (i * 37) % 90)});
    struct Case {
        const char* name;
        IUListView* list;
        std::shared_ptr<IUListView::ListData> data;
    };
    const Case cases[] = {
        {"simple", MakeList<USimpleListView>(kTall), Numbers(100)},
        {"offset", MakeList<USimpleOffsetListView>(kTall), Numbers(100)},
        {"different sizes", MakeList<USimpleDiffSizeListView>(kTall), Sizes(sizes)},
        {"grid", MakeList<UGridListView>(grid), Numbers(100)},
        {"grid with offsets", MakeList<UGridOffsetListView>(grid), Numbers(100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.list->SetData(c.data);
        const float length = c.list->content()->rect().size().y;
        // The largest number needed so far, not the one at this offset: objects are kept once
        // made, so after a place with many small entries the list may hold more than it needs now.
        int most = 0;
        for (float y = 0; y <= length; y += 23) {
            ScrollTo(*c.list, {0, y});
            most = std::max(most, c.list->GetMaxShowItemNum());
            const auto shown = Shown(*c.list);
            ASSERT_FALSE(shown.empty());
            // The map is ordered by index, so its first key is the topmost entry on show and must
            // be the one the list computes as its start.
            EXPECT_EQ(shown.begin()->first, c.list->GetStartIndex()) << "at " << y;
            EXPECT_LE(static_cast<int>(c.list->lstItems().size()), most) << "at " << y;
            EXPECT_EQ(c.list->content()->sceneObject().ChildCount(), static_cast<int>(c.list->lstItems().size()));
        }
        // Ids are handed out one per object made, so equal numbers mean that none was thrown away
        // and made again during the walk.
        EXPECT_EQ(c.list->IdIndex(), static_cast<int>(c.list->lstItems().size())) << "no object made twice";
    }
}

TEST_F(ListTest, FewerEntriesHideTheSpareCellsWhichComeBackLater)
{
    auto* list = MakeList<USimpleListView>(kTall);
    list->SetData(Numbers(20));
    // A copy of the pointers, kept to show below that shrinking and growing the data leaves the
    // same objects in the same order.
    const auto objects = list->lstItems();
    list->SetData(Numbers(2));
    EXPECT_EQ(Indices(Shown(*list)), Range(0, 1));
    ASSERT_EQ(list->lstItems(), objects) << "hidden, never destroyed";
    // Cells 0 and 1 still show an entry; the others must be inactive and told so exactly once.
    for (std::size_t i = 2; i < objects.size(); ++i) {
        EXPECT_FALSE(objects[i]->activeSelf());
        EXPECT_EQ(objects[i]->GetComponent<TestItem>()->hides, 1);
    }
    list->SetData(Numbers(20));
    EXPECT_EQ(Indices(Shown(*list)), Range(0, 5));
    EXPECT_EQ(objects[5]->GetComponent<TestItem>()->shows, 2) << "made and shown, then shown again";
    EXPECT_EQ(list->lstItems(), objects);
}

TEST_F(ListTest, RefreshShowsWhatTheCallerChangedInTheSharedList)
{
    auto* list = MakeList<USimpleListView>(kTall);
    // The list and the test hold the same vector, so the changes below need no second SetData,
    // only a refresh.
    auto data = Numbers(3);
    list->SetData(data);
    (*data)[1] = 41;
    data->emplace_back(42);
    list->RefreshListView();
    const auto shown = Shown(*list);
    // Four entries of 100 fit into the 500 viewport, so all of them show. It is an ASSERT because
    // at(1) and at(3) below would throw if their entry were absent.
    ASSERT_EQ(Indices(shown), Range(0, 3));
    EXPECT_EQ(NumberOf(shown.at(1)->data), 41);
    EXPECT_EQ(NumberOf(shown.at(3)->data), 42);
}

TEST_F(ListTest, EmptyDataNullDataAndResetShowNothingAndGuardTheirDivisions)
{
    auto* list = MakeList<USimpleListView>(kTall);
    // A list that was never given data counts 1, unlike one given null or empty data, which counts
    // 0.
    EXPECT_EQ(list->GetDataCount(), 1) << "before any data";
    list->SetData(Numbers(20));
    // Scrolled away from the start first, so that dropping the data is tried on a list whose cells
    // show later entries.
    ScrollTo(*list, {0, 700});

    list->SetData(nullptr);
    ASSERT_NE(list->lstData(), nullptr) << "null is an empty list";
    EXPECT_EQ(list->GetDataCount(), 0);
    EXPECT_TRUE(Shown(*list).empty());
    EXPECT_EQ(list->itemPercent(), 0.0f);
    EXPECT_EQ(list->content()->rect().size().y, 0.0f);

    list->SetData(Numbers(1));
    EXPECT_EQ(list->itemPercent(), 0.0f) << "1 / (1 - 1) guarded";
    EXPECT_EQ(Indices(Shown(*list)), Range(0, 0));
    list->SetData(Numbers(5));
    // One step out of n - 1: 1 / (5 - 1) = 0.25. With no entry or one entry the value is 0.
    EXPECT_EQ(list->itemPercent(), 0.25f);

    ScrollTo(*list, {0, 300});
    list->ResetEmptyData(true);
    EXPECT_TRUE(Shown(*list).empty());
    EXPECT_EQ(list->lstCount(), 0);
    // A reset also takes the content back to its start, with the pivot in the top left corner.
    EXPECT_EQ(list->content()->anchoredPosition(), (Vector2{0, 0}));
    EXPECT_EQ(list->content()->pivot(), (Vector2{0, 1}));
    // With no entries left, scrolling has no count to divide by and the index maps have no last
    // entry to clamp to; they must return quietly, the maps with 0.
    list->ScrollToCell(0);
    EXPECT_EQ(list->InputFakeClickIndexOutputRealIndex(3, 1), 0);
    EXPECT_EQ(list->InputRealIndexOutputFakeClickIndex(3, 1), 0);
    // Covers everything above: none of the empty cases may get by through a logged error.
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(ListTest, EachLayoutTakesZeroAndOneEntries)
{
    std::vector<IUListView*> lists = {MakeList<USimpleListView>(kTall), MakeList<UGridListView>(kTall)};
    for (IUListView* list : lists) {
        // The second 0 follows a bound entry, so it also checks that a cell on show is hidden
        // again.
        for (int n : {0, 1, 0}) {
            list->SetData(Numbers(n));
            EXPECT_EQ(static_cast<int>(Shown(*list).size()), n);
            EXPECT_EQ(list->GetStartIndex(), 0);
        }
    }
}

TEST_F(ListTest, ProgressRunsFromTheStartToTheEnd)
{
    auto* list = MakeList<USimpleListView>(kTall);
    list->SetData(Numbers(20));
    EXPECT_FLOAT_EQ(list->progress, 1.0f / 16) << "(0 + 1) / (20 - 6 + 2)";
    // 20 entries are 2000 high, so 1500 is the very end of the 500 viewport's travel, where entry
    // 15 comes first.
    ScrollTo(*list, {0, 1500});
    EXPECT_FLOAT_EQ(list->progress, 1.0f) << "(15 + 1) / 16";
}

// ---- Scroll to a cell ----

TEST_F(ListTest, ScrollToCellSnapsNearTheEndsAndRaisesItsEvent)
{
    auto* list = MakeList<USimpleListView>(kTall);
    list->SetData(Numbers(20));
    std::vector<int> raised;
    bool senderEmpty = false;
    // The handler writes to locals of this test by reference, so the list must not scroll to a
    // cell once the test body has ended.
    list->ScrollToArgHandler() += EventHandler<IntEventArgs>([&](const std::any& sender, IntEventArgs& e) {
        raised.push_back(e.IntArg);
        senderEmpty = !sender.has_value();
    });

    struct Case {
        int index;
        int start;  // the first entry in view afterwards
    };
    // 2000 high in a 500 viewport: 1500 to scroll. 3/20 = 0.15 snaps to the start, 17/20 to
    // the end, 10/20 lands half-way (750).
    const Case cases[] = {{17, 15}, {3, 0}, {10, 7}, {19, 15}, {0, 0}};
    for (const Case& c : cases) {
        list->ScrollToCell(c.index);
        EXPECT_EQ(list->GetStartIndex(), c.start) << "ScrollToCell(" << c.index << ")";
        EXPECT_EQ(Indices(Shown(*list)).count(c.index), 1u) << "the cell is in view";
    }
    // Checked before the second round below, which raises further events into the same vector.
    EXPECT_EQ(raised, (std::vector<int>{17, 3, 10, 19, 0}));
    EXPECT_TRUE(senderEmpty);

    // The thresholds themselves, on 50 entries: 9/50 is 0.18 and 41/50 is 0.82. The vertical
    // normalized position counts from the bottom, so the list's start is 1.
    list->SetData(Numbers(50));
    // 9 and 41 snap to the ends, while their neighbours land in proportion: 1 - 10 / 50 = 0.8 and
    // 1 - 40 / 50 = 0.2. Together they pin both thresholds from either side.
    const std::pair<int, float> edges[] = {{9, 1}, {10, 0.8f}, {40, 0.2f}, {41, 0}};
    for (const auto& [index, normalized] : edges) {
        list->ScrollToCell(index);
        EXPECT_NEAR(list->scrollRect()->verticalNormalizedPosition(), normalized, 1e-4f) << "ScrollToCell(" << index << ")";
    }

    ListShape wide = kTall;
    wide.layout = Layout::Horizontal;
    // Turned on its side with the layout, so the row has the same 2000 of content in 500 of view.
    // Horizontally the normalized position counts from the start: 0 there and 1 at the end.
    wide.viewport = {500, 100};
    auto* row = MakeList<USimpleListView>(wide);
    row->SetData(Numbers(20));
    row->ScrollToCell(17);
    EXPECT_FLOAT_EQ(row->scrollRect()->horizontalNormalizedPosition(), 1.0f);
    EXPECT_EQ(row->GetStartIndex(), 15);
    row->ScrollToCell(3);
    EXPECT_FLOAT_EQ(row->scrollRect()->horizontalNormalizedPosition(), 0.0f);
}

// ---- Clicks ----

class ListClickTest : public ListTest {
protected:
    // The list in the middle of a canvas; the screen is 1080 x 1920.
    Noting<USimpleListView>* MakeOnCanvas(Engine::RenderMode mode, float scale)
    {
        Engine::SceneObject* root = world().CreateObject("Canvas");
        root->AddComponent<Engine::RectTransform>();
        auto* canvas = root->AddComponent<Engine::Canvas>();
        root->AddComponent<Engine::GraphicRaycaster>();
        canvas->SetScaleFactor(scale);
        // The camera is set before the mode that needs it, and the canvas is refreshed with mode,
        // camera and scale in place before the list is built under it.
        if (mode == Engine::RenderMode::ScreenSpaceCamera) {
            Engine::SceneObject* eye = world().CreateObject("UICamera");
            auto* camera = eye->AddComponent<Engine::Camera>();
            camera->SetOrthographicSize(9.6f);
            canvas->SetWorldCamera(camera);
        }
        canvas->SetRenderMode(mode);
        canvas->Refresh();
        // 10 between the items, so that a point between two hits nothing.
        auto* list = MakeList<USimpleListView>({Layout::Vertical, {300, 500}, {100, 100}, {0, 10}}, root);
        // The mask brings the image that takes raycasts for the list; a click sent through the
        // event system depends on it.
        list->SetNeedMask(true);
        list->SetData(Numbers(20));
        return list;
    }

    // The screen point of a point of the item showing `index`, (0, 0) its middle.
    static Vector2 ScreenPointOf(const IUListView& list, int index, Vector2 offset, const Engine::Camera* camera)
    {
        // The entry must be on show: at() throws for an index outside the view, so scroll first.
        const auto shown = Shown(list);
        const auto* rect = shown.at(index)->sceneObject().GetComponent<Engine::RectTransform>();
        const Engine::Rect area = rect->rect();
        // The offset is added to the rectangle's own centre, so the point is right whatever the
        // pivot. It is in canvas units; canvas scale and camera come in through the two
        // transforms.
        const Engine::Vector3 world =
            rect->sceneObject().transform().TransformPoint({area.center().x + offset.x, area.center().y + offset.y, 0});
        return Engine::RectTransform::WorldToScreenPoint(camera, world);
    }

    // Only the position is filled in, which is what the hit test is given to work with.
    static Engine::PointerEventData At(Vector2 screen)
    {
        Engine::PointerEventData data;
        data.position = screen;
        return data;
    }
};

TEST_F(ListClickTest, AClickHitsTheItemUnderItAtAnyCanvasScaleAndThroughACamera)
{
    struct Case {
        const char* name;
        Engine::RenderMode mode;
        float scale;
    };
    const Case cases[] = {{"overlay at scale 1", Engine::RenderMode::ScreenSpaceOverlay, 1},
                          {"overlay at scale 2", Engine::RenderMode::ScreenSpaceOverlay, 2},
                          {"overlay at scale 0.75", Engine::RenderMode::ScreenSpaceOverlay, 0.75f},
                          {"through a camera", Engine::RenderMode::ScreenSpaceCamera, 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* list = MakeOnCanvas(c.mode, c.scale);
        // An item and its gap take 100 + 10 = 110, so 330 is exactly three of them.
        ScrollTo(*list, {0, 330});  // entries 3 .. 8 in view
        // An overlay canvas has no camera, and null is what the conversion to screen points gets
        // for it.
        const Engine::Camera* camera = c.mode == Engine::RenderMode::ScreenSpaceCamera
                                           ? world().Find("UICamera")->GetComponent<Engine::Camera>()
                                           : nullptr;
        list->OnPointerClick(At(ScreenPointOf(*list, 4, {0, 0}, camera)));
        // 40 and 45 are within the half size of 50, so this point near a corner still belongs to
        // entry 6; a hit area scaled or shifted wrongly would miss it.
        list->OnPointerClick(At(ScreenPointOf(*list, 6, {40, -45}, camera)));
        // Half-way into the gap of 10 below entry 5: between two items.
        list->OnPointerClick(At(ScreenPointOf(*list, 5, {0, -55}, camera)));
        EXPECT_EQ(list->clicks, (std::vector<int>{4, 6}));
        // Both objects are looked up by name, so those of this case must be gone before the next
        // one makes its own. The camera exists only in the last case.
        world().DestroyImmediate(world().Find("Canvas"));
        if (Engine::SceneObject* eye = world().Find("UICamera")) world().DestroyImmediate(eye);
    }
}

TEST_F(ListClickTest, AClickDeliveredByTheEventSystemReachesTheList)
{
    auto* list = MakeOnCanvas(Engine::RenderMode::ScreenSpaceOverlay, 2);
    Engine::SceneObject* events = world().CreateObject("EventSystem");
    auto* system = events->AddComponent<Engine::EventSystem>();
    // The event system gets a step to start in before the click is sent.
    Step();
    system->Click(ScreenPointOf(*list, 2, {0, 0}, nullptr));
    EXPECT_EQ(list->clicks, (std::vector<int>{2})) << "the mask image takes the raycast for the list";
}

TEST_F(ListClickTest, TheTopLeftCornerIsInScreenPoints)
{
    auto* list = MakeOnCanvas(Engine::RenderMode::ScreenSpaceOverlay, 2);
    // The 300 x 500 list in the middle of a 540 x 960 canvas drawn at twice the size.
    EXPECT_EQ(list->GetTopLeftCornerScreenPoint(), (Vector2{540 - 300, 960 + 500}));
}

// ---- Index maps ----

TEST_F(ListTest, FakeAndRealIndicesMapWithinTheEntries)
{
    auto* list = MakeList<USimpleListView>(kTall);
    list->SetData(Numbers(10));
    struct Case {
        int indexIn, offset, real, fake;
    };
    // Real is indexIn + offset held within 0 to 9: 3 + 2 = 5, while 8 + 2 = 10 becomes 9. The last
    // two pairs add up to 4000000000 either way, beyond a 32-bit int, and must still end at the
    // proper end instead of wrapping round.
    const Case cases[] = {
        {0, 0, 0, 0},  {3, 0, 3, 3},   {3, 2, 5, 1},  {2, 2, 4, 0},     {1, 2, 3, 0},     {8, 2, 9, 5},
        {9, 2, 9, 7},  {-5, 0, 0, 0},  {12, 0, 9, 9}, {9, -1, 8, 9},    {5, 5, 9, 0},     {7, 3, 9, 3},
        {2000000000, 2000000000, 9, 0}, {-2000000000, -2000000000, 0, 0},
    };
    // Real to fake is one less where indexIn equals count - offset: 8 with offset 2 gives 5.
    for (const Case& c : cases) {
        EXPECT_EQ(list->InputFakeClickIndexOutputRealIndex(c.indexIn, c.offset), c.real) << c.indexIn << ", " << c.offset;
        EXPECT_EQ(list->InputRealIndexOutputFakeClickIndex(c.indexIn, c.offset), c.fake) << c.indexIn << ", " << c.offset;
    }
}

}  // namespace
}  // namespace Quillborne::Framework::UI::Testing
