// Stack walking with backtrace, symbolised with libdw (backtrace_symbols where libdw finds
// nothing), names demangled with the C++ runtime.
#include "platform/engine/StackTrace.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>

#include <cxxabi.h>
#include <dlfcn.h>
#include <dwarf.h>
#include <elfutils/libdwfl.h>
#include <execinfo.h>
#include <unistd.h>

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

// The name a function's debug information gives it, qualified when it records its linkage name;
// an inlined call's name is found through its abstract origin.
std::string DieFunctionName(Dwarf_Die* die)
{
    Dwarf_Attribute attribute;
    for (int name : {DW_AT_linkage_name, DW_AT_MIPS_linkage_name})
        if (dwarf_attr_integrate(die, name, &attribute) != nullptr)
            if (const char* text = dwarf_formstring(&attribute)) return StackTrace::MethodName(StackTrace::Demangle(text));
    if (dwarf_attr_integrate(die, DW_AT_name, &attribute) != nullptr)
        if (const char* text = dwarf_formstring(&attribute)) return text;
    return {};
}

// One libdw session over this process's modules, kept for the process: reporting the modules
// reads /proc and every ELF file, far too slow to repeat for each dump. libdw is not
// thread-safe, so every use holds the lock.
class Symboliser {
public:
    static Symboliser& Instance()
    {
        static Symboliser symboliser;
        return symboliser;
    }

    // Fills in the frame's file, line and function where the debug information has them.
    void Describe(StackFrame& frame)
    {
        if (frame.address == 0) return;
        const Dwarf_Addr site = frame.address - 1;  // inside the call, as for the offset
        std::lock_guard lock(m_lock);
        Dwfl_Module* module = m_session ? dwfl_addrmodule(m_session.get(), site) : nullptr;
        // A library loaded since the last report: report the modules again, once per frame.
        if (module == nullptr && Report()) module = dwfl_addrmodule(m_session.get(), site);
        if (module == nullptr) return;

        std::string function = FunctionAt(module, site);
        if (!function.empty()) frame.function = std::move(function);
        int line = 0;
        Dwfl_Line* source = dwfl_module_getsrc(module, site);
        const char* file = source ? dwfl_lineinfo(source, nullptr, &line, nullptr, nullptr, nullptr) : nullptr;
        if (file != nullptr && line > 0) {
            frame.file = SourcePath(source, file);
            frame.line = line;
        }
    }

private:
    struct SessionEnd {
        void operator()(Dwfl* session) const noexcept { dwfl_end(session); }
    };

    Symboliser() = default;

    bool Report()
    {
        if (!m_session) m_session.reset(dwfl_begin(&m_callbacks));
        if (!m_session) return false;
        dwfl_report_begin(m_session.get());
        const int failed = dwfl_linux_proc_report(m_session.get(), ::getpid());
        return dwfl_report_end(m_session.get(), nullptr, nullptr) == 0 && failed == 0;
    }

    // The innermost function around the address: an inlined call's own name from the debug
    // information, else the symbol tables' name (which, unlike the dynamic table that
    // backtrace_symbols reads, covers functions the binary does not export, and qualifies
    // those of an anonymous namespace), else the debug information's name of the function.
    static std::string FunctionAt(Dwfl_Module* module, Dwarf_Addr site)
    {
        std::string fromDebugInfo;
        Dwarf_Addr bias = 0;
        if (Dwarf_Die* unit = dwfl_module_addrdie(module, site, &bias)) {
            Dwarf_Die* scopes = nullptr;
            const int count = dwarf_getscopes(unit, site - bias, &scopes);
            const std::unique_ptr<Dwarf_Die, FreeDeleter> owned(scopes);
            for (int i = 0; i < count; ++i) {
                const int tag = dwarf_tag(&scopes[i]);
                if (tag != DW_TAG_subprogram && tag != DW_TAG_inlined_subroutine) continue;
                fromDebugInfo = DieFunctionName(&scopes[i]);
                if (tag == DW_TAG_inlined_subroutine && !fromDebugInfo.empty()) return fromDebugInfo;
                break;
            }
        }
        const char* symbol = dwfl_module_addrname(module, site);
        if (symbol == nullptr) return fromDebugInfo;
        // A versioned symbol ("__libc_start_main@@GLIBC_2.34") is named without its version.
        const std::string_view name(symbol);
        return StackTrace::MethodName(StackTrace::Demangle(name.substr(0, name.find('@'))));
    }

    // The line table may name a file relative to the folder it was compiled in.
    static std::string SourcePath(Dwfl_Line* source, const char* file)
    {
        std::filesystem::path path(file);
        if (path.is_relative())
            if (const char* folder = dwfl_line_comp_dir(source)) path = std::filesystem::path(folder) / path;
        return path.lexically_normal().string();
    }

    char* m_debugInfoPath = nullptr;  // libdw's default search path
    Dwfl_Callbacks m_callbacks{
        .find_elf = dwfl_linux_proc_find_elf,
        .find_debuginfo = dwfl_standard_find_debuginfo,
        .section_address = nullptr,
        .debuginfo_path = &m_debugInfoPath,
    };
    std::unique_ptr<Dwfl, SessionEnd> m_session;
    std::mutex m_lock;
};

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
        Symboliser::Instance().Describe(frame);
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
    const std::string_view function = frame.function.empty() ? std::string_view("??") : std::string_view(frame.function);
    if (!frame.file.empty() && frame.line > 0) {
        std::string line = frame.file;
        line += ": ";
        line += function;
        line += "() :[";
        line += std::to_string(frame.line);
        line += "]\n";
        return line;
    }
    char offset[2 + 2 * sizeof(std::uintptr_t) + 1];
    std::snprintf(offset, sizeof offset, "0x%jx", static_cast<std::uintmax_t>(frame.offset));
    std::string line;
    line.reserve(frame.module.size() + frame.function.size() + sizeof offset + 12);
    line += frame.module;
    line += ": ";
    line += function;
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
