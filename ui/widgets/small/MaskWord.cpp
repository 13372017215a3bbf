/*
 * Watches an input field and empties it when its text contains a listed word. Start subscribes
 * OnValueChanged to the field and loads the list, and SetSentiWords builds the index that each
 * change is searched with. The subscription captures this, so it has to be removed before the
 * component goes.
 */
#include "ui/widgets/small/MaskWord.h"

#include "kernel/log/Log.h"
#include "platform/engine/ComponentFields.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Widgets.h"
#include "ui/widgets/small/WordList.h"

#include <nlohmann/json.hpp>

namespace Quillborne::Framework::UI {

MaskWord::~MaskWord() { Unsubscribe(); }

void MaskWord::ApplyFields(const nlohmann::json& fields)
{
    const Engine::ComponentFields read(fields, *this, "MaskWord");
    WordList::ReadSeparator(read, "MaskWord", splitChar);
    read.Read("textName", textName);
}

void MaskWord::Start()
{
    auto* field = sceneObject().GetComponent<Engine::InputField>();
    if (field == nullptr) {
        // Start goes on without a field, so the list is still loaded for direct calls of
        // OnValueChanged.
        Log::Error("MaskWord needs an input field on " + sceneObject().name());
    } else {
        // Comes before inputField is replaced, because the token belongs to the signal of the
        // field held until now.
        Unsubscribe();
        inputField = Engine::ObjectHandle<Engine::InputField>(field);
        m_subscription = field->onValueChanged().Add([this](const std::string& t) { OnValueChanged(t); });
    }
    if (textName.empty()) {
        Log::Error("MaskWord textName error = " + textName);
        return;
    }
    // A missing list leaves the words as they were.
    if (std::optional<std::string> text = WordList::Load(textName, "MaskWord"))
        SetSentiWords(WordList::SplitWords(*text, splitChar));
}

void MaskWord::OnDestroy() { Unsubscribe(); }

void MaskWord::Unsubscribe()
{
    // Zero means no subscription, so OnDestroy and the destructor can both call this.
    if (m_subscription == 0) return;
    // If the field was destroyed first there is no signal left to leave, and only the token is
    // cleared.
    if (Engine::InputField* field = inputField.Get()) field->onValueChanged().Remove(m_subscription);
    m_subscription = 0;
}

void MaskWord::SetSentiWords(std::vector<std::string> words)
{
    // The index is rebuilt with the list, as OnValueChanged searches only the index.
    m_SentiWords = std::move(words);
    m_index.Build(m_SentiWords);
}

void MaskWord::OnValueChanged(std::string_view t)
{
    if (m_index.empty() || t.empty() || !m_index.FindIn(t)) return;
    // Clearing reports a change of its own, with an empty text that stops at once.
    if (Engine::InputField* field = inputField.Get()) field->SetText(std::string());
    // Does not depend on the field, so a direct call with a listed word reports true even when
    // there is no field to clear.
    if (callBack) Engine::InvokeGuarded("MaskWord callBack", [&] { callBack(true); });
}

}  // namespace Quillborne::Framework::UI
