// Typed value holders: the named data of data nodes and state machines. A `Variable` is shared
// (std::shared_ptr) so every holder sees changes made in place.
#pragma once

#include "kernel/base/QuillborneFrameworkException.h"
#include "kernel/variable/Decimal.h"
#include "platform/engine/Math.h"
#include "platform/engine/ObjectHandle.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/assets/Texture2D.h"

#include <any>
#include <chrono>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Quillborne::Framework {

// Gives named data one interface whatever its type. `Variable` is the type-erased face;
// `VariableOf<T>` implements it over a single stored value, and the Var classes give each kind a
// name of its own. Data enters either typed, through a constructor or `Value`, or boxed in a
// std::any through `SetValue`, which demands exactly the held type and otherwise leaves by
// throwing. Names and texts come from `Detail::VariableKind<T>`, so a new kind that needs its own
// wording gets a specialisation there and no change to the holders.
class Variable {
public:
    // Virtual because holders own variables through the base; deleting one must also destroy the
    // derived value, such as a string or a byte vector.
    virtual ~Variable() = default;

    // The held value's C++ type.
    virtual const std::type_info& Type() const = 0;
    // Display name of the value kind ("Int32", "String", ...).
    virtual std::string TypeName() const = 0;
    // The result is a copy in a box: changing it leaves the variable as it was. To change a
    // variable through this interface, hand a value to `SetValue`.
    virtual std::any GetValue() const = 0;
    // A value of another kind throws QuillborneFrameworkException.
    virtual void SetValue(const std::any& value) = 0;
    // Back to the default value of the held type.
    virtual void Reset() = 0;
    // Text of the value; "<Null>" for a missing reference value.
    virtual std::string ToString() const = 0;

protected:
    // Construction and copying are protected so that code holding a `Variable&` cannot assign
    // through the base, which would leave the derived value uncopied. Concrete kinds can still be
    // copied as a whole.
    Variable() = default;
    Variable(const Variable&) = default;
    Variable& operator=(const Variable&) = default;
};

namespace Detail {

// Name and text of each value kind. Known kinds are defined in Variable.cpp; any other type
// falls back to its short C++ name and, where it has one, its formatted text.
template <typename T>
struct VariableKind {
    // Both functions are static and reached from `VariableOf<T>` alone, so adding a specialisation
    // changes `TypeName` and `ToString` of that kind without touching stored data.
    static std::string Name();
    static std::string Text(const T& value);
};

std::string ShortTypeName(const std::type_info& type);
std::string FullTypeName(const std::type_info& type);
// Does not return, so a failed `SetValue` leaves the old value in place.
[[noreturn]] void ThrowWrongKind(const std::type_info& expected, const std::type_info& actual);

}  // namespace Detail

using DateTime = std::chrono::system_clock::time_point;
using EngineObject = Engine::ObjectHandle<Engine::Trackable>;
using SceneObjectHandle = Engine::ObjectHandle<Engine::SceneObject>;
using TransformHandle = Engine::ObjectHandle<Engine::Transform>;
using TextureHandle = Engine::ObjectHandle<Engine::Texture2D>;
using MaterialHandle = Engine::ObjectHandle<Engine::Material>;

// Holds one `T` by value. The kind is fixed at compile time; the value may change at run time, but
// not its type.
template <typename T>
class VariableOf : public Variable {
public:
    using ValueType = T;

    VariableOf() = default;
    // Deliberately usable as an implicit conversion, so a plain value can be passed where a
    // variable is expected. The argument is taken by value and moved, which saves a copy for
    // temporaries.
    VariableOf(T value) : m_Value(std::move(value)) {}

    const T& Value() const { return m_Value; }
    // Edits through this reference happen in place, so everyone sharing the object sees them at
    // once. The reference is valid for as long as the variable itself.
    T& Value() { return m_Value; }
    void Value(T value) { m_Value = std::move(value); }

    // This is the type of the holder, not of boxed contents: a `VarObject` containing an int still
    // answers typeid(std::any).
    const std::type_info& Type() const override { return typeid(T); }
    std::string TypeName() const override { return Detail::VariableKind<T>::Name(); }

    std::any GetValue() const override
    {
        // A held std::any is returned as it is, so callers cast straight to its contents; an empty
        // one comes back empty.
        if constexpr (std::is_same_v<T, std::any>) {
            return m_Value;
        } else {
            return std::any(m_Value);
        }
    }

    void SetValue(const std::any& value) override
    {
        // Takes whatever is given, an empty value included, so this kind has no wrong-kind
        // failure.
        if constexpr (std::is_same_v<T, std::any>) {
            m_Value = value;
        } else {
            // The pointer form of any_cast yields null on a mismatch instead of throwing. The
            // match is exact, with no widening or conversion: an std::int32_t offered to `VarLong`
            // is refused, and so is std::any("abc") offered to `VarString`, because that box holds
            // a const char*.
            if (const T* held = std::any_cast<T>(&value)) {
                m_Value = *held;
                return;
            }
            // Empty input counts as null for the handle kinds alone. For other kinds it falls
            // through to the throw, where `value.type()` is typeid(void).
            if constexpr (IsHandle) {
                // A missing object is the null of a handle kind.
                if (!value.has_value()) {
                    m_Value = T();
                    return;
                }
            }
            Detail::ThrowWrongKind(typeid(T), value.type());
        }
    }

