// Gives the UI text on its object the traditional-Chinese font while the language is
// traditional Chinese (41) and the simplified one otherwise. A font is either set from code
// or named on the template and then loaded through the asset manager by its font path; the
// font of the latest choice wins over a load still running for an earlier one.
#pragma once

#include "kernel/event/EventArgs.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectHandle.h"
#include "ui/text/FontLoad.h"
#include "ui/text/LanguageSubscription.h"

#include <nlohmann/json_fwd.hpp>

#include <any>
#include <memory>
#include <string>

namespace Engine {
class Font;
class Text;
}

namespace Quillborne::Framework::UI {

class FontChooserComponent : public Engine::Component {
public:
    static constexpr int ChineseTraditional = 41;

    // A font set in code, else the name of a font asset; neither: no font.
    struct FontReference {
        std::shared_ptr<Engine::Font> font;
        std::string name;
    };
    FontReference m_Traditional;
    FontReference m_Simplified;
    // The text it sets; the one on its own object when not set.
    Engine::ObjectHandle<Engine::Text> m_text;

    // Sets the font of the current language, only when it differs from the text's (setting it
    // rebuilds the text).
    void ResetLanguage();
    void OnLanguageChangeEvent(const std::any& sender, AppEventArgs& e);

    const FontLoad& load() const { return m_load; }
    void ApplyFields(const nlohmann::json& fields);

protected:
    void Start() override;
    // The subscription and the font's request end with the component.
    void OnDestroy() override;

private:
    void Apply(const std::shared_ptr<Engine::Font>& font);

    LanguageSubscription m_subscription;
    FontLoad m_load;
    std::shared_ptr<Engine::Font> m_loaded;  // what the current load gave
};

}  // namespace Quillborne::Framework::UI
