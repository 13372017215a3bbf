// By-name messages to the components of one object ("InitItem" with an index, "OnShow"):
// components that want them implement MessageReceiver; a message nobody takes is dropped.
#pragma once

#include <any>
#include <string_view>

namespace Engine {

class SceneObject;

class MessageReceiver {
public:
    virtual ~MessageReceiver() = default;
    // True when the component took the message.
    virtual bool ReceiveMessage(std::string_view name, const std::any& argument) = 0;
};

// To every enabled receiver on the object, in component order. How many took it.
int SendMessage(SceneObject& object, std::string_view name, const std::any& argument = {});

}  // namespace Engine
