// The closed list of event classes a dispatcher can be made for by name. Our code fills it:
// the UI event classes are in it from the start, game code adds its operation event classes
// with InputManager::RegisterEventClass<T>(). Names are class names without namespace.
#pragma once

#include "ui/input/IInputDispatcher.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

namespace Quillborne::Framework::UI {

class InputEventClasses {
public:
    InputEventClasses() = delete;

    struct Entry {
        std::type_index type;
        // Makes the dispatcher of the class; empty for the dispatcher classes themselves.
        std::function<std::shared_ptr<IInputDispatcher>()> makeDispatcher;
        // GetEventKey(UIName, ComponentName, pram) of a UI event class; empty for the others.
        std::function<std::string(std::string_view, std::string_view, std::optional<std::string_view>)> eventKey;
    };

    // Null for a name no code registered.
    static const Entry* Find(std::string_view name);

    // Adds a class under its name; the same class again changes nothing. Another class under
    // a name already taken throws QuillborneFrameworkException.
    static void Add(std::string_view name, Entry entry);
    // The text of that failure.
    static std::string TakenText(std::string_view name);
};

}  // namespace Quillborne::Framework::UI
