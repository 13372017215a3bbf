// By-name messages, delivered to the receivers of one object as they are when the send begins.
#include "platform/engine/Message.h"

#include "platform/engine/Guarded.h"
#include "platform/engine/SceneObject.h"

#include <string>
#include <vector>

namespace Engine {

int SendMessage(SceneObject& object, std::string_view name, const std::any& argument)
{
    // Handles: a receiver may destroy itself or another receiver at once.
    std::vector<ObjectHandle<Component>> receivers;
    for (Component* component : object.GetComponents<Component>())
        if (dynamic_cast<MessageReceiver*>(component)) receivers.emplace_back(component);
    int taken = 0;
    for (const ObjectHandle<Component>& handle : receivers) {
        Component* component = handle.Get();
        if (!component || !component->enabled()) continue;
        auto* receiver = dynamic_cast<MessageReceiver*>(component);
        bool took = false;
        InvokeGuarded("Message " + std::string(name), [&] { took = receiver->ReceiveMessage(name, argument); });
        if (took) ++taken;
    }
    return taken;
}

}  // namespace Engine
