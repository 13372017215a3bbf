// The log capture: engine log lines queued under a lock, written once a frame on the main
// thread to an owner-only file, and a bounded list of lines for the GUI pass.
#include "kernel/log/LogDeeper.h"

#include "kernel/updater/FrameUpdater.h"
#include "kernel/utility/Text.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/StackTrace.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <deque>
#include <exception>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quillborne::Framework {

namespace {

constexpr std::string_view ColorTags[] = {"<color=red>", "<color=green>", "<color=blue>", "<color=cyan>", "</color>"};
constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

// State shared by the threads that log and the main thread. The first mutex guards the plain
// fields. WritePending takes the writing mutex first and this one inside it, so code holding this
// one must not then wait for the other.
struct State {
    std::mutex lock;
    bool m_dump2Screen = true;
    bool m_dump2File = true;
    bool m_screenShowStack = false;
    std::deque<std::string> m_lines;
    // Entries waiting for the file, oldest first. A line and its stack are two entries, and
    // WritePending removes them from the front.
    std::deque<std::string> m_writeTxt;
    std::string m_outpath;
    bool capturing = false;
    // The id given by AddListener; 0 means that no listener is registered.
    int listener = 0;
    // Bumped by Reset, so that a write in progress does not trim a queue cleared under it.
    std::uint64_t generation = 0;
    LogDeeper::LabelDrawer drawer;
    // One writer at a time: two would both take the same queued lines.
    std::mutex writing;
};

State& GetState()
{
    static State state;
    return state;
}

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

// The capture file, opened for appending. Created owner-only; never follows a link at the
// last step, never blocks on a pipe, and takes nothing but a regular file.
class CaptureFile {
public:
    CaptureFile() = default;
    CaptureFile(const CaptureFile&) = delete;
    CaptureFile& operator=(const CaptureFile&) = delete;
    ~CaptureFile()
    {
        // Covers the exits that skip Close, such as an exception in the write loop. Close resets
        // the field to -1, so a descriptor is not closed twice.
        if (m_fd >= 0) ::close(m_fd);
    }

    // Each returns an empty text on success, else the reason.
    std::string Open(const std::string& path)
    {
        m_fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, S_IRUSR | S_IWUSR);
        if (m_fd < 0) return ErrnoText(errno);
        struct stat info {};
        if (::fstat(m_fd, &info) != 0) return ErrnoText(errno);
        if (!S_ISREG(info.st_mode)) return "not a regular file";
        // A file left by an earlier run may be readable by others; lines hold what the game logs.
        if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0 && ::fchmod(m_fd, S_IRUSR | S_IWUSR) != 0) return ErrnoText(errno);
        // The byte order mark goes into an empty file only. The file is reopened for each batch,
        // so without the size test every batch would start with another mark.
        if (info.st_size == 0) return Write(Utf8Bom);
        return {};
    }

    // A write may take fewer bytes than asked: if 4 of 10 go out, the view shrinks to the other 6
    // and the loop goes on. An interrupted call is repeated rather than reported.
    std::string Write(std::string_view bytes)
    {
        while (!bytes.empty()) {
            const ssize_t done = ::write(m_fd, bytes.data(), bytes.size());
            if (done < 0) {
                if (errno == EINTR) continue;
                return ErrnoText(errno);
            }
            bytes.remove_prefix(static_cast<std::size_t>(done));
        }
        return {};
    }

    std::string Close()
    {
        const int fd = m_fd;
        // Cleared before the close, so the destructor leaves the descriptor alone even when
        // closing reports an error.
        m_fd = -1;
        return ::close(fd) == 0 ? std::string() : ErrnoText(errno);
    }

private:
    int m_fd = -1;
};

