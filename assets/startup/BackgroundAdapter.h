// Scales a full-screen picture (a splash background) so that it covers the whole canvas
// whatever the screen's aspect ratio.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/ObjectHandle.h"
#include "platform/engine/ui/CanvasScaler.h"

namespace Quillborne::Framework::Assets {

class BackgroundAdapter : public Engine::Component {
public:
    // The larger of the two ratios of canvas size to reference resolution; 1 without a canvas.
    float CoverScale();

protected:
    void Start() override { Adapt(); }
    void Update() override { Adapt(); }

private:
    void Adapt();
    Engine::CanvasScaler* Scaler();

    Engine::ObjectHandle<Engine::CanvasScaler> _scaler;  // the nearest canvas above, found on first use
};

}  // namespace Quillborne::Framework::Assets