    // Value-initialises: numbers become 0, bool becomes false, strings and byte vectors become
    // empty.
    void Reset() override { m_Value = T(); }

    // Implicit to the held value; std::any is left out since it would take part in every
    // conversion.
    operator T() const
        requires(!std::is_same_v<T, std::any>)
    {
        // Returns a copy; for strings and vectors `Value()` reads the same data without one.
        return m_Value;
    }

    std::string ToString() const override { return Detail::VariableKind<T>::Text(m_Value); }

protected:
    // Decides which kinds accept an empty std::any in `SetValue`. A handle alias added above has
    // to be listed here as well, or clearing it with an empty value throws.
    static constexpr bool IsHandle = std::is_same_v<T, EngineObject> || std::is_same_v<T, SceneObjectHandle> ||
                                     std::is_same_v<T, TransformHandle> || std::is_same_v<T, TextureHandle> ||
                                     std::is_same_v<T, MaterialHandle>;

    // The braces matter for scalars: without them a default-constructed `VarInt` would hold an
    // indeterminate number.
    T m_Value{};
};

// ---- The Var family: one class per value kind, implicit from and to the held value ----

class VarBool : public VariableOf<bool> { public: using VariableOf::VariableOf; };
// The constructor converts its argument, while `SetValue` does not: VarByte(300) stores 44 (300 -
// 256), but a boxed int is refused whatever its size.
class VarByte : public VariableOf<std::uint8_t> { public: using VariableOf::VariableOf; };
class VarSByte : public VariableOf<std::int8_t> { public: using VariableOf::VariableOf; };
// One UTF-16 code unit. A character that needs a surrogate pair does not fit here and belongs in
// `VarChars`.
class VarChar : public VariableOf<char16_t> { public: using VariableOf::VariableOf; };
class VarShort : public VariableOf<std::int16_t> { public: using VariableOf::VariableOf; };
class VarUShort : public VariableOf<std::uint16_t> { public: using VariableOf::VariableOf; };
class VarInt : public VariableOf<std::int32_t> { public: using VariableOf::VariableOf; };
class VarUInt : public VariableOf<std::uint32_t> { public: using VariableOf::VariableOf; };
class VarLong : public VariableOf<std::int64_t> { public: using VariableOf::VariableOf; };
class VarULong : public VariableOf<std::uint64_t> { public: using VariableOf::VariableOf; };
// A boxed literal must carry the suffix: std::any(1.5) holds a double and is refused,
// std::any(1.5f) is accepted.
class VarFloat : public VariableOf<float> { public: using VariableOf::VariableOf; };
class VarDouble : public VariableOf<double> { public: using VariableOf::VariableOf; };
class VarDecimal : public VariableOf<Decimal> { public: using VariableOf::VariableOf; };
class VarDateTime : public VariableOf<DateTime> { public: using VariableOf::VariableOf; };
// VarString("abc") compiles, but initialising with `= "abc"` does not, since that would take two
// user-defined conversions in a row.
class VarString : public VariableOf<std::string> { public: using VariableOf::VariableOf; };
class VarBytes : public VariableOf<std::vector<std::uint8_t>> { public: using VariableOf::VariableOf; };
class VarChars : public VariableOf<std::u16string> { public: using VariableOf::VariableOf; };
class VarColor : public VariableOf<Engine::Color> { public: using VariableOf::VariableOf; };
class VarColor32 : public VariableOf<Engine::Color32> { public: using VariableOf::VariableOf; };
class VarVector2 : public VariableOf<Engine::Vector2> { public: using VariableOf::VariableOf; };
class VarVector3 : public VariableOf<Engine::Vector3> { public: using VariableOf::VariableOf; };
class VarVector4 : public VariableOf<Engine::Vector4> { public: using VariableOf::VariableOf; };
class VarQuaternion : public VariableOf<Engine::Quaternion> { public: using VariableOf::VariableOf; };
class VarRect : public VariableOf<Engine::Rect> { public: using VariableOf::VariableOf; };
// Accepts exactly this handle type from `SetValue`; a boxed `SceneObjectHandle` is a different
// type and is refused.
class VarEngineObject : public VariableOf<EngineObject> { public: using VariableOf::VariableOf; };
class VarSceneObject : public VariableOf<SceneObjectHandle> { public: using VariableOf::VariableOf; };
class VarTransform : public VariableOf<TransformHandle> { public: using VariableOf::VariableOf; };
class VarMaterial : public VariableOf<MaterialHandle> { public: using VariableOf::VariableOf; };
class VarTexture : public VariableOf<TextureHandle> { public: using VariableOf::VariableOf; };

// Any value at all: constructors only, since a conversion to std::any would swallow everything.
class VarObject : public VariableOf<std::any> {
public:
    using VariableOf::VariableOf;
};

// ---- Kinds ----

