/*
 * Fills the component's two public strings from a JSON object of fields, looking each up under its
 * member's own name.
 */
#include "ui/text/UIStyleComponent.h"

#include "platform/engine/ComponentFields.h"

namespace Quillborne::Framework::UI {

void UIStyleComponent::ApplyFields(const nlohmann::json& fields)
{
    const Engine::ComponentFields read(fields, *this, "UIStyleComponent");
    read.Read("m_styleID", m_styleID);
    read.Read("m_languageID", m_languageID);
}

}  // namespace Quillborne::Framework::UI
