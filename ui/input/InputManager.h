// The input dispatch's front: one dispatcher per event class, made on first use of the class
// name, and the all-events callback handed to dispatchers made later. Main thread only.
#pragma once

#include "kernel/base/QuillborneFrameworkException.h"
#include "platform/reflect/TypeName.h"
#include "ui/input/IInputDispatcher.h"
#include "ui/input/InputDispatcher.h"
#include "ui/input/InputEventClasses.h"

#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

namespace Quillborne::Framework::UI {

class InputManager {
public:
    InputManager() = delete;

    // Subscribes the operation-event proxy's Update to the frame updater (once).
    static void Init();

    // The dispatcher of that name, made by LoadDispatcher when there is none.
    static IInputDispatcher& GetDispatcher(std::string_view name);
    // Throws name + " Dispatcher has exist!" when present, name + " is not dont have class!"
    // for a name that is no registered event class, name + " is not IInputDispatcher subclass!"
    // for the name of a dispatcher class.
    static IInputDispatcher& LoadDispatcher(std::string_view name);
    static void RemoveDispatcher(std::string_view name);

    static void Dispatch(std::string_view eventName, const IInputEventBase& inputEvent);
    static void AddListener(std::string_view eventName, const std::string& eventKey, const InputEventHandle<IInputEventBase>& callback);
    static void RemoveListener(std::string_view eventName, const std::string& eventKey, const InputEventHandle<IInputEventBase>& callback);
    static void AddAllEventListener(std::string_view eventName, const InputEventCallBack& callback);
    static void RemoveAllEventListener(std::string_view eventName, const InputEventCallBack& callback);

    // Reaches only the dispatchers made after it is set; setting null clears it.
    static const InputEventCallBacks& OnEveryEventDispatch() { return s_OnEventDispatch; }
    static void OnEveryEventDispatch(const InputEventCallBack& callback)
    {
        s_OnEventDispatch.Clear();
        s_OnEventDispatch.Add(callback);
    }

    // ---- Typed forms: the dispatcher's name is T's class name ----

    template <typename T>
    static void RegisterEventClass()
    {
        static_assert(std::derived_from<T, IInputEventBase> && std::default_initializable<T>,
                      "input event classes derive from IInputEventBase and are made without arguments");
        InputEventClasses::Add(Engine::Reflect::ShortName<T>(),
                               {std::type_index(typeid(T)), [] { return std::make_shared<InputDispatcher<T>>(); }, {}});
    }

    template <typename T>
    static InputDispatcher<T>& GetDispatcher()
    {
        return *Typed<T>(Find(Engine::Reflect::ShortName<T>()));
    }
    // The existing dispatcher, or a new one.
    template <typename T>
    static InputDispatcher<T>& LoadDispatcher()
    {
        return GetDispatcher<T>();
    }
    template <typename T>
    static void RemoveDispatcher()
    {
        RemoveDispatcher(Engine::Reflect::ShortName<T>());
    }
    template <typename T>
    static void UnLoadDispatcher()
    {
        RemoveDispatcher(Engine::Reflect::ShortName<T>());
    }

    template <typename T>
    static void Dispatch(const T& inputEvent)
    {
        // Held for the delivery: a handler may remove the dispatcher.
        const std::shared_ptr<InputDispatcher<T>> dispatcher = Typed<T>(Find(Engine::Reflect::ShortName<T>()));
        dispatcher->Dispatch(inputEvent);
    }
    template <typename T>
    static void AddListener(const std::string& eventKey, const InputEventHandle<T>& callback)
    {
        GetDispatcher<T>().AddListener(eventKey, callback);
    }
    template <typename T>
    static void RemoveListener(const std::string& eventKey, const InputEventHandle<T>& callback)
    {
        GetDispatcher<T>().RemoveListener(eventKey, callback);
    }
    // Under T's class name, the key of records that keep the base key.
    template <typename T>
    static void AddListener(const InputEventHandle<T>& callback)
    {
        AddListener<T>(std::string(Engine::Reflect::ShortName<T>()), callback);
    }
    template <typename T>
    static void RemoveListener(const InputEventHandle<T>& callback)
    {
        RemoveListener<T>(std::string(Engine::Reflect::ShortName<T>()), callback);
    }
    // The class-wide chain (OnEventDispatch).
    template <typename T>
    static void AddAllEventListener(const InputEventHandle<T>& callback)
    {
        GetDispatcher<T>().OnEventDispatch.Add(callback);
    }
    template <typename T>
    static void RemoveAllEventListener(const InputEventHandle<T>& callback)
    {
        GetDispatcher<T>().OnEventDispatch.Remove(callback);
    }

private:
    static std::shared_ptr<IInputDispatcher> Find(std::string_view name);
    static std::shared_ptr<IInputDispatcher> Load(std::string_view name);

    // The typed face of a dispatcher found by T's name; the class is registered on first use.
    template <typename T>
    static std::shared_ptr<InputDispatcher<T>> Typed(std::shared_ptr<IInputDispatcher> found)
    {
        if (!found) {
            RegisterEventClass<T>();
            found = Load(Engine::Reflect::ShortName<T>());
        }
        if (found->EventType() != std::type_index(typeid(T)))
            throw QuillborneFrameworkException(InputEventClasses::TakenText(Engine::Reflect::ShortName<T>()));
        return std::static_pointer_cast<InputDispatcher<T>>(std::move(found));
    }

    static inline InputEventCallBacks s_OnEventDispatch;
};

}  // namespace Quillborne::Framework::UI
