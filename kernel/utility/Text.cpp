// Composite formatting over one reused builder per thread, type full names and byte-count texts.
#include "kernel/utility/Text.h"

#include "kernel/base/QuillborneFrameworkException.h"

namespace Quillborne::Framework::Utility {

namespace {

constexpr std::size_t kBuilderCapacity = 1024;
// A builder that once held a huge text gives the memory back instead of keeping it for the
// thread's whole life.
constexpr std::size_t kBuilderKeepLimit = 64 * 1024;
// Digits of an index or an alignment stop being read here; more digits are a syntax error.
constexpr int kNumberLimit = 1000000;

std::string MakeBuilder()
{
    std::string builder;
    builder.reserve(kBuilderCapacity);
    return builder;
}

// Trivially destructible, so still readable while the thread's other thread-locals are destroyed.
thread_local bool s_BuilderInUse = false;
thread_local bool s_BuilderGone = false;

// The thread's builder. It marks itself gone at thread exit: a thread-local destructor that runs
// later and formats (a log line, say) then gets a local buffer instead of a destroyed string.
struct CachedStringBuilder {
    std::string text = MakeBuilder();
    CachedStringBuilder() = default;
    CachedStringBuilder(const CachedStringBuilder&) = delete;
    CachedStringBuilder& operator=(const CachedStringBuilder&) = delete;
    ~CachedStringBuilder() { s_BuilderGone = true; }
};

thread_local CachedStringBuilder s_CachedStringBuilder;

[[noreturn]] void ThrowBadFormat()
{
    throw QuillborneFrameworkException("Input string was not in a correct format.");
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Width as the runtime counts it, in UTF-16 code units: one per code point, two beyond the BMP.
std::size_t TextWidth(std::string_view text)
{
    std::size_t width = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80) ++width;
        if (byte >= 0xF0) ++width;
    }
    return width;
}

// A format string whose braces were doubled, with each pair made one.
std::string Unescape(std::string_view text)
{
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        plain += text[i];
        if (text[i] == '{' || text[i] == '}') ++i;
    }
    return plain;
}

// Marks the thread's builder busy for one call, also when an argument's ToString() throws.
class BuilderLease {
public:
    BuilderLease() { s_BuilderInUse = true; }
    ~BuilderLease() { s_BuilderInUse = false; }
    BuilderLease(const BuilderLease&) = delete;
    BuilderLease& operator=(const BuilderLease&) = delete;
};

}  // namespace

void Text::AppendFormat(std::string& builder, std::string_view format, std::span<const FormatArg> args)
{
    const std::size_t len = format.size();
    std::size_t pos = 0;
    while (true) {
        // Literal text up to the next item, doubled braces standing for one.
        while (pos < len) {
            std::size_t next = pos;
            while (next < len && format[next] != '{' && format[next] != '}') ++next;
            builder.append(format.data() + pos, next - pos);
            pos = next;
            if (pos == len) break;
            const char brace = format[pos];
            if (pos + 1 < len && format[pos + 1] == brace) {
                builder += brace;
                pos += 2;
                continue;
            }
            if (brace == '}') ThrowBadFormat();
            break;
        }
        if (pos == len) return;

        ++pos;  // the item's '{'
        if (pos == len || !IsDigit(format[pos])) ThrowBadFormat();
        char ch = format[pos];
        int index = 0;
        do {
            index = index * 10 + (ch - '0');
            if (++pos == len) ThrowBadFormat();
            ch = format[pos];
        } while (IsDigit(ch) && index < kNumberLimit);
        if (static_cast<std::size_t>(index) >= args.size())
            throw QuillborneFrameworkException(
                "Index (zero based) must be greater than or equal to zero and less than the size of the argument "
                "list.");

        while (pos < len && (ch = format[pos]) == ' ') ++pos;
        bool leftJustify = false;
        int width = 0;
        if (ch == ',') {
            ++pos;
            while (pos < len && format[pos] == ' ') ++pos;
            if (pos == len) ThrowBadFormat();
            ch = format[pos];
            if (ch == '-') {
                leftJustify = true;
                if (++pos == len) ThrowBadFormat();
                ch = format[pos];
            }
            if (!IsDigit(ch)) ThrowBadFormat();
            do {
                width = width * 10 + (ch - '0');
                if (++pos == len) ThrowBadFormat();
                ch = format[pos];
            } while (IsDigit(ch) && width < kNumberLimit);
        }
        while (pos < len && (ch = format[pos]) == ' ') ++pos;

        std::string_view spec;
        std::string unescaped;
        if (ch == ':') {
            const std::size_t start = ++pos;
            bool escaped = false;
            while (true) {
                if (pos == len) ThrowBadFormat();
                ch = format[pos++];
                if (ch == '{') {
                    if (pos < len && format[pos] == '{') {
                        ++pos;
                        escaped = true;
                    } else {
                        ThrowBadFormat();
                    }
                } else if (ch == '}') {
                    if (pos < len && format[pos] == '}') {
                        ++pos;
                        escaped = true;
                    } else {
                        --pos;
                        break;
                    }
                }
            }
            spec = format.substr(start, pos - start);
            if (escaped) {
                unescaped = Unescape(spec);
                spec = unescaped;
            }
        }
        if (ch != '}') ThrowBadFormat();
        ++pos;

        const std::size_t start = builder.size();
        args[static_cast<std::size_t>(index)].AppendTo(builder, spec);
        if (width > 0) {
            const std::size_t written = TextWidth(std::string_view(builder).substr(start));
            if (written < static_cast<std::size_t>(width)) {
                const std::size_t pad = static_cast<std::size_t>(width) - written;
                if (leftJustify) builder.append(pad, ' ');
                else builder.insert(start, pad, ' ');
            }
        }
    }
}

