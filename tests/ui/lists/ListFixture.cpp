/*
 * Builds list objects, item templates and data for the list tests, and reads back what a list
 * shows. SetUp registers TestItem under the type name that ItemTemplate writes into its JSON, so
 * it has to run before a template is copied. A test then makes a list, gives it data, may scroll
 * it, and reads the active items through Shown.
 */
#include "tests/ui/lists/ListFixture.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/assets/ComponentRegistry.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace Quillborne::Framework::UI::Testing {

void TestItem::SetData(const std::any& value)
{
    // Keeps the entry's address, not a copy, so tests can check which entry was bound; it is valid
    // only while the list data lives.
    data = &value;
    ++binds;
}

Engine::Vector2 TestItem::GetItemSize(const std::any& value)
{
    // The pointer form of any_cast gives null for another type, so int entries fall through to the
    // base's size.
    if (const auto* size = std::any_cast<Engine::Vector2>(&value)) return *size;
    return IUListItemView::GetItemSize(value);
}

int NumberOf(const std::any* data)
{
    // Numbers starts at 0, so -1 cannot be mistaken for one of its entries.
    const int* number = data ? std::any_cast<int>(data) : nullptr;
    return number ? *number : -1;
}

void ListTest::SetUp()
{
    EngineTest::SetUp();
    (void)Engine::ComponentRegistry::Register<TestItem>("ListTestItem");
}

std::shared_ptr<Engine::SceneObjectTemplate> ListTest::ItemTemplate(Engine::Vector2 size)
{
    const nlohmann::json tree = {
        {"name", "Cell"},
        {"components",
         {{{"type", "Engine.RectTransform"}, {"sizeDelta", {size.x, size.y}}}, {{"type", "ListTestItem"}}}}};
    std::string error;
    auto node = Engine::TemplateNode::Parse(tree, error);
    EXPECT_TRUE(node) << error;
    // EXPECT_TRUE does not end the function, so a failed parse goes on with an empty node instead
    // of dereferencing nothing.
    return std::make_shared<Engine::SceneObjectTemplate>("Cell", node ? std::move(*node) : Engine::TemplateNode{});
}

std::shared_ptr<IUListView::ListData> ListTest::Numbers(int n)
{
    auto data = std::make_shared<IUListView::ListData>();
    for (int i = 0; i < n; ++i) data->emplace_back(i);
    return data;
}

std::shared_ptr<IUListView::ListData> ListTest::Sizes(const std::vector<Engine::Vector2>& sizes)
{
    auto data = std::make_shared<IUListView::ListData>();
    for (const Engine::Vector2& size : sizes) data->emplace_back(size);
    return data;
}

Engine::SceneObject* ListTest::MakeListObject(const ListShape& shape, Engine::SceneObject* parent)
{
    Engine::SceneObject* object = world().CreateObject("List");
    if (parent) object->SetParent(parent);
    auto* rect = object->AddComponent<Engine::RectTransform>();
    rect->SetSizeDelta(shape.viewport);
    auto* scroll = object->AddComponent<Engine::ScrollRect>();
    scroll->SetMovementType(shape.movement);
    return object;
}

std::map<int, TestItem*> ListTest::Shown(const IUListView& list)
{
    std::map<int, TestItem*> shown;
    for (Engine::SceneObject* object : list.lstItems()) {
        if (object == nullptr || !object->activeSelf()) continue;
        auto* item = object->GetComponent<TestItem>();
        // Keyed by data index: two active items with the same index would count as one.
        shown[item->index()] = item;
    }
    return shown;
}

void ListTest::ScrollTo(IUListView& list, Engine::Vector2 anchored)
{
    // The content must exist already, so call this after SetData; the list follows the move only
    // in the Step.
    list.content()->SetAnchoredPosition(anchored);
    Step();
}

}  // namespace Quillborne::Framework::UI::Testing
