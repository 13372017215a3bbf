// The first scene of the app and online tests that need the boot object: "Launch" with one
// object "Boot" whose boot component takes its scene-set fields while the object is inactive,
// then wakes as a loaded scene wakes it.
#pragma once

#include "app/boot/AppBoot.h"
#include "platform/engine/World.h"

#include <nlohmann/json.hpp>

namespace Quillborne::App::Testing {

// Registers and loads the scene; the boot component, or null when the scene did not make it.
AppComponent::AppBoot* LoadBootScene(Engine::World& world, const nlohmann::json& fields);

}  // namespace Quillborne::App::Testing
