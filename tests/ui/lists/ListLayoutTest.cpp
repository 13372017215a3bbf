// The layout of every list form, cell by cell, against positions worked out by hand.
#include "tests/ui/lists/ListFixture.h"
#include "ui/lists/UGridOffsetListView.h"
#include "ui/lists/USimpleDiffSizeListView.h"
#include "ui/lists/USimpleOffsetListView.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace Quillborne::Framework::UI::Testing {
namespace {

using Engine::Vector2;
using Movement = Engine::ScrollRect::MovementType;

// Picks the list class that Make creates for a case.
enum class Form { Simple, Offset, DiffSize, Grid, GridOffset };

// Passed on for GridOffset alone; the other forms never see these values.
struct Offsets {
    float left = 0, right = 0, top = 0;
};

// One list setup with the layout expected of it. A case needs at least one cell, because the test
// compares the start index with the first one.
struct Case {
    const char* name;
    Form form;
    ListShape shape;
    // Applied to the simple, offset and different-size forms; Make leaves it out for the grids.
    Alignment alignment = Alignment::Left;
    Offsets offsets;
    int count = 0;                   // entries 0 .. count - 1, or
    // When not empty, this replaces count. Entry offsets are running sums: heights 50, 100 and 30
    // with spacing 10 start at 0, 60 and 170, so a scroll of 150 still lies before 170 and the
    // first cell shown is entry 1. That entry's y is 410 / 2 - 60 - 100 / 2 = 95.
    std::vector<Vector2> sizes = {};  // one entry per size (different-size list)
    // Vertical lists scroll with positive y and horizontal ones with negative x. With a step of
    // 110, y = 230 gives 230 / 110 = 2 whole steps, so entry 2 comes first; x = -340 gives entry
    // 3. In a grid the steps are rows: 120 / 110 = 1 row of 3, so it starts at entry 3.
    Vector2 scroll = {};              // the content's anchored position
    // Along the axis there is one gap fewer than there are entries: 20 entries of 100 with spacing
    // 10 make 20 * 110 - 10 = 2190.
    Vector2 content = {};             // its expected size
    // A simple list fills ceil(500 / 110) + 1 = 6 slots, fewer if the entries run out. Its first
    // cell at the top has y = 2190 / 2 - 100 / 2 = 1045 and, aligned left, x = -(100 - 60) / 2 =
    // -20.
    std::vector<std::pair<int, Vector2>> cells = {};  // data index and anchored position, in slot order
};

// Worked out by hand from the layout rules. The content that the list makes starts 100 wide,
// which a simple vertical list keeps.
const std::vector<Case>& Cases()
{
    const auto V = Layout::Vertical;
    const auto H = Layout::Horizontal;
    // Static, so the table is built once and the returned reference stays valid. In the clamped
    // offset case, 4 items of 100 in a view of 500 leave 100 to share over 3 gaps, so each item
    // moves a further 100 / 3 down: the second from 50 to 50 - 100 / 3, the last from -150 to
    // -250. With a single entry the divisor n - 1 would be 0, hence its own case.
    static const std::vector<Case> cases = {
        // Simple: y = Ch/2 - S.y/2 - (S.y + P.y) i; Left/Right at -/+(Cw - S.x)/2.
        {"SimpleVerticalLeftAtTheTop", Form::Simple, {V, {300, 500}, {60, 100}, {0, 10}}, Alignment::Left, {}, 20, {},
         {0, 0}, {100, 2190},
         {{0, {-20, 1045}}, {1, {-20, 935}}, {2, {-20, 825}}, {3, {-20, 715}}, {4, {-20, 605}}, {5, {-20, 495}}}},
        {"SimpleVerticalRightScrolled230", Form::Simple, {V, {300, 500}, {60, 100}, {0, 10}}, Alignment::Right, {}, 20,
         {}, {0, 230}, {100, 2190},
         {{2, {20, 825}}, {3, {20, 715}}, {4, {20, 605}}, {5, {20, 495}}, {6, {20, 385}}, {7, {20, 275}}}},
        {"SimpleVerticalMidFewerThanFit", Form::Simple, {V, {300, 500}, {60, 100}, {0, 10}}, Alignment::Mid, {}, 3, {},
         {0, 0}, {100, 320}, {{0, {0, 110}}, {1, {0, 0}}, {2, {0, -110}}}},
        // Horizontal: x = S.x/2 - Cw/2 + (S.x + P.x) i; Top is the lower edge, Bottom the upper.
        {"SimpleHorizontalTopScrolled340", Form::Simple, {H, {500, 120}, {100, 80}, {10, 0}}, Alignment::Top, {}, 10, {},
         {-340, 0}, {1090, 120},
         {{3, {-165, -20}}, {4, {-55, -20}}, {5, {55, -20}}, {6, {165, -20}}, {7, {275, -20}}, {8, {385, -20}}}},
        {"SimpleHorizontalBottom", Form::Simple, {H, {500, 120}, {100, 80}, {10, 0}}, Alignment::Bottom, {}, 2, {},
         {0, 0}, {210, 120}, {{0, {-55, 20}}, {1, {55, 20}}}},
        // Offset, clamped: spread over the scroll view, (R - S n) / (n - 1) per step.
        {"OffsetVerticalClampedSpreads", Form::Offset, {V, {300, 500}, {60, 100}, {0, 0}}, Alignment::Right, {}, 4, {},
         {0, 0}, {300, 400},
         {{0, {120, 150}}, {1, {120, 50 - 100.0f / 3}}, {2, {120, -50 - 200.0f / 3}}, {3, {120, -250}}}},
        {"OffsetVerticalUnrestrictedDoesNotSpread", Form::Offset,
         {V, {300, 500}, {60, 100}, {0, 0}, Movement::Unrestricted}, Alignment::Right, {}, 4, {}, {0, 0}, {300, 400},
         {{0, {120, 150}}, {1, {120, 50}}, {2, {120, -50}}, {3, {120, -150}}}},
        {"OffsetHorizontalClampedSpreads", Form::Offset, {H, {500, 100}, {100, 100}, {0, 0}}, Alignment::Mid, {}, 3, {},
         {0, 0}, {300, 100}, {{0, {-100, 0}}, {1, {100, 0}}, {2, {300, 0}}}},
        {"OffsetOneEntryHasNoSpread", Form::Offset, {V, {300, 500}, {60, 100}, {0, 0}}, Alignment::Right, {}, 1, {},
         {0, 0}, {300, 100}, {{0, {120, 0}}}},
        // Different sizes: heights 50 100 30 80 60 40, spacing 10; offsets 0 60 170 210 300 370.
        {"DiffSizeVerticalMid", Form::DiffSize, {V, {300, 250}, {}, {0, 10}}, Alignment::Mid, {}, 0,
         {{100, 50}, {100, 100}, {100, 30}, {100, 80}, {100, 60}, {100, 40}}, {0, 0}, {300, 410},
         {{0, {0, 180}}, {1, {0, 95}}, {2, {0, 20}}, {3, {0, -45}}, {4, {0, -125}}}},
        {"DiffSizeVerticalLeftScrolled150", Form::DiffSize, {V, {300, 250}, {}, {0, 10}}, Alignment::Left, {}, 0,
         {{100, 50}, {100, 100}, {100, 30}, {100, 80}, {100, 60}, {100, 40}}, {0, 150}, {300, 410},
         {{1, {-100, 95}}, {2, {-100, 20}}, {3, {-100, -45}}, {4, {-100, -125}}, {5, {-100, -185}}}},
        // Widths 40 60 100 20, spacing 5; offsets 0 45 110 215.
        {"DiffSizeHorizontalBottom", Form::DiffSize, {H, {200, 100}, {}, {5, 0}}, Alignment::Bottom, {}, 0,
         {{40, 50}, {60, 50}, {100, 50}, {20, 50}}, {0, 0}, {235, 100},
         {{0, {-97.5f, 25}}, {1, {-42.5f, 25}}, {2, {42.5f, 25}}, {3, {107.5f, 25}}}},
        {"DiffSizeHorizontalTopScrolled50", Form::DiffSize, {H, {200, 100}, {}, {5, 0}}, Alignment::Top, {}, 0,
         {{40, 50}, {60, 50}, {100, 50}, {20, 50}}, {-50, 0}, {235, 100},
         {{1, {-42.5f, -25}}, {2, {42.5f, -25}}, {3, {107.5f, -25}}}},
        // Grid: 350 wide with 100 + 10 gives 3 per row; x = 110 c - 125, y = Ch/2 - 50 - 110 g.
        {"GridVertical", Form::Grid, {V, {350, 250}, {100, 100}, {10, 10}}, Alignment::Left, {}, 10, {}, {0, 0},
         {350, 430},
         {{0, {-125, 165}}, {1, {-15, 165}}, {2, {95, 165}}, {3, {-125, 55}}, {4, {-15, 55}}, {5, {95, 55}},
          {6, {-125, -55}}, {7, {-15, -55}}, {8, {95, -55}}, {9, {-125, -165}}}},
        {"GridVerticalScrolled120StartsAtTheSecondRow", Form::Grid, {V, {350, 250}, {100, 100}, {10, 10}},
         Alignment::Left, {}, 10, {}, {0, 120}, {350, 430},
         {{3, {-125, 55}}, {4, {-15, 55}}, {5, {95, 55}}, {6, {-125, -55}}, {7, {-15, -55}}, {8, {95, -55}},
          {9, {-125, -165}}}},
        // 230 high gives 2 per column; x = -110 + 110 g, y = 65 - 110 c.
        {"GridHorizontal", Form::Grid, {H, {250, 230}, {100, 100}, {10, 10}}, Alignment::Left, {}, 5, {}, {0, 0},
         {320, 230}, {{0, {-110, 65}}, {1, {-110, -45}}, {2, {0, 65}}, {3, {0, -45}}, {4, {110, 65}}}},
        // Offsets 20, 10, 5: x = 20 + (110 - 30/2) c - 125, y = 2*5 + Ch/2 - 50 - 110 g.
        {"GridOffsetVerticalCountsTheTopOffsetTwice", Form::GridOffset, {V, {350, 250}, {100, 100}, {10, 10}},
         Alignment::Left, {20, 10, 5}, 4, {}, {0, 0}, {350, 210},
         {{0, {-105, 65}}, {1, {-10, 65}}, {2, {85, 65}}, {3, {-105, -45}}}},
        {"GridOffsetOnePerRow", Form::GridOffset, {V, {150, 250}, {100, 100}, {10, 10}}, Alignment::Left, {20, 10, 5},
         3, {}, {0, 0}, {150, 320}, {{0, {-5, 120}}, {1, {-5, 10}}, {2, {-5, -100}}}},
        {"GridOffsetHorizontalIsThePlainGrid", Form::GridOffset, {H, {250, 230}, {100, 100}, {10, 10}},
         Alignment::Left, {20, 10, 5}, 5, {}, {0, 0}, {320, 230},
         {{0, {-110, 65}}, {1, {-110, -45}}, {2, {0, 65}}, {3, {0, -45}}, {4, {110, 65}}}},
    };
    return cases;
}

class ListLayoutTest : public ListTest {
protected:
    // Creates the list and applies its settings but gives it no data, so alignment and offsets are
    // in place before the first layout. The grid forms take neither alignment nor, for the plain
    // grid, offsets.
    IUListView* Make(const Case& c)
    {
        switch (c.form) {
        case Form::Simple: {
            auto* list = MakeList<USimpleListView>(c.shape);
            list->SetAlignment(c.alignment);
            return list;
        }
        case Form::Offset: {
            auto* list = MakeList<USimpleOffsetListView>(c.shape);
            list->SetAlignment(c.alignment);
            return list;
        }
        case Form::DiffSize: {
            auto* list = MakeList<USimpleDiffSizeListView>(c.shape);
            list->SetAlignment(c.alignment);
            return list;
        }
        case Form::Grid:
            return MakeList<UGridListView>(c.shape);
        case Form::GridOffset: {
            auto* list = MakeList<UGridOffsetListView>(c.shape);
            list->SetOffsets(c.offsets.left, c.offsets.right, c.offsets.top);
            return list;
        }
        }
        // Reached only with a value outside the enum, since each form returns from its own case.
        return nullptr;
    }
};

// Runs the whole table in one world: make the list, give it data, scroll if asked, then compare
// content size, cells and start index. The ASSERT checks end the entire test, so the cases after
// such a failure are not run.
TEST_F(ListLayoutTest, EveryFormPlacesEachCellWhereTheRulesPutIt)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        IUListView* list = Make(c);
        list->SetData(c.sizes.empty() ? Numbers(c.count) : Sizes(c.sizes));
        // Only scrolled cases run a frame here. The others are checked straight after SetData, so
        // the first layout must be complete when that call returns.
        if (c.scroll != Vector2{}) ScrollTo(*list, c.scroll);

