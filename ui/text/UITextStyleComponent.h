// Applies a named text style to a UI text, in the current language, when it starts.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/ObjectHandle.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace Engine {
class Text;
}

namespace Quillborne::Framework::UI {

class UITextStyleComponent : public Engine::Component {
public:
    std::string styleName;
    // The text it styles; the one on its own object when not set.
    Engine::ObjectHandle<Engine::Text> text;

    void SetTextStyleData(int language);
    void ApplyFields(const nlohmann::json& fields);

protected:
    void Start() override;
};

}  // namespace Quillborne::Framework::UI
