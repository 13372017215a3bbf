// Holds the font load a text style started for the text on this object (added by
// UITextStyleManager when it first styles the text), so that a newer style's font wins over a
// late older load and the request goes back to the asset manager with the object.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/ObjectHandle.h"
#include "ui/text/FontLoad.h"

#include <string>

namespace Engine {
class Text;
}

namespace Quillborne::Framework::UI {

class TextFontLoader : public Engine::Component {
public:
    // The loader of the text's object, added when it has none; null when it cannot be added.
    static TextFontLoader* Of(Engine::Text& text);

    // Loads the font at `path` and sets it on `text` when it completes (none when it failed).
    void Load(Engine::Text& text, const std::string& path);
    // Drops the load, running or done, and its request.
    void Release() { m_load.Release(); }
    const FontLoad& load() const { return m_load; }

protected:
    void OnDestroy() override;

private:
    FontLoad m_load;
};

}  // namespace Quillborne::Framework::UI
