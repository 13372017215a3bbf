/*
 * Builds a scene whose boot object is made inactive, given its fields and only then activated, so
 * that the component wakes with the fields already in place.
 */
#include "tests/support/BootScene.h"

#include "platform/engine/SceneObject.h"

namespace Quillborne::App::Testing {

AppComponent::AppBoot* LoadBootScene(Engine::World& world, const nlohmann::json& fields)
{
    AppComponent::AppBoot* boot = nullptr;
    world.RegisterScene("Launch", [&](Engine::World& w) {
        Engine::SceneObject* object = w.CreateObject("Boot");
        object->SetActive(false);
        boot = object->AddComponent<AppComponent::AppBoot>();
        boot->ApplyFields(fields);
        object->SetActive(true);
    });
    world.LoadScene("Launch");
    return boot;
}

}  // namespace Quillborne::App::Testing
