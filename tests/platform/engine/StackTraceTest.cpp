/*
 * Checks the path of a stack trace from raw capture to printed text. Capture walks the stack and
 * fills StackFrame records, FrameLine and ToText turn them into lines, and Current does both in
 * one call. ParseSymbolLine, Demangle and MethodName are also tested alone on fixed strings. The
 * capture tests go through a helper with a frame of its own, so they can predict which function
 * stands at each position.
 */
#include "platform/engine/StackTrace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <locale>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <dlfcn.h>

using Engine::StackFrame;
using Engine::StackTrace;

namespace {

// Must keep a frame of its own, since the tests expect it at index 0 with their own body at index
// 1. Inlining it or turning its call into a jump would shift every index.
[[gnu::noinline]] std::vector<StackFrame> CaptureHere(int skip, int maxFrames)
{
    auto frames = StackTrace::Capture(skip, maxFrames);
    asm volatile("");  // keeps the call from becoming a tail call
    return frames;
}

// Gives the distance from the address where the module was loaded, which is comparable with
// StackFrame::offset. A result of 0 means that no module contains the address.
std::uintptr_t OffsetInModule(const void* address)
{
    Dl_info info{};
    if (::dladdr(address, &info) == 0) return 0;
    return reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
}

// An ios_base callback cannot return anything, so the captured frames are handed to the test
// through this variable.
std::vector<StackFrame> g_fromCallback;

void CaptureFromCallback(std::ios_base::event event, std::ios_base&, int)
{
    // The stream also calls back when it is destroyed, and capturing then would overwrite the
    // frames of interest.
    if (event == std::ios_base::imbue_event) g_fromCallback = StackTrace::Capture(0, 8);
}

}  // namespace

TEST(StackTraceTest, TheFirstFrameIsTheCallerWithItsModuleAndCallSiteOffset)
{
    const auto frames = CaptureHere(0, 4);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames[0].module, std::filesystem::read_symlink("/proc/self/exe").filename().string());
    // The frame's offset points behind the call inside CaptureHere, so it must be greater than the
    // function's start. The 4096 bytes are a generous upper limit for so small a function.
    const std::uintptr_t start = OffsetInModule(reinterpret_cast<const void*>(&CaptureHere));
    ASSERT_NE(start, 0u);
    EXPECT_GT(frames[0].offset, start);
    EXPECT_LT(frames[0].offset, start + 4096);
}

TEST(StackTraceTest, SkippedFramesAreDroppedFromTheInnerEnd)
{
    const auto all = CaptureHere(0, 8);
    // Skipping one frame drops CaptureHere, so index 0 is now this test and index 1 its caller. In
    // the full capture that caller is at index 2. The test's own frames are not compared, because
    // the two calls return to different addresses.
    const auto skipped = CaptureHere(1, 8);
    ASSERT_GE(all.size(), 3u);
    ASSERT_GE(skipped.size(), 2u);
    // Both calls are made from this test, so the frames above the test are the same.
    EXPECT_EQ(skipped[1].address, all[2].address);
    EXPECT_NE(skipped[0].address, all[0].address);
}

TEST(StackTraceTest, TheWalkStopsAtMaxFramesAndOddBoundsAreClamped)
{
    EXPECT_EQ(CaptureHere(0, 2).size(), 2u);
    EXPECT_TRUE(CaptureHere(0, 0).empty());
    EXPECT_TRUE(CaptureHere(0, -3).empty());
    // A negative skip drops nothing, while skipping MaxFrames leaves nothing to return.
    EXPECT_FALSE(CaptureHere(-5, 3).empty());
    EXPECT_TRUE(CaptureHere(StackTrace::MaxFrames, 3).empty());
}

TEST(StackTraceTest, AnExportedLibraryFunctionIsNamedDemangledWithoutItsParameters)
{
    std::ostringstream stream;
    stream.register_callback(&CaptureFromCallback, 0);
    // Imbuing makes the C++ library run the callback from one of its own exported functions. This
    // puts a frame on the stack whose name can be found without debug information.
    stream.imbue(std::locale::classic());
    bool found = false;
    for (const auto& frame : g_fromCallback)
        if (frame.module.rfind("libstdc++", 0) == 0 && frame.function == "std::ios_base::_M_call_callbacks") found = true;
    EXPECT_TRUE(found) << StackTrace::ToText(g_fromCallback);
}

TEST(StackTraceTest, AFrameWithDebugInformationNamesItsSourceFileMethodAndLine)
{
    const auto frames = CaptureHere(0, 2);
    ASSERT_EQ(frames.size(), 2u);
    // Objects may come from a compile in another folder: only the file's base name is ours to check.
    EXPECT_TRUE(std::filesystem::path(frames[0].file).is_absolute()) << frames[0].file;
    EXPECT_EQ(std::filesystem::path(frames[0].file).filename(), "StackTraceTest.cpp");
    EXPECT_EQ(frames[0].function, "(anonymous namespace)::CaptureHere");
    EXPECT_GT(frames[0].line, 0);
    EXPECT_EQ(std::filesystem::path(frames[1].file).filename(), "StackTraceTest.cpp");
    EXPECT_NE(frames[1].function.find("AFrameWithDebugInformationNamesItsSourceFileMethodAndLine"), std::string::npos)
        << frames[1].function;
    // The helper stands above this test in the source, so its call has the smaller line number.
    EXPECT_GT(frames[1].line, frames[0].line);
    const std::string line = StackTrace::FrameLine(frames[0]);
    EXPECT_EQ(line, frames[0].file + ": (anonymous namespace)::CaptureHere() :[" + std::to_string(frames[0].line) + "]\n");
}

