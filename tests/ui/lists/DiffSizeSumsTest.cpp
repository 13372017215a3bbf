// The different-size list finds its first entry in view and places its items from running
// sums; a plain walk over the entries, as the layout rules state it, must give the same.
#include "tests/ui/lists/ListFixture.h"
#include "ui/lists/USimpleDiffSizeListView.h"

#include <gtest/gtest.h>

#include <random>

namespace Quillborne::Framework::UI::Testing {
namespace {

using Engine::Vector2;

// The first entry i for which base + the sum over 0 .. i of (S + P) exceeds pos; 0 for none.
int WalkStart(const std::vector<Vector2>& sizes, Layout layout, Vector2 spacing, float pos)
{
    const bool vertical = layout == Layout::Vertical;
    const float p = vertical ? spacing.y : spacing.x;
    float total = vertical ? spacing.y : -spacing.x;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        total += (vertical ? sizes[i].y : sizes[i].x) + p;
        if (total > pos) return static_cast<int>(i);
    }
    return 0;
}

// The sum of (S + P) over the entries before i.
float WalkOffset(const std::vector<Vector2>& sizes, Layout layout, Vector2 spacing, int index)
{
    const bool vertical = layout == Layout::Vertical;
    float total = 0;
    for (int i = 0; i < index; ++i) total += (vertical ? sizes[i].y : sizes[i].x) + (vertical ? spacing.y : spacing.x);
    return total;
}

TEST_F(ListTest, TheRunningSumsAgreeWithAWalkOverTheEntries)
{
    struct Case {
        const char* name;
        Layout layout;
        Vector2 spacing;
        float smallest, largest;  // entry sizes along the axis
    };
    const Case cases[] = {
        {"vertical", Layout::Vertical, {0, 7.5f}, 10, 120},
        {"horizontal", Layout::Horizontal, {3.25f, 0}, 1, 300},
        {"vertical without spacing, some entries empty", Layout::Vertical, {0, 0}, 0, 40},
        {"horizontal with a spacing that overlaps the entries", Layout::Horizontal, {-30, 0}, 5, 60},
    };
    std::mt19937 random(17);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::uniform_real_distribution<float> size(c.smallest, c.largest);
        std::vector<Vector2> sizes(2000);
        for (Vector2& s : sizes) s = {size(random), size(random)};
        auto* list = MakeList<USimpleDiffSizeListView>({c.layout, {400, 400}, {}, c.spacing});
        list->SetData(Sizes(sizes));
        const float length = WalkOffset(sizes, c.layout, c.spacing, static_cast<int>(sizes.size()));
        std::uniform_real_distribution<float> position(-100, std::max(length, 0.0f) + 100);
        for (int probe = 0; probe < 3000; ++probe) {
            // Exact sums too, where a strict comparison decides.
            const float pos = probe % 3 == 0 ? WalkOffset(sizes, c.layout, c.spacing, probe % 2000) : position(random);
            list->content()->SetAnchoredPosition(c.layout == Layout::Vertical ? Vector2{0, pos} : Vector2{-pos, 0});
            // The position as the content gives it back (the rectangle stores it as a local position).
            const Vector2 anchored = list->content()->anchoredPosition();
            const float read = c.layout == Layout::Vertical ? anchored.y : -anchored.x;
            ASSERT_EQ(list->GetStartIndex(), WalkStart(sizes, c.layout, c.spacing, read)) << "at " << read;
        }
        for (int index : {0, 1, 2, 999, 1998, 1999}) {
            const Vector2 at = list->GetItemAnchorPos(index);
            const Vector2 content = list->content()->rect().size();
            const float offset = WalkOffset(sizes, c.layout, c.spacing, index);
            if (c.layout == Layout::Vertical)
                EXPECT_FLOAT_EQ(at.y, content.y / 2 - sizes[static_cast<std::size_t>(index)].y / 2 - offset);
            else
                EXPECT_FLOAT_EQ(at.x, sizes[static_cast<std::size_t>(index)].x / 2 - content.x / 2 + offset);
        }
        world().DestroyImmediate(&list->sceneObject());
    }
}

TEST_F(ListTest, TheDifferentSizeListMeasuresEachEntryOnceAndAgainOnARefresh)
{
    auto* list = MakeList<USimpleDiffSizeListView>({Layout::Vertical, {300, 250}, {}, {0, 10}});
    auto data = Sizes({{100, 50}, {100, 100}});
    list->SetData(data);
    EXPECT_EQ(list->GetItemSize(1), (Vector2{100, 100}));
    (*data)[1] = Vector2{100, 20};
    data->emplace_back(Vector2{100, 30});
    list->RefreshListView();
    EXPECT_EQ(list->GetItemSize(1), (Vector2{100, 20}));
    EXPECT_EQ(list->GetItemSize(2), (Vector2{100, 30}));
    EXPECT_EQ(list->content()->rect().size(), (Vector2{300, 120})) << "50 + 20 + 30 + 2 * 10";
    ASSERT_NE(list->itemView(), nullptr);
    EXPECT_FALSE(list->itemView()->sceneObject().activeSelf()) << "the measuring copy stays hidden";
    EXPECT_EQ(list->lstItems().size(), 3u);
}

}  // namespace
}  // namespace Quillborne::Framework::UI::Testing
