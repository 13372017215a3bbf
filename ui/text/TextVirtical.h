// A UI text set in vertical columns from right to left: each laid-out line becomes a column,
// its characters one below the other, centred on their places. The spacing fields are
// recomputed at every rebuild from the font size, the line spacing and the rectangle.
#pragma once

#include "platform/engine/ui/Graphic.h"

#include <nlohmann/json_fwd.hpp>

namespace Quillborne::Framework::UI {

class TextVirtical : public Engine::Text {
public:
    bool m_Virtical = true;
    float lineSpace = 1;
    float textSpace = 1;
    float xOffset = 0;
    float yOffset = 0;

    void ApplyFields(const nlohmann::json& fields);

protected:
    void OnPopulateMesh(Engine::VertexHelper& vh) override;

private:
    // Centres character c, the k-th of column `line`, on its place.
    void modifyText(Engine::VertexHelper& vh, int c, int k, int line) const;
};

}  // namespace Quillborne::Framework::UI
