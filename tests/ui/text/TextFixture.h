// Test fixture for the text components: a fresh world and asset manager serving fonts by
// their font paths, the framework modules with the language module set to English, and
// texts on objects with a layout rectangle.
#pragma once

#include "assets/manager/Assets.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/assets/Font.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "services/language/ILanguageManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogRecorder.h"

#include <map>
#include <memory>
#include <string>

namespace Quillborne::Framework::UI::Testing {

class TextTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The font `name` is served at its font path from now on; the font is returned.
    std::shared_ptr<Engine::Font> ServeFont(const std::string& name, float advance = 0.5f);
    // A frame (asset loads complete), then the framework modules' step (events are delivered).
    void Frame(float dt = 0.125f);
    // An object with a rectangle of `size` around `pivot` and a text of type T.
    template <class T = Engine::Text>
    T* MakeText(const std::string& name, Engine::Vector2 size = {100, 60}, Engine::Vector2 pivot = {0.5f, 0.5f})
    {
        Engine::SceneObject* object = world().CreateObject(name);
        auto* rect = object->AddComponent<Engine::RectTransform>();
        rect->SetSizeDelta(size);
        rect->SetPivot(pivot);
        return object->AddComponent<T>();
    }
    // The reference count of the request held for the asset path, 0 when none is held.
    static int HeldReferences(const std::string& assetPath);

    Quillborne::Testing::LogRecorder log;
    LanguageManager::ILanguageManager* language = nullptr;

private:
    std::unique_ptr<Assets::Assets> m_assets;
    std::map<std::string, std::shared_ptr<Engine::Asset>> m_served;
};

}  // namespace Quillborne::Framework::UI::Testing
