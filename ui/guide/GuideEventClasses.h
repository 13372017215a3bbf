// The closed list of application event classes that guide table rows may send and wait for,
// filled by our code: GuideEventClasses::Register<MyEventArgs>("Quillborne.Player"). A row
// names a class by its full name ("Quillborne.Player.ShopOpenedEventArgs") or with its library
// ("Quillborne.Player.ShopOpenedEventArgs, Quillborne.Player"), matched exactly. The values
// a row sends go to the class's Fill, each after a type name that must name the type of that
// parameter ("System.Int32", "int", ...); every value is parsed and checked before an event
// is taken from the pool.
#pragma once

#include "kernel/event/EventArgs.h"
#include "kernel/reference/ReferencePool.h"
#include "platform/reflect/TypeName.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace Quillborne::Framework::UI {

class GuideEventClasses {
public:
    GuideEventClasses() = delete;

    // The library name of the framework's own classes.
    static constexpr std::string_view FrameworkLibrary = "Quillborne.Framework";

    // The value types a row may name, each with its names.
    enum class ValueType { Int32, Int64, Single, Double, Boolean, String };
    using Value = std::variant<int, std::int64_t, float, double, bool, std::string>;

    // An event made from a row's pieces, or the reason none was made.
    struct Made {
        AppEventArgs* event = nullptr;
        std::string error;
    };

    struct Entry {
        std::string fullName;
        std::string libraryName;
        int eventId = 0;
        // pieces: the (type name, value) texts after the class name.
        std::function<Made(std::span<const std::string> pieces)> make;
    };

    template <class T>
    static void Register(std::string_view libraryName)
    {
        static_assert(std::derived_from<T, AppEventArgs> && std::default_initializable<T>,
                      "guide events are application events made without arguments");
        Add(Entry{std::string(Engine::Reflect::FullName<T>()), std::string(libraryName), T::EventId,
                  [](std::span<const std::string> pieces) { return Make<T>(pieces); }});
    }

    // The entry a row's name picks, or null.
    static const Entry* Find(std::string_view name);
    // The reason a name picks no entry: a value or input class that is no application event
    // ("class: X not inherit from AppEventArgs"), or no class at all.
    static std::string NotFoundText(std::string_view name);

    // The type a name gives, or none.
    static std::optional<ValueType> FindValueType(std::string_view name);
    // A value of that type from its text, whatever the locale; none when it does not parse.
    static std::optional<Value> Parse(ValueType type, std::string_view text);

private:
    static void Add(Entry entry);

    template <typename A>
    static constexpr ValueType TypeOf()
    {
        using D = std::remove_cvref_t<A>;
        if constexpr (std::is_same_v<D, int>) return ValueType::Int32;
        else if constexpr (std::is_same_v<D, std::int64_t>) return ValueType::Int64;
        else if constexpr (std::is_same_v<D, float>) return ValueType::Single;
        else if constexpr (std::is_same_v<D, double>) return ValueType::Double;
        else if constexpr (std::is_same_v<D, bool>) return ValueType::Boolean;
        else {
            static_assert(std::is_same_v<D, std::string>, "Fill takes int, int64, float, double, bool or string values");
            return ValueType::String;
        }
    }

    template <typename M>
    struct FillOf;
    template <typename C, typename... A>
    struct FillOf<void (C::*)(A...)> {
        using Args = std::tuple<std::remove_cvref_t<A>...>;
    };

    // Parses pieces into Args, in order; the error names the first piece that does not fit.
    template <typename Args, std::size_t... I>
    static std::optional<Args> ParseAll(std::span<const std::string> pieces, std::string& error, std::index_sequence<I...>)
    {
        Args args;
        const bool ok = (ParseOne<std::tuple_element_t<I, Args>>(pieces, I, std::get<I>(args), error) && ...);
        if (!ok) return std::nullopt;
        return args;
    }

    template <typename A>
    static bool ParseOne(std::span<const std::string> pieces, std::size_t index, A& out, std::string& error)
    {
        const std::string& typeName = pieces[2 * index];
        const std::string& text = pieces[2 * index + 1];
        const std::optional<ValueType> named = FindValueType(typeName);
        if (!named) {
            error = "no value type is named \"" + typeName + "\"";
            return false;
        }
        if (*named != TypeOf<A>()) {
            error = "value " + std::to_string(index) + " is given as " + typeName + ", which Fill does not take there";
            return false;
        }
        std::optional<Value> value = Parse(*named, text);
        if (!value) {
            error = "\"" + text + "\" is no " + typeName;
            return false;
        }
        out = std::get<A>(std::move(*value));
        return true;
    }

    template <class T>
    static Made Make(std::span<const std::string> pieces)
    {
        if (pieces.empty()) return {ReferencePool::Acquire<T>(), {}};
        if constexpr (requires { &T::Fill; }) {
            using Args = typename FillOf<decltype(&T::Fill)>::Args;
            constexpr std::size_t arity = std::tuple_size_v<Args>;
            if (pieces.size() != 2 * arity)
                return {nullptr, "Fill takes " + std::to_string(arity) + " values, the row gives " + std::to_string(pieces.size()) +
                                     " pieces (a type name and a value each)"};
            std::string error;
            std::optional<Args> args = ParseAll<Args>(pieces, error, std::make_index_sequence<arity>());
            if (!args) return {nullptr, error};
            T* event = ReferencePool::Acquire<T>();
            try {
                std::apply([event](auto&&... values) { event->Fill(std::move(values)...); }, std::move(*args));
            } catch (const std::exception& e) {
                ReferencePool::Release(event);
                return {nullptr, std::string("Fill failed: ") + e.what()};
            }
            return {event, {}};
        } else {
            return {nullptr, "the class has no Fill for the row's values"};
        }
    }
};

}  // namespace Quillborne::Framework::UI
