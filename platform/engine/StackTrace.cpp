// Stack walking with backtrace/backtrace_symbols, names demangled with the C++ runtime.
#include "platform/engine/StackTrace.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

namespace Engine {

namespace {

struct FreeDeleter {
    void operator()(void* p) const noexcept { std::free(p); }
};

std::string_view BaseName(std::string_view path)
{
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::uintptr_t ModuleOffset(std::uintptr_t address)
{
    if (address == 0) return 0;
    // A return address points past the call; one byte back lands inside the call itself,
    // which also keeps a call that ends a function inside that function.
    const std::uintptr_t site = address - 1;
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(site), &info) == 0 || info.dli_fbase == nullptr) return site;
    return site - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
}

}  // namespace

[[gnu::noinline]] std::vector<StackFrame> StackTrace::Capture(int skip, int maxFrames)
{
    skip = std::clamp(skip, 0, MaxFrames);
    maxFrames = std::clamp(maxFrames, 0, MaxFrames);
    if (maxFrames == 0) return {};
    // Room for this function's own frame and for any frames a sanitizer's interceptor adds.
    constexpr int Slack = 4;
    const int wanted = Slack + skip + maxFrames;
    std::vector<void*> raw(static_cast<std::size_t>(wanted));
    const int count = ::backtrace(raw.data(), wanted);
    // The caller's frame is found by its return address rather than by counting, so that
    // frames added between here and the walk do not shift it.
    void* const caller = __builtin_return_address(0);
    int callerAt = 1;
    for (int i = 0; i < count; ++i) {
        if (raw[static_cast<std::size_t>(i)] == caller) {
            callerAt = i;
            break;
        }
    }
    const int first = callerAt + skip;
    if (count <= first) return {};
    const int last = std::min(count, first + maxFrames);

    std::unique_ptr<char*, FreeDeleter> symbols(::backtrace_symbols(raw.data() + first, last - first));
    std::vector<StackFrame> frames;
    frames.reserve(static_cast<std::size_t>(last - first));
    for (int i = first; i < last; ++i) {
        StackFrame frame;
        if (symbols) frame = ParseSymbolLine(symbols.get()[i - first]);
        if (frame.function.empty()) frame.function = "??";
        frame.address = reinterpret_cast<std::uintptr_t>(raw[static_cast<std::size_t>(i)]);
        frame.offset = ModuleOffset(frame.address);
        frames.push_back(std::move(frame));
    }
    return frames;
}

[[gnu::noinline]] std::string StackTrace::Current(int skip, int maxFrames)
{
    // This function is one frame more between the caller and Capture.
    return ToText(Capture(std::clamp(skip, 0, MaxFrames - 1) + 1, maxFrames));
}

std::string StackTrace::FrameLine(const StackFrame& frame)
{
    char offset[2 + 2 * sizeof(std::uintptr_t) + 1];
    std::snprintf(offset, sizeof offset, "0x%jx", static_cast<std::uintmax_t>(frame.offset));
    std::string line;
    line.reserve(frame.module.size() + frame.function.size() + sizeof offset + 12);
    line += frame.module;
    line += ": ";
    line += frame.function.empty() ? std::string_view("??") : std::string_view(frame.function);
    line += "() :[+";
    line += offset;
    line += "]\n";
    return line;
}

std::string StackTrace::ToText(const std::vector<StackFrame>& frames)
{
    std::string text;
    for (const StackFrame& frame : frames) text += FrameLine(frame);
    return text;
}

StackFrame StackTrace::ParseSymbolLine(std::string_view line)
{
    StackFrame frame;
    // "module(symbol+0x1f) [0xaddr]"; the module, the symbol and the parentheses may each be missing.
    std::string_view head = line;
    if (const auto bracket = line.rfind('['); bracket == 0) head = {};
    else if (bracket != std::string_view::npos && line[bracket - 1] == ' ') head = line.substr(0, bracket - 1);
    std::string_view module = head;
    std::string_view symbol;
    if (!head.empty() && head.back() == ')') {
        if (const auto open = head.rfind('('); open != std::string_view::npos) {
            module = head.substr(0, open);
            symbol = head.substr(open + 1, head.size() - open - 2);
            if (const auto plus = symbol.rfind('+'); plus != std::string_view::npos) symbol = symbol.substr(0, plus);
        }
    }
    frame.module = std::string(BaseName(module));
    frame.function = symbol.empty() ? std::string("??") : MethodName(Demangle(symbol));
    return frame;
}

std::string StackTrace::Demangle(std::string_view symbol)
{
    const std::string name(symbol);
    // Only names in the C++ scheme: a plain C name such as "main" could otherwise read as a type.
    if (name.rfind("_Z", 0) != 0) return name;
    int status = 0;
    std::unique_ptr<char, FreeDeleter> readable(abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status));
    return status == 0 && readable ? std::string(readable.get()) : name;
}

std::string StackTrace::MethodName(std::string_view demangled)
{
    // The parameter list is the last balanced "( ... )"; what follows it is qualifiers
    // (const, &, noexcept, abi tags), which go too.
    const auto close = demangled.rfind(')');
    if (close == std::string_view::npos) return std::string(demangled);
    int depth = 0;
    for (std::size_t i = close + 1; i-- > 0;) {
        if (demangled[i] == ')') {
            ++depth;
        } else if (demangled[i] == '(') {
            if (--depth == 0) return i == 0 ? std::string(demangled) : std::string(demangled.substr(0, i));
        }
    }
    return std::string(demangled);
}

}  // namespace Engine
