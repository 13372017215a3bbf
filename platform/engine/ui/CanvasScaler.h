// The stand-in of a canvas's scaler: the resolution its layout was made for and the size of
// the canvas's own layout rectangle.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Engine {

class CanvasScaler : public Component {
public:
    const Vector2& referenceResolution() const { return m_referenceResolution; }
    void SetReferenceResolution(Vector2 resolution) { m_referenceResolution = resolution; }
    // The size of the canvas's layout rectangle.
    const Vector2& canvasSize() const { return m_canvasSize; }
    void SetCanvasSize(Vector2 size) { m_canvasSize = size; }

private:
    Vector2 m_referenceResolution{1080, 1920};
    Vector2 m_canvasSize{1080, 1920};
};

}  // namespace Engine
