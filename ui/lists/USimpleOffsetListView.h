// The simple list whose items, when its scroll view is clamped, are spread evenly over the
// scroll view's rectangle; its content is as wide (vertical) or high (horizontal) as the viewport.
#pragma once

#include "ui/lists/USimpleListView.h"

namespace Quillborne::Framework::UI {

class USimpleOffsetListView : public USimpleListView {
public:
    Engine::Vector2 GetContentSize() override;
    Engine::Vector2 GetItemAnchorPos(int index) override;

    void ApplyFields(const nlohmann::json& fields);
};

}  // namespace Quillborne::Framework::UI