        const Vector2 content = list->content()->rect().size();
        // The tolerance is for fractions such as 100 / 3, which a float cannot hold exactly.
        EXPECT_NEAR(content.x, c.content.x, 1e-3f);
        EXPECT_NEAR(content.y, c.content.y, 1e-3f);
        const auto shown = Shown(*list);
        // Comparing the number first means the loop below, which looks up only the expected
        // indices, cannot overlook an extra active item.
        ASSERT_EQ(shown.size(), c.cells.size());
        for (std::size_t slot = 0; slot < c.cells.size(); ++slot) {
            const auto& [index, at] = c.cells[slot];
            SCOPED_TRACE("data index " + std::to_string(index));
            // Must come before at(), which throws for an index that is not shown.
            ASSERT_TRUE(shown.contains(index));
            TestItem* item = shown.at(index);
            const Vector2 anchored = item->sceneObject().GetComponent<Engine::RectTransform>()->anchoredPosition();
            EXPECT_NEAR(anchored.x, at.x, 1e-3f);
            EXPECT_NEAR(anchored.y, at.y, 1e-3f);
            // The slot counts from the first shown cell, not from the first entry: in the case
            // scrolled by 230, data index 2 sits in slot 0 of 6.
            EXPECT_EQ(item->currentShowIndex(), static_cast<int>(slot));
            EXPECT_EQ(item->currentShowNum(), static_cast<int>(c.cells.size()));
            // Compares addresses, so an item bound to an equal copy of the entry would fail.
            EXPECT_EQ(item->data, &(*list->lstData())[static_cast<std::size_t>(index)]) << "bound to its own entry";
        }
        EXPECT_EQ(list->GetStartIndex(), c.cells.front().first);
        // Takes the list out of the shared world before the next case makes its own.
        world().DestroyImmediate(&list->sceneObject());
    }
}

// The spacing is added to the viewport because n cells need only n - 1 gaps: three take 3 * 100 +
// 2 * 10 = 320 of the 350. The sums 361 / 110 and 261 / 110 are cut to 3 and 2.
TEST_F(ListLayoutTest, AGridCountsItsRowsAndColumnsFromTheViewport)
{
    auto* grid = MakeList<UGridListView>({Layout::Vertical, {350, 250}, {100, 100}, {10, 10}});
    grid->SetData(Numbers(4));
    EXPECT_EQ(grid->NumPerRow(), 3) << "(350 + 10 + 1) / 110";
    EXPECT_EQ(grid->NumPerColumn(), 2) << "(250 + 10 + 1) / 110";
    // This is room, not content: 12 although the data has 4 entries. 250 / 110 rounds up to 3
    // rows, and one more makes 4.
    EXPECT_EQ(grid->GetMaxShowItemNum(), 12) << "3 per row times (ceil(250 / 110) + 1) rows";
    EXPECT_EQ(grid->padding(), (Vector2{0, 0}));
}

}  // namespace
}  // namespace Quillborne::Framework::UI::Testing
