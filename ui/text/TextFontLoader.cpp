/*
 * Loads fonts for a text through a component on the text's own object, so that successive loads
 * share one FontLoad.
 */
#include "ui/text/TextFontLoader.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Graphic.h"

namespace Quillborne::Framework::UI {

TextFontLoader* TextFontLoader::Of(Engine::Text& text)
{
    Engine::SceneObject& object = text.sceneObject();
    if (TextFontLoader* held = object.GetComponent<TextFontLoader>()) return held;
    return object.AddComponent<TextFontLoader>();
}

void TextFontLoader::Load(Engine::Text& text, const std::string& path)
{
    // The callback keeps a handle, not the reference, because the text may be destroyed before the
    // load completes.
    Engine::ObjectHandle<Engine::Text> target(&text);
    m_load.Start(path, [target](std::shared_ptr<Engine::Font> font) {
        if (Engine::Text* alive = target.Get()) alive->SetFont(std::move(font));
    });
}

void TextFontLoader::OnDestroy() { m_load.Release(); }

}  // namespace Quillborne::Framework::UI
