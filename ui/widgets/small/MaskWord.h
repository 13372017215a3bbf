// A sensitive-word filter on the input field of its object: once the field's text contains a
// word of the list, the text is cleared and the callback hears true. The list is the built-in
// text resource named textName, its words separated by splitChar or line ends.
#pragma once

#include "kernel/utility/CallBack.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectHandle.h"
#include "platform/engine/ui/Signal.h"
#include "ui/widgets/small/WordIndex.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class InputField;
}

namespace Quillborne::Framework::UI {

class MaskWord : public Engine::Component {
public:
    char splitChar = ',';
    std::string textName;
    Engine::ObjectHandle<Engine::InputField> inputField;
    CallBack<bool> callBack;

    ~MaskWord() override;

    // Makes l_callBack the only callback.
    void Init(CallBack<bool> l_callBack) { callBack = std::move(l_callBack); }
    // Handler of the input field's value change (and callable directly).
    void OnValueChanged(std::string_view t);

    const std::vector<std::string>& SentiWords() const { return m_SentiWords; }
    // Replaces the word list (empty words never match).
    void SetSentiWords(std::vector<std::string> words);

    // "splitChar" (a text of one character), "textName".
    void ApplyFields(const nlohmann::json& fields);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Unsubscribe();

    std::vector<std::string> m_SentiWords;
    WordIndex m_index;
    Engine::Signal<const std::string&>::Token m_subscription = 0;
};

}  // namespace Quillborne::Framework::UI
