/*
 * Options combine as bits of one int and are tested by mask.
 */
#pragma once

namespace Quillborne::Framework {

// Flags of what an event pool allows.
enum class EventPoolMode : int { Default = 0, AllowNoHandler = 1, AllowMultiHandler = 2, AllowDuplicateHandler = 4 };

constexpr EventPoolMode operator|(EventPoolMode a, EventPoolMode b)
{
    return static_cast<EventPoolMode>(static_cast<int>(a) | static_cast<int>(b));
}

// Gives false for Default, whose value is 0; of several flags, one shared bit is enough.
constexpr bool HasFlag(EventPoolMode mode, EventPoolMode flag) { return (static_cast<int>(mode) & static_cast<int>(flag)) != 0; }

}  // namespace Quillborne::Framework