// Makes one pass per tag, copying the text between matches. For "hp" wrapped in the red tag, the
// red pass matches at 0, moves from to 11 and keeps the rest; the last pass then cuts the closing
// tag and leaves "hp".
std::string StripColorTags(std::string text)
{
    for (std::string_view tag : ColorTags) {
        std::string out;
        std::size_t from = 0;
        for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, from)) {
            out.append(text, from, at - from);
            from = at + tag.size();
        }
        // A match moves from past 0, so 0 means that the tag is absent and the text can stay as it
        // is.
        if (from == 0) continue;
        out.append(text, from, std::string::npos);
        text = std::move(out);
    }
    return text;
}

bool CarriesStack(Engine::LogType kind)
{
    return kind == Engine::LogType::Error || kind == Engine::LogType::Assert || kind == Engine::LogType::Exception;
}

// Creates the folder when it is missing and returns it with a trailing slash, ready for a file
// name to be appended. On failure it returns an empty text and puts the cause in reason.
std::string MakeLogFolder(std::string& reason)
{
    const std::string root = Engine::Application::persistentDataPath();
    if (root.empty()) {
        reason = "there is no persistent data folder";
        return {};
    }
    const std::filesystem::path folder = std::filesystem::path(root) / "Log";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The last test keeps an error set by is_directory itself from being overwritten by the
    // not-a-directory one.
    if (!error && !std::filesystem::is_directory(folder, error) && !error) error = std::make_error_code(std::errc::not_a_directory);
    if (error) {
        reason = error.message();
        return {};
    }
    return folder.string() + "/";
}

void OnFrameWrite(const std::any&, UpdateEventArgs&);
void OnAppQuitWrite(const std::any&, EventArgs&);
void OnGuiDraw(const std::any&, EventArgs&);

// The same handler object serves for adding and removing, so that the removal names exactly what
// was added.
const FrameUpdater::Event<UpdateEventArgs>::Handler& FrameWriter()
{
    static const FrameUpdater::Event<UpdateEventArgs>::Handler handler(&OnFrameWrite);
    return handler;
}

const FrameUpdater::Event<EventArgs>::Handler& QuitWriter()
{
    static const FrameUpdater::Event<EventArgs>::Handler handler(&OnAppQuitWrite);
    return handler;
}

const FrameUpdater::Event<EventArgs>::Handler& GuiDrawer()
{
    static const FrameUpdater::Event<EventArgs>::Handler handler(&OnGuiDraw);
    return handler;
}

// Clearing the flag first makes HandleLog drop a line whose delivery is already under way. The id
// is swapped for 0 under the lock, so of two concurrent calls just one removes the listener; the
// engine is called after the lock is released.
void StopReceiving()
{
    State& s = GetState();
    int listener = 0;
    {
        std::lock_guard lock(s.lock);
        s.capturing = false;
        listener = std::exchange(s.listener, 0);
    }
    if (listener != 0) Engine::Debug::RemoveListener(listener);
}

void StopWriter()
{
    FrameUpdater& updater = FrameUpdater::Instance();
    updater.OnFrameUpdate -= FrameWriter();
    updater.OnAppQuit -= QuitWriter();
}

// Turns file capture off before saying so: the report itself is a log message, and it must
// neither be captured nor fail again.
void FailCapture(const std::string& path, const std::string& reason) noexcept
{
    try {
        {
            State& s = GetState();
            std::lock_guard lock(s.lock);
            // From here on both HandleLog and WritePending return early. Lines already queued stay
            // in the queue.
            s.m_dump2File = false;
        }
        StopReceiving();
        StopWriter();
        Engine::Debug::LogError(Utility::Text::Format(
            "LogDeeper cannot write the capture file \"{0}\": {1}. File capture is off.", path, reason));
    } catch (...) {
        // Nothing is left to report with; capture is off either way.
    }
}

