// The grid with edge offsets: a vertical grid starts its columns leftOffset in and closes the
// room of both side offsets between them, and moves its rows by the top offset (counted twice).
// A horizontal one lays out as the plain grid.
#pragma once

#include "ui/lists/UGridListView.h"

namespace Quillborne::Framework::UI {

class UGridOffsetListView : public UGridListView {
public:
    Engine::Vector2 GetItemAnchorPos(int index) override;

    // "leftOffset", "rightOffset", "topOffset" besides the grid's fields.
    void ApplyFields(const nlohmann::json& fields);

    float leftOffset() const { return m_leftOffset; }
    float rightOffset() const { return m_rightOffset; }
    float topOffset() const { return m_topOffset; }
    void SetOffsets(float left, float right, float top)
    {
        m_leftOffset = left;
        m_rightOffset = right;
        m_topOffset = top;
    }

private:
    float m_leftOffset = 0;
    float m_rightOffset = 0;
    float m_topOffset = 0;
};

}  // namespace Quillborne::Framework::UI
