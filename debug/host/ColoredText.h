// The console's coloured text: a colour as "<color=#rrggbbaa>" spans, each channel written as
// one byte in two lowercase hexadecimal digits. The badge and the log page share it.
#pragma once

#include "platform/engine/Math.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Quillborne::DebugConsole {

// The three colours of the console's counts and lines.
inline constexpr Engine::Color ColorWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Engine::Color ColorYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};  // ff eb 04 ff
inline constexpr Engine::Color ColorRed{1.0f, 0.0f, 0.0f, 1.0f};

// A channel as a byte: channel x 255, rounded; a channel outside 0..1 is held to the range.
std::uint8_t ColorByte(float channel);
// Appends the byte as two lowercase hexadecimal digits.
void AppendByteHex(std::string& out, std::uint8_t value);
// "rrggbbaa" of the colour.
std::string ColorHex(const Engine::Color& color);
// "<color=#rrggbbaa><b>text</b></color>".
std::string ColoredText(const Engine::Color& color, std::string_view text);

}  // namespace Quillborne::DebugConsole