// Writes the queued lines in order; a line stays queued until its bytes are written.
void WritePending() noexcept
{
    State& s = GetState();
    std::string path;
    std::string reason;
    try {
        std::lock_guard writing(s.writing);
        std::vector<std::string> batch;
        std::uint64_t generation = 0;
        {
            std::lock_guard lock(s.lock);
            // Leaves before the file is opened, so a frame without new lines costs no file access
            // and creates no file.
            if (!s.m_dump2File || s.m_writeTxt.empty()) return;
            path = s.m_outpath;
            batch.assign(s.m_writeTxt.begin(), s.m_writeTxt.end());
            // Remembered so that the trim below can tell whether the queue is still the one copied
            // here.
            generation = s.generation;
        }
        std::size_t written = 0;
        if (path.empty()) {
            reason = "no capture path";
        } else {
            CaptureFile file;
            reason = file.Open(path);
            std::string line;
            for (; reason.empty() && written < batch.size(); ++written) {
                line.assign(batch[written]).push_back('\n');
                reason = file.Write(line);
                // Leaves before the increment, so the failed line is not counted. If the second of
                // three lines fails, written is 1 and two lines stay queued.
                if (!reason.empty()) break;
            }
            const std::string closing = file.Close();
            // The first failure is the one reported. After a failed Open, Close works on -1 and
            // fails too, and its text must not hide the real cause.
            if (reason.empty()) reason = closing;
        }
        {
            std::lock_guard lock(s.lock);
            if (s.generation == generation) {
                // Lines logged meanwhile were added at the back, so the first entries are still
                // those of the batch. With 3 written and 5 now queued, the 2 new ones remain.
                const std::size_t drop = std::min(written, s.m_writeTxt.size());
                s.m_writeTxt.erase(s.m_writeTxt.begin(), s.m_writeTxt.begin() + static_cast<std::ptrdiff_t>(drop));
            }
        }
    } catch (const std::exception& error) {
        reason = error.what();
    } catch (...) {
        reason = "unknown error";
    }
    // Runs after both mutexes are released, because FailCapture takes the state lock itself and
    // its report goes through the engine log.
    if (!reason.empty()) FailCapture(path, reason);
}

void OnFrameWrite(const std::any&, UpdateEventArgs&) { WritePending(); }

// The last frame's lines would otherwise never reach the file.
void OnAppQuitWrite(const std::any&, EventArgs&) { WritePending(); }

// Draws from copies of the lines and of the drawer, so a drawer replaced during the pass takes
// effect at the next one. Nothing is drawn without a drawer.
void OnGuiDraw(const std::any&, EventArgs&)
{
    State& s = GetState();
    std::vector<std::string> lines;
    LogDeeper::LabelDrawer drawer;
    {
        std::lock_guard lock(s.lock);
        if (s.m_lines.empty() || !s.drawer) return;
        lines.assign(s.m_lines.begin(), s.m_lines.end());
        drawer = s.drawer;
    }
    // Drawn outside the lock: a drawer that logs must not wait for itself.
    const Engine::Color red{1, 0, 0, 1};
    for (const std::string& line : lines) drawer(red, line);
}

}  // namespace

// Ends any capture in progress, stores the new settings, prepares the file and only then registers
// the handlers and the listener. With dump2File false the listener is still added, but HandleLog
// drops what it receives.
void LogDeeper::InitLogDeeper(bool dump2File, bool dumpError2Screen, bool screenShowStack, bool newFileEachTime)
{
    // Stopped first so that a second call does not leave two listeners, each queuing the same
    // line.
    StopReceiving();
    StopWriter();

    const Engine::LocalDateTime now = Engine::Clock::LocalNow();
    const std::string name = newFileEachTime
                                 ? Utility::Text::Format("[DeepLog]-{0:d2}-{1:d2}-{2:d2}-{3:d2}-{4:d2}-{5:d2}.txt", now.year,
                                                         now.month, now.day, now.hour, now.minute, now.second)
                                 : std::string("DeepLog");
    std::string reason;
    const std::string folder = MakeLogFolder(reason);
    const std::string path = folder.empty() ? std::string() : folder + name;

    State& s = GetState();
    {
        std::lock_guard lock(s.lock);
        s.m_dump2File = dump2File;
        s.m_dump2Screen = dumpError2Screen;
        s.m_screenShowStack = screenShowStack;
        s.m_outpath = path;
    }
    if (dump2File) {
        // Without a folder of our own the file would land wherever the process happens to run.
        if (folder.empty()) return FailCapture(name, reason);
        // The fixed name is reused from run to run, so the old file is removed and the capture
        // starts empty. A file that does not exist is not an error for remove.
        if (!newFileEachTime) {
            std::error_code error;
            std::filesystem::remove(path, error);
            if (error) return FailCapture(path, error.message());
        }
    }

    RegisterFrameWriter();
    {
        std::lock_guard lock(s.lock);
        // Set before the listener is added; otherwise a line delivered straight after registration
        // would be dropped.
        s.capturing = true;
    }
    const int listener = Engine::Debug::AddListener(&LogDeeper::HandleLog);
    std::lock_guard lock(s.lock);
    s.listener = listener;
}