TEST(StackTraceTest, CurrentWritesOneLinePerFrameInTheCaptureShape)
{
    const std::string text = StackTrace::Current(0, 3);
    // The brackets hold either a hexadecimal offset with a leading "+0x" or a decimal source line,
    // depending on whether debug information was found.
    const std::regex shape(R"([^:]+: .+\(\) :\[(\+0x[0-9a-f]+|[0-9]+)\])");
    std::istringstream lines(text);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count)
        EXPECT_TRUE(std::regex_match(line, shape)) << line;
    EXPECT_EQ(count, 3);
    // getline strips the line ends, so the final one needs its own check.
    EXPECT_EQ(text.back(), '\n');
}

TEST(StackTraceTest, FrameLineShowsAnUnnamedFrameAsQuestionMarks)
{
    const auto frame = [](std::string function, std::uintptr_t offset, std::string file = {}, int line = 0) {
        StackFrame f;
        f.module = "game";
        f.function = std::move(function);
        f.offset = offset;
        f.file = std::move(file);
        f.line = line;
        return f;
    };
    EXPECT_EQ(StackTrace::FrameLine(frame("Player::Jump", 0x1a2b)), "game: Player::Jump() :[+0x1a2b]\n");
    EXPECT_EQ(StackTrace::FrameLine(frame("", 0)), "game: ??" "() :[+0x0]\n");
    // With both a file and a line, these take the place of the module and the offset.
    EXPECT_EQ(StackTrace::FrameLine(frame("", 0, "src/Player.cpp", 42)), "src/Player.cpp: ??" "() :[42]\n");
    // A file without a line is not enough to stand for the module and offset.
    EXPECT_EQ(StackTrace::FrameLine(frame("Player::Jump", 0x10, "src/Player.cpp", 0)), "game: Player::Jump() :[+0x10]\n");
}

TEST(StackTraceTest, SymbolLinesOfEveryShapeAreParsed)
{
    struct Case {
        const char* line;
        const char* module;
        const char* function;
    };
    const Case cases[] = {
        {"/usr/lib/libstdc++.so.6(_ZNSt8ios_base17_M_call_callbacksENS_5eventE+0x3c) [0x7f10]", "libstdc++.so.6",
         "std::ios_base::_M_call_callbacks"},
        {"/lib/libc.so.6(__libc_start_main+0x85) [0x7f20]", "libc.so.6", "__libc_start_main"},
        {"./quill_tests(+0x1234) [0x5555]", "quill_tests", "??"},
        {"./quill_tests() [0x5555]", "quill_tests", "??"},
        {"/odd (folder)/libx.so(+0x10) [0x1]", "libx.so", "??"},
        {"[0x7fff]", "", "??"},
    };
    for (const Case& c : cases) {
        const StackFrame frame = StackTrace::ParseSymbolLine(c.line);
        EXPECT_EQ(frame.module, c.module) << c.line;
        EXPECT_EQ(frame.function, c.function) << c.line;
    }
}

TEST(StackTraceTest, OnlyMangledNamesAreDemangled)
{
    EXPECT_EQ(StackTrace::Demangle("_ZN6Engine10StackTrace7CaptureEii"), "Engine::StackTrace::Capture(int, int)");
    EXPECT_EQ(StackTrace::Demangle("main"), "main");
    // Has the mangled prefix but cannot be decoded, so the input comes back unchanged.
    EXPECT_EQ(StackTrace::Demangle("_Zbroken"), "_Zbroken");
    EXPECT_EQ(StackTrace::Demangle(""), "");
}

TEST(StackTraceTest, MethodNameDropsTheParameterListAndQualifiers)
{
    // Cutting at the first parenthesis would be wrong for most of these: it may belong to a
    // template argument, to "(anonymous namespace)", to "operator()" or to the function around a
    // lambda. Only the final parameter list and what follows it are dropped, and text with an
    // unclosed parenthesis is left as it is.
    const std::pair<const char*, const char*> cases[] = {
        {"Ns::Type::Method(int) const", "Ns::Type::Method"},
        {"std::function<void (int)>::operator()(int) const", "std::function<void (int)>::operator()"},
        {"(anonymous namespace)::Helper()", "(anonymous namespace)::Helper"},
        {"Game::Run(int)::{lambda()#1}::operator()() const", "Game::Run(int)::{lambda()#1}::operator()"},
        {"Game::Load(std::string const&) &&", "Game::Load"},
        {"main", "main"},
        {"(broken", "(broken"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(StackTrace::MethodName(input), expected) << input;
}
