// A UI text that shows the language text of its key and follows every language switch (the
// UI's own, apart from the application's language facade of the same name).
#pragma once

#include "kernel/event/EventArgs.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectHandle.h"
#include "ui/text/LanguageSubscription.h"

#include <nlohmann/json_fwd.hpp>

#include <any>
#include <string>

namespace Engine {
class Text;
}

namespace Quillborne::Framework::UI {

class LanguageComponent : public Engine::Component {
public:
    std::string languageKey;
    // The text it fills; the one on its own object when not set.
    Engine::ObjectHandle<Engine::Text> m_text;

    // Subscribes to the language switch (once), then ResetLanguage.
    void Init();
    // The key's text, every backslash-n made a line break; an empty key leaves the text alone.
    void ResetLanguage();
    void OnLanguageChangeEvent(const std::any& sender, AppEventArgs& e);

    void ApplyFields(const nlohmann::json& fields);

protected:
    void Start() override;
    // The subscription ends with the component.
    void OnDestroy() override;

private:
    LanguageSubscription m_subscription;
};

}  // namespace Quillborne::Framework::UI