// The order matters: no new lines come in, the remaining ones are written, and then the frame and
// quit handlers are removed.
void LogDeeper::EndLogDeeper()
{
    StopReceiving();
    WritePending();
    StopWriter();
}

void LogDeeper::EnableOnGUI()
{
    FrameUpdater& updater = FrameUpdater::Instance();
    // Removed first so that enabling twice still draws the lines once per pass.
    updater.OnGuiPass -= GuiDrawer();
    updater.OnGuiPass += GuiDrawer();
}

void LogDeeper::DisableOnGUI() { FrameUpdater::Instance().OnGuiPass -= GuiDrawer(); }

void LogDeeper::RegisterFrameWriter()
{
    // Removed first so that registering twice still writes once a frame.
    StopWriter();
    FrameUpdater& updater = FrameUpdater::Instance();
    updater.OnFrameUpdate += FrameWriter();
    updater.OnAppQuit += QuitWriter();
}

void LogDeeper::UnRegisterFrameWriter() { StopWriter(); }

// Builds the entry outside the lock and queues it for WritePending. An error at 9:05:07 gets its
// kind in brackets, then "[09:05:07] ", then the message without colour tags.
void LogDeeper::HandleLog(const std::string& logString, const std::string& stackTrace, Engine::LogType kind)
{
    State& s = GetState();
    {
        std::lock_guard lock(s.lock);
        // An early exit that saves the formatting and the stack walk when capture is off.
        if (!s.capturing || !s.m_dump2File) return;
    }
    const Engine::LocalDateTime now = Engine::Clock::LocalNow();
    std::string line = "[";
    line += Engine::ToString(kind);
    line += "] [";
    Utility::Text::AppendFormat(line, "{0:d2}:{1:d2}:{2:d2}", now.hour, now.minute, now.second);
    line += "] ";
    line += StripColorTags(logString);

    std::string stack;
    const bool withStack = CarriesStack(kind);
    if (withStack) {
        // The engine log carries no frames of its own; ours start at the engine's delivery.
        stack = stackTrace.empty() ? Engine::StackTrace::Current(1, CapturedStackFrames) : stackTrace;
        while (!stack.empty() && (stack.back() == '\n' || stack.back() == '\r')) stack.pop_back();
    }

    std::lock_guard lock(s.lock);
    // Checked again because capture may have been stopped while the text was being built.
    if (!s.capturing || !s.m_dump2File) return;
    s.m_writeTxt.push_back(std::move(line));
    // Pushed under the same lock as its line, so no other thread's line can come between the two.
    if (withStack) s.m_writeTxt.push_back(std::move(stack));
}

