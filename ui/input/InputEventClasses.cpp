/*
 * Maps class names to what is needed to work with an event class by name: its type, a maker for
 * its dispatcher and, for concrete UI events, a key builder. The table is built on first use and
 * shared by Find() and Add(). Entries are added but never erased or overwritten here, so a pointer
 * returned by Find() stays valid while other classes are added.
 */
#include "ui/input/InputEventClasses.h"

#include "kernel/base/QuillborneFrameworkException.h"
#include "platform/reflect/TypeName.h"
#include "ui/input/InputDispatcher.h"
#include "ui/input/InputUILongPressEvent.h"
#include "ui/input/InputUIOnBeginDragEvent.h"
#include "ui/input/InputUIOnClickEvent.h"
#include "ui/input/InputUIOnDragEvent.h"
#include "ui/input/InputUIOnEndDragEvent.h"
#include "ui/input/InputUIOnMouseEvent.h"
#include "ui/input/InputUIOnScrollEvent.h"

namespace Quillborne::Framework::UI {
namespace {

using Classes = std::map<std::string, InputEventClasses::Entry, std::less<>>;

template <typename T>
void AddClass(Classes& classes)
{
    // The maker only runs when a dispatcher is asked for; listing a class creates none.
    InputEventClasses::Entry entry{std::type_index(typeid(T)), [] { return std::make_shared<InputDispatcher<T>>(); }, {}};
    // The mouse event's GetEventKey() takes an extra bool, fixed to true here. InputUIEventBase
    // matches neither branch, so its eventKey stays empty and must be tested before it is called.
    if constexpr (std::is_same_v<T, InputUIOnMouseEvent>)
        entry.eventKey = [](std::string_view name, std::string_view comp, std::optional<std::string_view> pram) {
            return InputUIOnMouseEvent::GetEventKey(name, comp, true, pram);
        };
    else if constexpr (!std::is_same_v<T, InputUIEventBase>)
        entry.eventKey = [](std::string_view name, std::string_view comp, std::optional<std::string_view> pram) {
            return T::GetEventKey(name, comp, pram);
        };
    classes.emplace(Engine::Reflect::ShortName<T>(), std::move(entry));
}

// A function-local static, so Add() finds the built-in classes already listed even when it runs
// during static initialisation.
Classes& AllClasses()
{
    static Classes classes = [] {
        Classes made;
        AddClass<InputUIEventBase>(made);
        AddClass<InputUIOnClickEvent>(made);
        AddClass<InputUILongPressEvent>(made);
        AddClass<InputUIOnMouseEvent>(made);
        AddClass<InputUIOnScrollEvent>(made);
        AddClass<InputUIOnBeginDragEvent>(made);
        AddClass<InputUIOnDragEvent>(made);
        AddClass<InputUIOnEndDragEvent>(made);
        // Dispatcher classes are known by name so that naming one is told apart from a typo.
        made.emplace("IInputDispatcher", InputEventClasses::Entry{std::type_index(typeid(IInputDispatcher)), {}, {}});
        // InputDispatcher is a template without a type of its own, so the entry carries the
        // interface's type.
        made.emplace("InputDispatcher", InputEventClasses::Entry{std::type_index(typeid(IInputDispatcher)), {}, {}});
        return made;
    }();
    return classes;
}

}  // namespace

const InputEventClasses::Entry* InputEventClasses::Find(std::string_view name)
{
    const Classes& classes = AllClasses();
    auto found = classes.find(name);
    return found == classes.end() ? nullptr : &found->second;
}

void InputEventClasses::Add(std::string_view name, Entry entry)
{
    Classes& classes = AllClasses();
    auto found = classes.find(name);
    if (found == classes.end()) {
        classes.emplace(std::string(name), std::move(entry));
        return;
    }
    // Only the types are compared: for the same class the first entry stays and the new one's
    // functions are dropped.
    if (found->second.type != entry.type) throw QuillborneFrameworkException(TakenText(name));
}

std::string InputEventClasses::TakenText(std::string_view name)
{
    return std::string(name) + " names another input event class!";
}

}  // namespace Quillborne::Framework::UI
