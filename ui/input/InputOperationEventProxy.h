// Polls the creators of non-UI input events once a frame, in the order they were loaded, and
// dispatches what they make. One creator per class.
#pragma once

#include "kernel/base/QuillborneFrameworkException.h"
#include "kernel/event/KernelEventArgs.h"
#include "platform/reflect/TypeName.h"
#include "ui/input/IInputOperationEventBase.h"
#include "ui/input/IInputOperationEventCreater.h"
#include "ui/input/IInputProxyBase.h"

#include <algorithm>
#include <any>
#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Quillborne::Framework::UI {

class InputOperationEventProxy : public IInputProxyBase {
public:
    InputOperationEventProxy() = delete;

    // Subscribes Update to the frame updater's OnFrameUpdate; calling it again changes nothing.
    static void Init();
    // While active: EventTriggerLogic() of every creator, each guarded (a failure is logged).
    static void Update(const std::any& sender, UpdateEventArgs& args);

    // Throws the class's name + " Creater has Exits!" when a creator of T is loaded already.
    template <std::derived_from<IInputOperationEventCreater> T>
        requires std::default_initializable<T>
    static T& LoadEventCreater()
    {
        if (FindCreater(typeid(T)) != s_creates.end())
            throw QuillborneFrameworkException(std::string(Engine::Reflect::ShortName<T>()) + " Creater has Exits!");
        auto creater = std::make_shared<T>();
        T& made = *creater;
        s_creates.push_back({std::type_index(typeid(T)), std::move(creater)});
        return made;
    }

    template <std::derived_from<IInputOperationEventCreater> T>
    static void UnLoadEventCreater()
    {
        if (auto found = FindCreater(typeid(T)); found != s_creates.end()) s_creates.erase(found);
    }

    // While active: InputManager::Dispatch(eventName, inputOperationEventBase).
    static void DispatchInputOperationEvent(const IInputOperationEventBase& inputOperationEventBase, std::string_view eventName);

private:
    struct Creater {
        std::type_index type;
        std::shared_ptr<IInputOperationEventCreater> creater;
    };
    static std::vector<Creater>::iterator FindCreater(const std::type_info& type)
    {
        return std::find_if(s_creates.begin(), s_creates.end(), [&](const Creater& entry) { return entry.type == std::type_index(type); });
    }

    static inline std::vector<Creater> s_creates;
};

}  // namespace Quillborne::Framework::UI