// Asserts are shown whatever dump2Screen says; errors and exceptions need it, and other kinds are
// ignored. The flag is the caller's argument, not the stored setting. The values are joined by
// commas, so 3 and "hp" give "3, hp".
void LogDeeper::Log2Screen(Engine::LogType kind, bool dump2Screen, std::span<const Utility::FormatArg> objs)
{
    const bool shown = kind == Engine::LogType::Assert ||
                       (dump2Screen && (kind == Engine::LogType::Error || kind == Engine::LogType::Exception));
    if (!shown) return;
    std::string line;
    for (std::size_t i = 0; i < objs.size(); ++i) {
        if (i > 0) line += ", ";
        objs[i].AppendTo(line, {});
    }
    // Outside play mode the line is discarded.
    if (!Engine::Application::isPlaying()) return;
    State& s = GetState();
    std::lock_guard lock(s.lock);
    while (s.m_lines.size() >= MaxScreenLines) s.m_lines.pop_front();
    s.m_lines.push_back(std::move(line));
}

// Kept out of line so that frame 0 really is this function; inlined, the loop would skip a frame
// of the caller. As frame 0 counts towards the limit, at most MAX_DUMP_STACK_LINE - 1 frames are
// listed.
[[gnu::noinline]] std::string LogDeeper::DumpStack()
{
    // Frame 0 is this function; the caller's frames follow.
    const std::vector<Engine::StackFrame> frames = Engine::StackTrace::Capture(0, MAX_DUMP_STACK_LINE);
    std::string text;
    for (std::size_t i = 1; i < frames.size() && i < static_cast<std::size_t>(MAX_DUMP_STACK_LINE); ++i)
        text += Engine::StackTrace::FrameLine(frames[i]);
    if (!text.empty()) Engine::Debug::Log(text);
    return text;
}

// Creates the folder as a side effect; an empty result means that it could not be made, and the
// reason is discarded.
std::string LogDeeper::LogFolder()
{
    std::string reason;
    return MakeLogFolder(reason);
}

bool LogDeeper::Dump2File()
{
    State& s = GetState();
    std::lock_guard lock(s.lock);
    return s.m_dump2File;
}

bool LogDeeper::Dump2Screen()
{
    State& s = GetState();
    std::lock_guard lock(s.lock);
    return s.m_dump2Screen;
}

bool LogDeeper::ScreenShowStack()
{
    State& s = GetState();
    std::lock_guard lock(s.lock);
    return s.m_screenShowStack;
}

bool LogDeeper::IsCapturing()
{
    State& s = GetState();
    std::lock_guard lock(s.lock);
    return s.capturing;
}

std::string LogDeeper::OutPath()
{
    State& s = GetState();
    std::lock_guard lock(s.lock);
    return s.m_outpath;
}

std::vector<std::string> LogDeeper::Lines()
{
    State& s = GetState();
    std::lock_guard lock(s.lock);
    return {s.m_lines.begin(), s.m_lines.end()};
}

// A copy of the queue, which may include lines that WritePending is writing at this moment, since
// they leave it only afterwards.
std::vector<std::string> LogDeeper::PendingLines()
{
    State& s = GetState();
    std::lock_guard lock(s.lock);
    return {s.m_writeTxt.begin(), s.m_writeTxt.end()};
}

void LogDeeper::SetLabelDrawer(LabelDrawer drawer)
{
    State& s = GetState();
    std::lock_guard lock(s.lock);
    s.drawer = std::move(drawer);
}

// Detaches every handler and the listener before clearing, then restores the initial settings.
// File capture is enabled as a setting again, but nothing is queued until InitLogDeeper runs.
void LogDeeper::Reset()
{
    StopReceiving();
    StopWriter();
    FrameUpdater::Instance().OnGuiPass -= GuiDrawer();
    State& s = GetState();
    std::lock_guard lock(s.lock);
    s.m_dump2Screen = true;
    s.m_dump2File = true;
    s.m_screenShowStack = false;
    s.m_lines.clear();
    s.m_writeTxt.clear();
    s.m_outpath.clear();
    s.drawer = nullptr;
    // Tells a WritePending still busy with its copy that the queue was cleared, so it must not
    // remove lines added since.
    ++s.generation;
}

}  // namespace Quillborne::Framework
