// A UTF-8 text of the manifest that reads as a std::string_view: its own copy, or a slice of
// the bytes of the manifest file it was read from, so reading a large manifest copies no text.
#pragma once

#include "assets/manifest/PooledArray.h"

#include <ostream>
#include <string>
#include <string_view>

namespace Quillborne::Framework::Assets {

class ManifestText {
public:
    ManifestText() = default;
    ManifestText(std::string_view text) : m_chars(std::span<const char>(text.data(), text.size())) {}
    ManifestText(const char* text) : ManifestText(std::string_view(text)) {}
    // Explicit, so that `flag ? text : std::string()` has one meaning (a std::string).
    explicit ManifestText(const std::string& text) : ManifestText(std::string_view(text)) {}

    ManifestText& operator=(std::string_view text) { return *this = ManifestText(text); }
    ManifestText& operator=(const char* text) { return *this = ManifestText(text); }
    ManifestText& operator=(const std::string& text) { return *this = ManifestText(text); }
    ManifestText(const ManifestText&) = default;
    ManifestText& operator=(const ManifestText&) = default;
    ManifestText(ManifestText&&) noexcept = default;
    ManifestText& operator=(ManifestText&&) noexcept = default;
    ~ManifestText() = default;

    std::string_view View() const { return {m_chars.data(), m_chars.size()}; }
    operator std::string_view() const { return View(); }
    // A copy, for callers that keep or build on the text.
    operator std::string() const { return Str(); }
    std::string Str() const { return std::string(View()); }
    std::string ToString() const { return Str(); }
    std::size_t size() const { return m_chars.size(); }
    bool empty() const { return m_chars.empty(); }

    friend bool operator==(const ManifestText& a, std::string_view b) { return a.View() == b; }
    friend std::ostream& operator<<(std::ostream& out, const ManifestText& text) { return out << text.View(); }

private:
    friend struct AssetRef;
    friend struct BundleRef;
    friend struct Patch;
    friend class Versions;

    static ManifestText Slice(std::string_view pooled)
    {
        ManifestText text;
        text.m_chars = PooledArray<char>::Slice(std::span<const char>(pooled.data(), pooled.size()));
        return text;
    }

    PooledArray<char> m_chars;
};

}  // namespace Quillborne::Framework::Assets
