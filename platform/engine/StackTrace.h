// The calling thread's stack frames from glibc's backtrace, for log captures and stack
// dumps, symbolised through libdw: source file, line and function from the debug information
// (an inlined call reads as the function it was inlined from), else the function from the
// symbol tables. A frame without debug information keeps its module and call-site offset,
// which still lets addr2line find the line later.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct StackFrame {
    std::string module;          // file name of the binary or library, without its folder
    std::string function;        // demangled, without its parameter list; "??" when unnamed
    std::uintptr_t address = 0;  // the return address as the stack holds it
    std::uintptr_t offset = 0;   // of the call site inside its module (what addr2line takes)
    std::string file;            // the source file as the debug information names it; empty without
    int line = 0;                // the call site's source line; 0 without debug information
};

class StackTrace {
public:
    static constexpr int MaxFrames = 256;

    // Innermost first: frame 0 is the function that called Capture; `skip` frames above it
    // are dropped first and at most `maxFrames` are kept (both clamped to sane bounds).
    static std::vector<StackFrame> Capture(int skip = 0, int maxFrames = 32);
    // The caller's frames as text, one FrameLine per frame.
    static std::string Current(int skip = 0, int maxFrames = 32);

    // "{file}: {function}() :[{line}]\n", or "{module}: {function}() :[+0x{offset}]\n" for a
    // frame without debug information.
    static std::string FrameLine(const StackFrame& frame);
    static std::string ToText(const std::vector<StackFrame>& frames);

    // One line of backtrace_symbols ("path(symbol+0x1f) [0x7f12]") as a frame; the offset
    // is left to the caller, who knows the address's module.
    static StackFrame ParseSymbolLine(std::string_view line);
    // The readable form of a mangled C++ name; any other text comes back as it is.
    static std::string Demangle(std::string_view symbol);
    // "Ns::Type::Method(int) const" -> "Ns::Type::Method"; text without a parameter list is kept.
    static std::string MethodName(std::string_view demangled);
};

}  // namespace Engine
