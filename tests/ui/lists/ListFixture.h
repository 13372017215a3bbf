// Test fixture for the list views: a fresh world, a list object with its scroll view and an
// item template whose view notes what it is given, and readers of what the list shows.
#pragma once

#include "platform/engine/assets/SceneObjectTemplate.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogRecorder.h"
#include "ui/lists/IUListItemView.h"
#include "ui/lists/IUListView.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quillborne::Framework::UI::Testing {

// Data entries are ints (the entry's number) or, for lists of different sizes, Vector2 sizes.
class TestItem final : public IUListItemView {
public:
    void SetData(const std::any& data) override;
    Engine::Vector2 GetItemSize(const std::any& data) override;
    void OnShow() override { ++shows; }
    void OnHide() override { ++hides; }

    int id() const { return UIID(); }
    const std::any* data = nullptr;
    int binds = 0;
    int shows = 0;
    int hides = 0;
};

// A list that notes its clicks and progress.
template <class Base>
class Noting final : public Base {
public:
    void OnClick(int index) override { clicks.push_back(index); }
    void OnProgress(float progress) override { this->progress = progress; }
    std::vector<int> clicks;
    float progress = -1;
};

struct ListShape {
    Layout layout = Layout::Vertical;
    Engine::Vector2 viewport{300, 500};
    Engine::Vector2 item{100, 100};
    Engine::Vector2 spacing;
    Engine::ScrollRect::MovementType movement = Engine::ScrollRect::MovementType::Clamped;
};

class ListTest : public EngineTest {
protected:
    void SetUp() override;

    // A list object named "List" under `parent` (or top-level) of the given shape; the list is
    // not yet initialised.
    template <class L>
    Noting<L>* MakeList(const ListShape& shape, Engine::SceneObject* parent = nullptr)
    {
        Engine::SceneObject* object = MakeListObject(shape, parent);
        auto* list = object->AddComponent<Noting<L>>();
        list->SetLayout(shape.layout);
        list->SetSpacing(shape.spacing);
        list->SetItemTemplate(ItemTemplate(shape.item));
        return list;
    }

    // An item template: a rectangle of `size` with a TestItem.
    static std::shared_ptr<Engine::SceneObjectTemplate> ItemTemplate(Engine::Vector2 size);
    // Entries 0 .. n - 1.
    static std::shared_ptr<IUListView::ListData> Numbers(int n);
    static std::shared_ptr<IUListView::ListData> Sizes(const std::vector<Engine::Vector2>& sizes);

    // The active item objects' views by the data index they show.
    static std::map<int, TestItem*> Shown(const IUListView& list);
    // Moves the content (anchored position) and lets the scroll view report it at the frame's end.
    void ScrollTo(IUListView& list, Engine::Vector2 anchored);

    Quillborne::Testing::LogRecorder log;

private:
    Engine::SceneObject* MakeListObject(const ListShape& shape, Engine::SceneObject* parent);
};

// The number a data entry holds (-1 for none).
int NumberOf(const std::any* data);

}  // namespace Quillborne::Framework::UI::Testing
