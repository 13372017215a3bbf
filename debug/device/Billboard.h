// The device page: device, screen and profiler figures, and on request a sample of the
// active scene's objects by memory size with probable duplicates highlighted.
#pragma once

#include "debug/device/Sample.h"
#include "debug/host/Debugger.h"
#include "debug/host/IWindow.h"
#include "platform/engine/Math.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quillborne::DebugConsole {

class Debugger::Billboard final : public IWindow {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    static constexpr float TitleWidth = 240;
    static constexpr std::int32_t MBSize = 1048576;
    static constexpr std::int32_t ShowSampleCount = 300;

    Billboard();
    ~Billboard() override;

    void OnWindowAwake(std::span<const std::any> args) override;
    void OnWindowDestroy() override;
    void OnWindowEnter() override;
    void OnWindowExit() override;
    void OnWindowStay(float deltaTime, float unscaledDeltaTime) override;
    void OnWindowDraw() override;

    // Samples the active scene of the current world now (what the page's button does).
    void TakeSample();
    // "1023 Bytes", "1.50 KB", ... "1.00 TB".
    static std::string GetSizeString(std::int64_t size);

    // ---- For tests and benchmarks ----
    // The clock of the sample time (null: the system clock); read as local time.
    void SetClock(Clock clock);
    const std::vector<Sample>& Samples() const { return m_Samples; }
    std::int64_t SampleSize() const { return m_SampleSize; }
    std::int64_t DuplicateSampleSize() const { return m_DuplicateSampleSize; }
    std::int32_t DuplicateSimpleCount() const { return m_DuplicateSimpleCount; }

private:
    void DrawDevice() const;
    void DrawProfiler() const;
    void DrawSamples();
    static void DrawInfo(std::string_view title, std::string_view content);
    static std::string ConvertResolution();
    // "yyyy-MM-dd HH:mm:ss" of the last sample, in local time.
    std::string SampleTimeText() const;

    Engine::Vector2 m_ScrollPosition;
    // None until the first sample.
    std::optional<std::chrono::system_clock::time_point> m_SampleTime;
    std::int64_t m_SampleSize = 0;
    std::int64_t m_DuplicateSampleSize = 0;
    std::int32_t m_DuplicateSimpleCount = 0;
    std::vector<Sample> m_Samples;
    Clock m_clock;
};

}  // namespace Quillborne::DebugConsole
