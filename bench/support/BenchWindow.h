// A window built in code for a benchmark, with the children its binding asks for (each an
// image, a slider or a text), initialised as the window manager initialises it and opened.
#pragma once

#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Widgets.h"
#include "platform/reflect/TypeName.h"
#include "ui/windows/UIWindowBase.h"

#include <string>
#include <utility>
#include <vector>

namespace QuillBench {

enum class ChildKind { Image, Slider, Text };

template <class W>
W* MakeWindow(Engine::World& world, const std::vector<std::pair<std::string, ChildKind>>& children)
{
    Engine::SceneObject* root = world.CreateObject(std::string(Engine::Reflect::ShortName<W>()));
    W* window = root->AddComponent<W>();
    std::vector<Engine::SceneObject*> listed;
    for (const auto& [name, kind] : children) {
        Engine::SceneObject* child = world.CreateObject(name);
        child->SetParent(root);
        if (kind == ChildKind::Image) child->AddComponent<Engine::Image>();
        if (kind == ChildKind::Slider) child->AddComponent<Engine::Slider>();
        if (kind == ChildKind::Text) child->AddComponent<Engine::Text>();
        listed.push_back(child);
    }
    window->SetObjectList(std::move(listed));
    window->InitWindow(0);
    static_cast<Quillborne::Framework::UI::UIWindowBase*>(window)->OnOpen();
    return window;
}

}  // namespace QuillBench
