// One argument of composite formatting, type-erased without allocating: numbers by value, text by
// view, objects with a ToString() member by address.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace Quillborne::Framework::Utility {

class FormatArg;

namespace Detail {

template <typename T>
concept HasToString = requires(const T& value) { value.ToString(); } &&
                      std::constructible_from<std::string, decltype(std::declval<const T&>().ToString())>;

// Character types other than char have no text form here; bool and char format as themselves.
template <typename T>
concept Integer = std::is_integral_v<T> && !std::same_as<T, bool> && !std::same_as<T, char> &&
                  !std::same_as<T, wchar_t> && !std::same_as<T, char8_t> && !std::same_as<T, char16_t> &&
                  !std::same_as<T, char32_t>;

template <typename T>
concept CharArray = std::is_array_v<T> && (std::extent_v<T> > 0) &&
                    std::same_as<std::remove_cv_t<std::remove_extent_t<T>>, char>;

template <typename T>
concept CString = std::same_as<T, const char*> || std::same_as<T, char*>;

template <typename T>
concept ObjectPointer = std::is_pointer_v<T> && HasToString<std::remove_cv_t<std::remove_pointer_t<T>>>;

template <typename T>
concept SmartObjectPointer = !HasToString<T> && requires(const T& p) {
    { p.get() } -> ObjectPointer;
};

template <typename T>
concept FormattableValue =
    std::same_as<T, FormatArg> || std::same_as<T, std::nullptr_t> || std::same_as<T, bool> ||
    std::same_as<T, char> || Integer<T> || std::is_floating_point_v<T> || std::is_enum_v<T> ||
    std::same_as<T, std::string> || std::same_as<T, std::string_view> || CString<T> || CharArray<T> ||
    HasToString<T> || ObjectPointer<T> || SmartObjectPointer<T>;

// Kinds a FormatArg keeps only the address of.
template <typename T>
concept HeldByAddress = std::same_as<T, std::string> || HasToString<T> || SmartObjectPointer<T>;

}  // namespace Detail

template <typename T>
concept Formattable = Detail::FormattableValue<std::remove_cv_t<T>>;

class FormatArg {
public:
    // Formats as nothing, as a null object does.
    constexpr FormatArg() noexcept = default;

    // Implicit so that an argument list can be written as {1, "name", 2.5f}.
    template <typename T>
        requires(Formattable<T> && !std::same_as<std::remove_cv_t<T>, FormatArg>)
    FormatArg(const T& value) noexcept
    {
        Assign<std::remove_cv_t<T>>(value);
    }

    // A temporary string or object would be gone before the argument is formatted.
    template <typename T>
        requires(Formattable<T> && Detail::HeldByAddress<std::remove_cv_t<T>>)
    FormatArg(const T&& value) = delete;

    // Appends the value's text under a standard format string ("d2", "F2", "X8", ...; empty for the
    // general form). Text, characters and bools ignore the format string. Throws
    // QuillborneFrameworkException for a format string the value does not take.
    void AppendTo(std::string& out, std::string_view formatString) const;

private:
    enum class Kind : std::uint8_t { Null, Signed, Unsigned, Single, Double, Bool, Char, Text, Object };
    using AppendFn = void (*)(const void* object, std::string& out);
    struct TextRef {
        const char* data;
        std::size_t size;
    };
    struct ObjectRef {
        const void* object;
        AppendFn append;
    };

    template <typename U>
    void Assign(const U& value) noexcept
    {
        if constexpr (std::same_as<U, std::nullptr_t>) {
        } else if constexpr (std::same_as<U, bool>) {
            m_Kind = Kind::Bool;
            m_Bool = value;
        } else if constexpr (std::same_as<U, char>) {
            m_Kind = Kind::Char;
            m_Char = value;
        } else if constexpr (Detail::Integer<U>) {
            m_Width = static_cast<std::uint8_t>(sizeof(U));
            if constexpr (std::is_signed_v<U>) {
                m_Kind = Kind::Signed;
                m_Signed = value;
            } else {
                m_Kind = Kind::Unsigned;
                m_Unsigned = value;
            }
        } else if constexpr (std::same_as<U, float>) {
            m_Kind = Kind::Single;
            m_Single = value;
        } else if constexpr (std::is_floating_point_v<U>) {
            m_Kind = Kind::Double;
            m_Double = static_cast<double>(value);
        } else if constexpr (std::is_enum_v<U>) {
            // An enum is its number; a char-based one still formats as a number, not a character.
            using Underlying = std::underlying_type_t<U>;
            using Number = std::conditional_t<
                std::same_as<Underlying, char> || std::same_as<Underlying, bool>,
                std::conditional_t<std::is_signed_v<Underlying>, signed char, unsigned char>, Underlying>;
            Assign<Number>(static_cast<Number>(value));
        } else if constexpr (std::same_as<U, std::string> || std::same_as<U, std::string_view>) {
            SetText(value.data(), value.size());
        } else if constexpr (Detail::CString<U>) {
            if (value != nullptr) SetText(value, std::char_traits<char>::length(value));
        } else if constexpr (Detail::CharArray<U>) {
            std::size_t size = 0;
            while (size < std::extent_v<U> && value[size] != '\0') ++size;
            SetText(value, size);
        } else if constexpr (Detail::HasToString<U>) {
            SetObject(&value);
        } else if constexpr (Detail::ObjectPointer<U>) {
            if (value != nullptr) SetObject(value);
        } else {
            if (auto* object = value.get()) SetObject(object);
        }
    }

    void SetText(const char* data, std::size_t size) noexcept
    {
        m_Kind = Kind::Text;
        m_Text = {data, size};
    }

    template <typename O>
    void SetObject(const O* object) noexcept
    {
        m_Kind = Kind::Object;
        m_Object = {static_cast<const void*>(object), &AppendObject<std::remove_cv_t<O>>};
    }

    template <typename O>
    static void AppendObject(const void* object, std::string& out)
    {
        AppendReturned(out, static_cast<const O*>(object)->ToString());
    }

    template <typename R>
    static void AppendReturned(std::string& out, const R& text)
    {
        if constexpr (std::is_pointer_v<R>) {
            if (text != nullptr) out += text;
        } else if constexpr (std::is_convertible_v<const R&, std::string_view>) {
            out += std::string_view(text);
        } else {
            out += std::string(text);
        }
    }

    union {
        std::int64_t m_Signed;
        std::uint64_t m_Unsigned = 0;
        float m_Single;
        double m_Double;
        bool m_Bool;
        char m_Char;
        TextRef m_Text;
        ObjectRef m_Object;
    };
    Kind m_Kind = Kind::Null;
    std::uint8_t m_Width = 0;  // bytes of an integer: negative hex is the two's complement of this width
};

}  // namespace Quillborne::Framework::Utility
