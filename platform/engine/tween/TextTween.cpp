// The text tween: the text is cut once into code points and whole tags, and every step shows
// the pieces up to the step's count of timed characters, with the open tags closed after them.
#include "platform/engine/tween/TextTween.h"

#include "platform/engine/ui/Graphic.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine {

namespace {

// The tags a text's markup reads; anything else between '<' and '>' is plain text.
constexpr std::array<std::string_view, 6> KnownTags{"b", "i", "size", "color", "material", "quad"};

bool IsKnown(std::string_view name)
{
    return std::find(KnownTags.begin(), KnownTags.end(), name) != KnownTags.end();
}

// Bytes of the UTF-8 sequence that begins at `at` (1 for a stray byte).
std::size_t CodePointLength(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    if (lead >= 0xF0 && lead < 0xF8) length = 4;
    else if (lead >= 0xE0) length = 3;
    else if (lead >= 0xC0) length = 2;
    if (lead >= 0xF8 || at + length > text.size()) return 1;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 1;
    return length;
}

}  // namespace

TextReveal::TextReveal(std::string text, bool richText) : m_text(std::move(text))
{
    const std::string_view view(m_text);
    std::size_t at = 0;
    while (at < view.size()) {
        if (richText && view[at] == '<') {
            const std::size_t close = view.find('>', at + 1);
            const std::size_t nextOpen = view.find('<', at + 1);
            if (close != std::string_view::npos && (nextOpen == std::string_view::npos || close < nextOpen)) {
                std::string_view inner = view.substr(at + 1, close - at - 1);
                const bool closes = !inner.empty() && inner.front() == '/';
                if (closes) inner.remove_prefix(1);
                const std::size_t cut = inner.find_first_of("= ");
                const std::string_view name = inner.substr(0, cut);
                const bool hasValue = cut != std::string_view::npos && cut + 1 < inner.size();
                bool tag = IsKnown(name);
                if (tag && closes) tag = cut == std::string_view::npos && name != "quad";
                else if (tag && (name == "b" || name == "i")) tag = cut == std::string_view::npos;
                else if (tag) tag = hasValue;
                if (tag) {
                    Piece piece;
                    piece.begin = at;
                    piece.end = close + 1;
                    piece.isTag = true;
                    piece.closes = closes;
                    piece.opens = !closes && name != "quad";
                    piece.name = std::string(name);
                    m_pieces.push_back(std::move(piece));
                    at = close + 1;
                    continue;
                }
            }
        }
        const std::size_t length = CodePointLength(view, at);
        m_pieces.push_back({at, at + length, false, false, false, {}});
        at += length;
        ++m_length;
    }
}

std::string TextReveal::Prefix(std::size_t count) const
{
    if (count >= m_length) return m_text;
    if (count == 0) return {};
    std::string shown;
    std::vector<const std::string*> open;     // written opening tags, innermost last
    std::vector<const Piece*> pending;        // tags that wait for the next shown character
    std::size_t typed = 0;
    for (const Piece& piece : m_pieces) {
        if (!piece.isTag) {
            if (typed == count) break;
            for (const Piece* tag : pending) {
                shown.append(m_text, tag->begin, tag->end - tag->begin);
                if (tag->opens) open.push_back(&tag->name);
            }
            pending.clear();
            shown.append(m_text, piece.begin, piece.end - piece.begin);
            ++typed;
        } else if (!piece.closes) {
            pending.push_back(&piece);
        } else {
            // A tag opened with nothing shown inside yet goes with its closing tag.
            auto waiting = std::find_if(pending.rbegin(), pending.rend(),
                                        [&](const Piece* tag) { return tag->opens && tag->name == piece.name; });
            if (waiting != pending.rend()) {
                pending.erase(std::next(waiting).base());
                continue;
            }
            // The innermost written tag of that name; a stray closing tag closes nothing and waits
            // for the whole text.
            auto written = std::find_if(open.rbegin(), open.rend(), [&](const std::string* name) { return *name == piece.name; });
            if (written == open.rend()) continue;
            open.erase(std::next(written).base());
            shown.append(m_text, piece.begin, piece.end - piece.begin);
        }
    }
    for (auto it = open.rbegin(); it != open.rend(); ++it) shown += "</" + **it + ">";
    return shown;
}

TweenHandle DoText(Text& target, std::string endValue, float duration, TextTweenOptions options)
{
    Tweener* tweener = Tweener::Current();
    if (tweener == nullptr) return {};
    auto reveal = std::make_shared<const TextReveal>(std::move(endValue), options.richText);
    const auto length = static_cast<float>(reveal->Length());
    target.SetText({});
    ObjectHandle<Text> text(&target);
    auto shown = std::make_shared<std::size_t>(0);
    return tweener->ValueOn(
        target, 0, length, duration,
        [text, reveal, shown](float value) {
            Text* live = text.Get();
            if (live == nullptr) return;
            const auto count = value >= static_cast<float>(reveal->Length())
                                   ? reveal->Length()
                                   : static_cast<std::size_t>(std::max(0.0f, std::floor(value)));
            // Only a step that shows more writes: the text keeps what other code set meanwhile.
            if (count == *shown && count != reveal->Length()) return;
            *shown = count;
            live->SetText(reveal->Prefix(count));
        },
        std::move(options.tween));
}

}  // namespace Engine
