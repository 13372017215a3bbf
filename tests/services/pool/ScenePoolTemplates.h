// Small object templates for the scene-pool tests.
#pragma once

#include "platform/engine/assets/SceneObjectTemplate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Quillborne::Framework::ObjectPool::Testing {

// "Window" (layer 3) with an inactive child "Frame" that holds "Button", and a child "Title".
inline std::shared_ptr<Engine::SceneObjectTemplate> WindowTemplate(const std::string& name = "Window")
{
    std::string error;
    auto made = Engine::SceneObjectTemplate::FromJson(
        name,
        R"({"name": ")" + name + R"(", "layer": 3, "children": [
               {"name": "Frame", "active": false, "children": [{"name": "Button"}]}, {"name": "Title"}]})",
        error);
    EXPECT_TRUE(made) << error;
    return made;
}

// The layers of the object and of all its descendants, in tree order.
inline std::vector<int> TreeLayers(const Engine::Transform& root)
{
    std::vector<int> layers{root.sceneObject().layer()};
    for (int i = 0; i < root.childCount(); ++i)
        for (int layer : TreeLayers(*root.GetChild(i))) layers.push_back(layer);
    return layers;
}

}  // namespace Quillborne::Framework::ObjectPool::Testing
