/*
 * Builds the console's rich-text spans: each float channel becomes a byte, each byte two
 * hexadecimal digits, and the eight digits go into a colour tag around bold text.
 */
#include "debug/host/ColoredText.h"

#include <cmath>

namespace Quillborne::DebugConsole {

std::uint8_t ColorByte(float channel)
{
    // Held to the range first: a byte cannot carry more, and the conversion would be undefined.
    const float scaled = std::round(channel * 255.0f);
    // Written as a negated test so that NaN, which fails the comparison, also gives 0. The green
    // of ColorYellow, 0.92156863, scales to 235 and prints as eb.
    if (!(scaled > 0)) return 0;
    if (scaled >= 255) return 255;
    return static_cast<std::uint8_t>(scaled);
}

void AppendByteHex(std::string& out, std::uint8_t value)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    out.push_back(kDigits[value >> 4]);
    out.push_back(kDigits[value & 0x0f]);
}

std::string ColorHex(const Engine::Color& color)
{
    std::string hex;
    hex.reserve(8);
    for (float channel : {color.r, color.g, color.b, color.a}) AppendByteHex(hex, ColorByte(channel));
    return hex;
}

std::string ColoredText(const Engine::Color& color, std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 30);
    out += "<color=#";
    out += ColorHex(color);
    out += "><b>";
    out += text;
    out += "</b></color>";
    return out;
}

}  // namespace Quillborne::DebugConsole
