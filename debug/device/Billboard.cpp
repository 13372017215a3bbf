/*
 * Draws device figures, profiler figures and a list of scene objects, and takes the sample behind
 * that list. The device and profiler rows are read afresh in each draw pass, while the list shows
 * stored results until TakeSample runs again, from the page's button or another caller. A sample
 * flattens the current world's object trees, measures each object, sorts the results by size and
 * then marks neighbours that look alike. The totals, the order and the highlights are all set
 * there; the drawing code only reads them.
 */
#include "debug/device/Billboard.h"

#include "kernel/utility/Text.h"
#include "platform/device/SystemInfo.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Profiler.h"
#include "platform/engine/Screen.h"
#include "platform/engine/World.h"
#include "platform/gui/Gui.h"
#include "platform/reflect/TypeName.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <utility>

namespace Quillborne::DebugConsole {

namespace {

using Framework::Utility::Text;

std::string_view ObjectClassName() { return Engine::Reflect::ShortName<Engine::SceneObject>(); }

// Divides as float, so large figures carry float precision only; 1572864 bytes gives "1.500 MB".
std::string Megabytes(std::int64_t bytes)
{
    return Text::Format("{0:F3} MB", static_cast<float>(bytes) / Debugger::Billboard::MBSize);
}

std::string Yellow(std::string_view text) { return Text::Format("<color=yellow>{0}</color>", text); }

// The object's subtree, children before their parent, in child order. A tree holds each
// object once, so no set is needed; a stack instead of recursion keeps a very deep hierarchy
// off the call stack.
void Traverse(Engine::SceneObject& root, std::vector<Engine::SceneObject*>& samples)
{
    // One level of the walk: an object and the index of its next unvisited child.
    struct Visit {
        Engine::SceneObject* object;
        int nextChild;
    };
    std::vector<Visit> pending{{&root, 0}};
    while (!pending.empty()) {
        Visit& top = pending.back();
        if (top.nextChild < top.object->ChildCount()) {
            // The child is fetched and the index advanced before push_back, which may reallocate
            // the vector and leave top dangling; the next turn takes top anew. For a root with
            // children A and B, where A has child C, the order is C, A, B, root.
            Engine::SceneObject* child = top.object->GetChild(top.nextChild++);
            pending.push_back({child, 0});
            continue;
        }
        // All children are done. The object is read before pop_back, which ends the life of top.
        samples.push_back(top.object);
        pending.pop_back();
    }
}

// What the sort reads of a sample, small and trivially copied, so that the sort moves keys
// rather than samples. Every object of one sample has the same class, so the types are views
// of one text and mostly compare by their address.
struct SortKey {
    std::int64_t size;
    std::string_view type;
    std::string_view name;
    std::uint32_t index;
};

// Larger first, then by type and by name. Texts compare by their bytes (ordinal), the same on
// every machine whatever its locale.
bool SampleComparer(const SortKey& a, const SortKey& b)
{
    if (a.size != b.size) return a.size > b.size;
    // The address test is a shortcut that holds only because each key views the whole of one
    // string; views of different lengths from one address would pass as equal.
    if (a.type.data() != b.type.data() && a.type != b.type) return a.type < b.type;
    return a.name < b.name;
}

// The samples in the keys' order.
std::vector<Debugger::Sample> SortSamples(std::vector<Debugger::Sample>& samples, const std::string& type)
{
    // The names in the keys are views into samples, so no sample may move until the sort is done.
    std::vector<SortKey> keys;
    keys.reserve(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        keys.push_back({samples[i].Size(), type, samples[i].Name(), static_cast<std::uint32_t>(i)});
    // The sort isn't stable, but tied keys agree in size, type and name, so their order doesn't
    // show.
    std::sort(keys.begin(), keys.end(), SampleComparer);
    std::vector<Debugger::Sample> sorted;
    sorted.reserve(samples.size());
    // Leaves moved-from samples behind, so the caller must replace its vector, as TakeSample does.
    for (const SortKey& key : keys) sorted.push_back(std::move(samples[key.index]));
    return sorted;
}

}  // namespace

Debugger::Billboard::Billboard() = default;
Debugger::Billboard::~Billboard() = default;

void Debugger::Billboard::OnWindowAwake(std::span<const std::any>) {}
// Keeps the last sample; only TakeSample replaces it.
void Debugger::Billboard::OnWindowDestroy() {}
void Debugger::Billboard::OnWindowEnter() {}
void Debugger::Billboard::OnWindowExit() {}
void Debugger::Billboard::OnWindowStay(float, float) {}

void Debugger::Billboard::SetClock(Clock clock) { m_clock = std::move(clock); }

void Debugger::Billboard::OnWindowDraw()
{
    // Lives to the end of the function, so all three sections are drawn inside one scroll view.
    Engine::GUILayout::ScrollViewScope scroll(m_ScrollPosition);
    DrawDevice();
    DrawProfiler();
    DrawSamples();
}

void Debugger::Billboard::DrawDevice() const
{
    Engine::GUILayout::VerticalScope box(Engine::GUI::Style("box"));
    Engine::GUILayout::Label("<b>Device</b>");
    DrawInfo("Name:", Engine::SystemInfo::deviceName());
    DrawInfo("Type:", Engine::SystemInfo::deviceType());
    DrawInfo("System:", Engine::SystemInfo::operatingSystemDescription());
    DrawInfo("Resolution", ConvertResolution());
    DrawInfo("DPI", Text::Format("{0:F2}", Engine::Screen::dpi()));
}

void Debugger::Billboard::DrawProfiler() const
{
    using Engine::Profiler;
    Engine::GUILayout::VerticalScope box(Engine::GUI::Style("box"));
    Engine::GUILayout::Label("<b>Profiler</b>");
    DrawInfo("Supported:", Text::Format("{0}", Profiler::supported()));
    DrawInfo("Enabled:", Text::Format("{0}", Profiler::enabled()));
    const std::string& logFile = Profiler::logFile();
    DrawInfo("Enable Binary Log:", logFile.empty() ? std::string("False") : Text::Format("True, {0}", logFile));
    const std::string runtime = Profiler::ScriptingRuntimeName();
    // One reading feeds the six rows below; the temp allocator is asked separately.
    const Profiler::MemoryFigures memory = Profiler::Memory();
    DrawInfo(runtime + " Used Size:", Megabytes(memory.scriptingHeapUsedSize));
    DrawInfo(runtime + " Heap Size:", Megabytes(memory.scriptingHeapSize));
    DrawInfo("Used Heap Size:", Megabytes(memory.usedHeapSize));
    DrawInfo("Total Allocated Memory:", Megabytes(memory.totalAllocatedMemory));
    DrawInfo("Total Reserved Memory:", Megabytes(memory.totalReservedMemory));
    DrawInfo("Total Unused Reserved Memory:", Megabytes(memory.totalUnusedReservedMemory));
    DrawInfo("Temp Allocator Size:", Megabytes(Profiler::TempAllocatorSize()));
}

void Debugger::Billboard::DrawSamples()
{
    Engine::GUILayout::VerticalScope box(Engine::GUI::Style("box"));
    const std::string_view className = ObjectClassName();
    // A press samples at once, so the rest of this same pass already shows the new results.
    if (Engine::GUILayout::Button(Text::Format("Current {0}s in Hierarchy ", className), {.height = 30}))
        TakeSample();
    if (!m_SampleTime) return;

    const std::string total = GetSizeString(m_SampleSize);
    const std::string time = SampleTimeText();
    const std::size_t count = m_Samples.size();
    if (m_DuplicateSimpleCount < 1) {
        Engine::GUILayout::Label(
            Text::Format("<b>{0} {1}s ({2}) obtained at {3}.</b>", count, className, total, time));
    } else {
        const std::string duplicated = GetSizeString(m_DuplicateSampleSize);
        const Framework::Utility::FormatArg args[] = {count, className, total, time, m_DuplicateSimpleCount, duplicated};
        Engine::GUILayout::Label(Text::Format(
            "<b>{0} {1}s ({2}) obtained at {3}, while {4} {1}s ({5}) might be duplicated.</b>", args));
    }
    // A sample that found no objects still has a time, so its summary line is drawn but no table.
    if (m_Samples.empty()) return;

    {
        Engine::GUILayout::HorizontalScope row;
        Engine::GUILayout::Label(Text::Format("<b>{0} Name</b>", className));
        Engine::GUILayout::Label("<b>Type</b>", {.width = TitleWidth});
        Engine::GUILayout::Label("<b>Size</b>", {.width = 80});
    }
    // The summary counts every sample, but the rows stop at ShowSampleCount; the list is sorted,
    // so those are the largest. With 450 samples, 300 rows appear.
    const std::size_t shown = std::min<std::size_t>(count, ShowSampleCount);
    for (std::size_t i = 0; i < shown; ++i) {
        const Sample& sample = m_Samples[i];
        std::string name = sample.Name();
        std::string type = sample.Type();
        std::string size = GetSizeString(sample.Size());
        // Colours the local copies only; the stored texts stay plain for the next pass.
        if (sample.Highlight) {
            name = Yellow(name);
            type = Yellow(type);
            size = Yellow(size);
        }
        Engine::GUILayout::HorizontalScope row;
        Engine::GUILayout::Label(name);
        Engine::GUILayout::Label(type, {.width = TitleWidth});
        Engine::GUILayout::Label(size, {.width = 80});
    }
}

void Debugger::Billboard::DrawInfo(std::string_view title, std::string_view content)
{
    Engine::GUILayout::HorizontalScope row;
    Engine::GUILayout::Label(title, {.width = TitleWidth});
    Engine::GUILayout::Label(content);
}

std::string Debugger::Billboard::ConvertResolution()
{
    const Engine::Resolution resolution = Engine::Screen::currentResolution();
    return Text::Format("{0} x {1} @ {2}Hz", resolution.width, resolution.height, resolution.refreshRate);
}

// Dereferences m_SampleTime, so a sample must have been taken; DrawSamples returns early
// otherwise.
std::string Debugger::Billboard::SampleTimeText() const
{
    const Engine::LocalDateTime t = Engine::Clock::ToLocal(*m_SampleTime);
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                                     t.minute, t.second);
    // snprintf answers a negative length on failure, which becomes an empty text here.
    return std::string(text, static_cast<std::size_t>(std::max(length, 0)));
}

// Starts from cleared totals, since the loops below add to them. With no current world the sample
// is empty but still gets its time.
void Debugger::Billboard::TakeSample()
{
    m_SampleTime = m_clock ? m_clock() : std::chrono::system_clock::now();
    m_SampleSize = 0;
    m_DuplicateSampleSize = 0;
    m_DuplicateSimpleCount = 0;
    m_Samples.clear();

    std::vector<Engine::SceneObject*> objects;
    if (Engine::World* world = Engine::World::Current()) {
        // Skipping a root leaves out its whole subtree too.
        for (Engine::SceneObject* root : world->RootObjects())
            if (!root->IsDontDestroyOnLoad()) Traverse(*root, objects);
    }

    const std::string type(ObjectClassName());
    m_Samples.reserve(objects.size());
    for (Engine::SceneObject* object : objects) {
        const std::int64_t size = Engine::Profiler::RuntimeMemorySize(*object);
        m_SampleSize += size;
        m_Samples.emplace_back(object->name(), type, size);
    }

    m_Samples = SortSamples(m_Samples, type);

    // Sorting has put equal samples side by side, so comparing neighbours finds them all. The
    // first of a run stays plain: three alike of 100 bytes give two highlights, a count of 2 and a
    // duplicate size of 200.
    for (std::size_t i = 1; i < m_Samples.size(); ++i) {
        const Sample& earlier = m_Samples[i - 1];
        Sample& later = m_Samples[i];
        if (later.Name() == earlier.Name() && later.Type() == earlier.Type() && later.Size() == earlier.Size()) {
            later.Highlight = true;
            m_DuplicateSampleSize += later.Size();
            ++m_DuplicateSimpleCount;
        }
    }
}

// Each limit belongs to the next unit up: 1023 gives "1023 Bytes", 1024 gives "1.00 KB" and 1536
// gives "1.50 KB". Terabytes have no upper limit.
std::string Debugger::Billboard::GetSizeString(std::int64_t size)
{
    constexpr std::int64_t KB = 1024;
    if (size < KB) return Text::Format("{0} Bytes", size);
    if (size < KB * KB) return Text::Format("{0:F2} KB", static_cast<float>(size) / KB);
    if (size < KB * KB * KB) return Text::Format("{0:F2} MB", static_cast<float>(size) / (KB * KB));
    if (size < KB * KB * KB * KB) return Text::Format("{0:F2} GB", static_cast<float>(size) / (KB * KB * KB));
    return Text::Format("{0:F2} TB", static_cast<float>(size) / (KB * KB * KB * KB));
}

}  // namespace Quillborne::DebugConsole