namespace Detail {

// These declarations have to be visible to each user of a kind; otherwise the compiler would
// instantiate the generic fallback below in place of the body in Variable.cpp. A newly specialised
// kind needs its pair here and its definitions there.
template <> std::string VariableKind<bool>::Name();
template <> std::string VariableKind<bool>::Text(const bool&);
template <> std::string VariableKind<std::uint8_t>::Name();
template <> std::string VariableKind<std::uint8_t>::Text(const std::uint8_t&);
template <> std::string VariableKind<std::int8_t>::Name();
template <> std::string VariableKind<std::int8_t>::Text(const std::int8_t&);
template <> std::string VariableKind<char16_t>::Name();
template <> std::string VariableKind<char16_t>::Text(const char16_t&);
template <> std::string VariableKind<std::int16_t>::Name();
template <> std::string VariableKind<std::int16_t>::Text(const std::int16_t&);
template <> std::string VariableKind<std::uint16_t>::Name();
template <> std::string VariableKind<std::uint16_t>::Text(const std::uint16_t&);
template <> std::string VariableKind<std::int32_t>::Name();
template <> std::string VariableKind<std::int32_t>::Text(const std::int32_t&);
template <> std::string VariableKind<std::uint32_t>::Name();
template <> std::string VariableKind<std::uint32_t>::Text(const std::uint32_t&);
template <> std::string VariableKind<std::int64_t>::Name();
template <> std::string VariableKind<std::int64_t>::Text(const std::int64_t&);
template <> std::string VariableKind<std::uint64_t>::Name();
template <> std::string VariableKind<std::uint64_t>::Text(const std::uint64_t&);
template <> std::string VariableKind<float>::Name();
template <> std::string VariableKind<float>::Text(const float&);
template <> std::string VariableKind<double>::Name();
template <> std::string VariableKind<double>::Text(const double&);
template <> std::string VariableKind<Decimal>::Name();
template <> std::string VariableKind<Decimal>::Text(const Decimal&);
template <> std::string VariableKind<DateTime>::Name();
template <> std::string VariableKind<DateTime>::Text(const DateTime&);
template <> std::string VariableKind<std::string>::Name();
template <> std::string VariableKind<std::string>::Text(const std::string&);
template <> std::string VariableKind<std::vector<std::uint8_t>>::Name();
template <> std::string VariableKind<std::vector<std::uint8_t>>::Text(const std::vector<std::uint8_t>&);
template <> std::string VariableKind<std::u16string>::Name();
template <> std::string VariableKind<std::u16string>::Text(const std::u16string&);
template <> std::string VariableKind<Engine::Color>::Name();
template <> std::string VariableKind<Engine::Color>::Text(const Engine::Color&);
template <> std::string VariableKind<Engine::Color32>::Name();
template <> std::string VariableKind<Engine::Color32>::Text(const Engine::Color32&);
template <> std::string VariableKind<Engine::Vector2>::Name();
template <> std::string VariableKind<Engine::Vector2>::Text(const Engine::Vector2&);
template <> std::string VariableKind<Engine::Vector3>::Name();
template <> std::string VariableKind<Engine::Vector3>::Text(const Engine::Vector3&);
template <> std::string VariableKind<Engine::Vector4>::Name();
template <> std::string VariableKind<Engine::Vector4>::Text(const Engine::Vector4&);
template <> std::string VariableKind<Engine::Quaternion>::Name();
template <> std::string VariableKind<Engine::Quaternion>::Text(const Engine::Quaternion&);
template <> std::string VariableKind<Engine::Rect>::Name();
template <> std::string VariableKind<Engine::Rect>::Text(const Engine::Rect&);
template <> std::string VariableKind<std::any>::Name();
template <> std::string VariableKind<std::any>::Text(const std::any&);
template <> std::string VariableKind<EngineObject>::Name();
template <> std::string VariableKind<EngineObject>::Text(const EngineObject&);
template <> std::string VariableKind<SceneObjectHandle>::Name();
template <> std::string VariableKind<SceneObjectHandle>::Text(const SceneObjectHandle&);
template <> std::string VariableKind<TransformHandle>::Name();
template <> std::string VariableKind<TransformHandle>::Text(const TransformHandle&);
template <> std::string VariableKind<TextureHandle>::Name();
template <> std::string VariableKind<TextureHandle>::Text(const TextureHandle&);
template <> std::string VariableKind<MaterialHandle>::Name();
template <> std::string VariableKind<MaterialHandle>::Text(const MaterialHandle&);

// Reached for types without a specialisation above; the name is then derived from the C++ type.
template <typename T>
std::string VariableKind<T>::Name()
{
    return ShortTypeName(typeid(T));
}

template <typename T>
std::string VariableKind<T>::Text(const T& value)
{
    // Tested at compile time on a const reference, so a `ToString` that is not a const member does
    // not count.
    if constexpr (requires { value.ToString(); }) {
        // The explicit conversion also admits a `ToString` that returns a string view or a C
        // string.
        return std::string(value.ToString());
    } else {
        // Without a formatter the text names the type, so two different values of it read the
        // same.
        return FullTypeName(typeid(T));
    }
}

}  // namespace Detail

}  // namespace Quillborne::Framework