std::string Text::Format(std::string_view format, std::span<const FormatArg> args)
{
    if (s_BuilderInUse || s_BuilderGone) {
        // Either an argument's ToString() is formatting on this thread while the builder holds the
        // outer text, which reusing it would overwrite, or the thread is ending.
        std::string local;
        AppendFormat(local, format, args);
        return local;
    }
    BuilderLease lease;
    std::string& builder = s_CachedStringBuilder.text;
    builder.clear();
    AppendFormat(builder, format, args);
    std::string text(builder);
    if (builder.capacity() > kBuilderKeepLimit) builder = MakeBuilder();
    return text;
}

std::string Text::Format(const char* format, std::span<const FormatArg> args)
{
    return Format(CheckedFormat(format), args);
}

std::string Text::Format(std::string_view format, const FormatArg* args, std::size_t count)
{
    if (args == nullptr) throw QuillborneFrameworkException("Args is invalid.");
    return Format(format, std::span<const FormatArg>(args, count));
}

std::string_view Text::CheckedFormat(const char* format)
{
    if (format == nullptr) throw QuillborneFrameworkException("Format is invalid.");
    return format;
}

std::string Text::GetFullName(const std::type_info* type, std::string_view name)
{
    if (type == nullptr) throw QuillborneFrameworkException("Type is invalid.");
    return JoinName(Engine::Reflect::FullNameOf(*type), name);
}

std::string Text::GetFullName(const std::type_info* type, const char* name)
{
    return GetFullName(type, name != nullptr ? std::string_view(name) : std::string_view());
}

std::string Text::JoinName(std::string_view fullName, std::string_view name)
{
    std::string joined;
    joined.reserve(fullName.size() + 1 + name.size());
    joined += fullName;
    if (!name.empty()) {
        joined += '.';
        joined += name;
    }
    return joined;
}

std::string Text::GetByteLengthString(std::int64_t byteLength)
{
    static constexpr std::string_view kUnits[] = {"{0:F2} KB", "{0:F2} MB", "{0:F2} GB",
                                                  "{0:F2} TB", "{0:F2} PB", "{0:F2} EB"};
    if (byteLength < 1024) return Format("{0} B", byteLength);
    int power = 1;
    while (power < 6 && byteLength >= (std::int64_t{1} << (10 * (power + 1)))) ++power;
    // The reciprocal of a power of 1024 is a power of two, exact as a float.
    const float reciprocal = 1.0f / static_cast<float>(std::int64_t{1} << (10 * power));
    const float value = static_cast<float>(byteLength) * reciprocal;
    return Format(kUnits[power - 1], value);
}

}  // namespace Quillborne::Framework::Utility
