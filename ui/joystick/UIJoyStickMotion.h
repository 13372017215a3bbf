// What every joystick kind does the same way, written once: the radius from the base and the
// knob, the drag step that holds the knob inside the radius, the direction, the per-frame
// report through the guarded callback, and the screen-to-canvas factors. The kinds hold their
// own fields (not all of them share a base class) and hand them to these functions.
#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/ObjectHandle.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/assets/SceneObjectTemplate.h"
#include "ui/joystick/UIJoyStickHandle.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <type_traits>

namespace Engine {
class RectTransform;
}

namespace Quillborne::Framework::UI {

class UIJoyStickMotion {
public:
    UIJoyStickMotion() = delete;

    // The canvas width for which the kinds that scale by screen width scale pointer movement.
    static constexpr float c_baseScreenWidth = 1920;

    // (base width - knob width) / 2. A knob as wide as the base, or wider, gives 0: a negative
    // radius would flip every direction, so it is never kept. A missing rectangle counts as 0.
    static float RadiusOf(const Engine::RectTransform* base, const Engine::RectTransform* knob);

    // numerator / denominator, or 1 when either is not positive. A screen (or a reference
    // resolution) of no size must not make a factor of infinity or zero: pointer pixels are
    // then taken as canvas units, the one reading that keeps the stick usable.
    static float Ratio(float numerator, float denominator);

    struct Step {
        Engine::Vector2 position;   // where the knob now sits
        Engine::Vector2 direction;  // unit direction of position (zero when it is zero)
        bool clamped = false;       // whether the movement had to be shortened to the radius
    };
    // The knob moves by `movement`; when it would leave the radius it is put back on the rim
    // in the same direction. A radius of 0 (or less) keeps the knob at the centre.
    static Step Drag(Engine::RectTransform& knob, Engine::Vector2 movement, float radius);

    // (knob x, 0, knob y) / radius. Zero for a radius of 0 or less (no division by zero) and
    // for a missing knob.
    static Engine::Vector3 Dir(const Engine::RectTransform* knob, float radius);

    // The knob back at the centre of the base.
    static void Home(Engine::RectTransform* knob);

    // The per-frame report: when a callback is set, `gate` holds and the direction is not
    // zero, the callback gets it. A throwing callback is logged (its text, Log.Error) and the
    // next frame calls it again.
    static void Report(const UIJoyStickHandle& onJoyStick, const Engine::Vector3& dir, bool gate = true);
    // The zero of a release or a re-home; nothing without a callback. Guarded as Report.
    static void SendZero(const UIJoyStickHandle& onJoyStick);

    // Screen point -> canvas units from the canvas centre, for a canvas laid out at `reference`.
    // An axis of a screen of no size gives the centre (0) instead of dividing by zero.
    static Engine::Vector3 ScreenToCanvas(Engine::Vector2 screenPos, Engine::Vector2 screenSize,
                                          Engine::Vector2 reference);

    // The direction arrow's turn about the view axis, degrees: the angle of `direction`
    // counter-clockwise from x, - 90 + 50.
    static float ArrowAngle(Engine::Vector2 direction);

    // The reference resolution of the canvas scaler on the UI root (the root itself first,
    // then the first one below it). Without one (logged as a warning) the screen's own size,
    // so that the factors come out as 1.
    static Engine::Vector2 RootReferenceResolution();

    // The current screen size in pixels.
    static Engine::Vector2 ScreenSize();

    // Canvas units per screen pixel on each axis for a canvas of `reference` units (1 for a
    // side of no size).
    static Engine::Vector2 CanvasPerPixel(Engine::Vector2 reference);

    // A template field naming an object of the widget's own tree by path; the handle watches
    // that object (for a scene object) or its component of the field's type. An absent field
    // leaves the handle as it was; a path that names nothing is logged by `refs`.
    template <class T>
    static void Bind(const nlohmann::json& fields, const Engine::TemplateReferences& refs, std::string_view name,
                     Engine::ObjectHandle<T>& handle)
    {
        const auto found = fields.find(std::string(name));
        if (found == fields.end()) return;
        if constexpr (std::is_same_v<T, Engine::SceneObject>)
            handle = Engine::ObjectHandle<T>(refs.Object(*found));
        else
            handle = Engine::ObjectHandle<T>(refs.Get<T>(*found));
    }

private:
    static void Invoke(const UIJoyStickHandle& onJoyStick, const Engine::Vector3& dir);
};

}  // namespace Quillborne::Framework::UI
