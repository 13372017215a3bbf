// An optional capture of the engine log into a text file under the persistent data
// folder, and a short list of error lines for the on-screen GUI pass. Off until
// InitLogDeeper; a capture file that cannot be written is reported once and turns
// file capture off instead of failing every frame.
#pragma once

#include "kernel/singleton/Singleton.h"
#include "kernel/utility/FormatArg.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Math.h"

#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace Quillborne::Framework {

// All state is static: the instance only carries the operations, so handlers stay valid
// when the singleton is reset. Safe from any thread except where noted (main thread).
class LogDeeper : public Singleton<LogDeeper> {
public:
    static constexpr int MAX_DUMP_STACK_LINE = 6;
    // The on-screen list never holds more lines than this.
    static constexpr std::size_t MaxScreenLines = 21;
    // Frames kept for a captured error when the engine hands none over.
    static constexpr int CapturedStackFrames = 32;

    // Draws one label of the immediate-mode GUI in the given colour.
    using LabelDrawer = std::function<void(const Engine::Color& color, const std::string& text)>;

    // Main thread. A second start replaces the first (nothing is subscribed twice).
    void InitLogDeeper(bool dump2File, bool dumpError2Screen, bool screenShowStack, bool newFileEachTime);
    // Main thread. Writes what is still queued, then stops receiving log messages and
    // stops the writer; the on-screen list and its drawing are left as they are.
    void EndLogDeeper();
    // Main thread: the drawing of the on-screen lines in the frame updater's GUI pass.
    void EnableOnGUI();
    void DisableOnGUI();
    // Main thread: the per-frame file writer (and the last write at application quit).
    void RegisterFrameWriter();
    void UnRegisterFrameWriter();

    // Receiver of every engine log message while capturing.
    static void HandleLog(const std::string& logString, const std::string& stackTrace, Engine::LogType kind);

    // One on-screen line of the text forms of `objs` joined with ", ": always for Assert,
    // for Error and Exception only when dump2Screen; only while the application plays.
    template <Utility::Formattable... Args>
    static void Log2Screen(Engine::LogType kind, bool dump2Screen, const Args&... objs)
    {
        const std::array<Utility::FormatArg, sizeof...(Args)> packed{Utility::FormatArg(objs)...};
        Log2Screen(kind, dump2Screen, std::span<const Utility::FormatArg>(packed));
    }
    static void Log2Screen(Engine::LogType kind, bool dump2Screen, std::span<const Utility::FormatArg> objs);

    // The caller's frames 1 to MAX_DUMP_STACK_LINE - 1, one "{module}: {method}() :[+0x{offset}]\n"
    // each (the offset of the call site in its module, for addr2line). The text goes to the
    // engine log (so into the capture too) and is returned.
    static std::string DumpStack();

    // The persistent data folder's "Log/" (with the slash), created when missing; empty
    // when there is no data folder or it cannot be made.
    static std::string LogFolder();

    static bool Dump2File();
    static bool Dump2Screen();
    static bool ScreenShowStack();
    // Between InitLogDeeper and EndLogDeeper, unless a write failed.
    static bool IsCapturing();
    static std::string OutPath();
    static std::vector<std::string> Lines();
    static std::vector<std::string> PendingLines();

    // Where the GUI pass draws; until one is set the lines are kept but not drawn.
    static void SetLabelDrawer(LabelDrawer drawer);

    // Main thread. Stops everything without writing and forgets all lines and settings,
    // as at start (for tests and for hot-update code that reloads).
    static void Reset();

protected:
    friend class Singleton<LogDeeper>;
    LogDeeper() = default;
};

}  // namespace Quillborne::Framework
