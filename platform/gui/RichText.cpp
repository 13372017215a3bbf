/*
 * Turns marked-up text into runs of one look in three steps. Tokenize cuts the text into plain
 * stretches and recognised tags, MatchTags marks the tags that form pairs, and Parse walks the
 * tokens with a stack of looks. Tokens refer to the source by position, so a tag without a partner
 * can be put back exactly as written. Matching has to finish before the walk, because whether an
 * opening tag counts depends on what comes after it.
 */
#include "platform/gui/RichText.h"

#include <cstddef>
#include <optional>

namespace Engine {

namespace {

enum class TagKind { Bold, Color };

// `begin` and `length` count bytes in the source text. `color` has meaning for an opening colour
// tag, and `matched` is set later by MatchTags.
struct Token {
    enum class Type { Text, Open, Close } type = Type::Text;
    std::size_t begin = 0;
    std::size_t length = 0;
    TagKind kind = TagKind::Bold;
    Color color;
    bool matched = false;
};

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Names are compared exactly, so "Red" is refused. Without an alpha pair the colour is opaque:
// "#ff8000" gives 1, 128 / 255 (about 0.5), 0 and 1.
std::optional<Color> ParseColor(std::string_view value)
{
    if (value == "white") return Color{1, 1, 1, 1};
    if (value == "yellow") return Color{1, 1, 0, 1};
    if (value == "red") return Color{1, 0, 0, 1};
    if (value.size() != 7 && value.size() != 9) return std::nullopt;
    if (value[0] != '#') return std::nullopt;
    float channels[4] = {1, 1, 1, 1};
    // The accepted lengths leave 6 or 8 digits after the '#', so value[i + 1] stays in range and
    // at most four channels are filled.
    for (std::size_t i = 1, channel = 0; i < value.size(); i += 2, ++channel) {
        const int high = HexDigit(value[i]);
        const int low = HexDigit(value[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        channels[channel] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

// The tag starting at text[at] (a '<'), if it is one we know.
std::optional<Token> ReadTag(std::string_view text, std::size_t at)
{
    const std::string_view rest = text.substr(at);
    const auto tag = [at](Token::Type type, std::size_t length, TagKind kind) {
        Token token;
        token.type = type;
        token.begin = at;
        token.length = length;
        token.kind = kind;
        return token;
    };
    if (rest.starts_with("<b>")) return tag(Token::Type::Open, 3, TagKind::Bold);
    if (rest.starts_with("</b>")) return tag(Token::Type::Close, 4, TagKind::Bold);
    if (rest.starts_with("</color>")) return tag(Token::Type::Close, 8, TagKind::Color);
    constexpr std::string_view open = "<color=";
    if (!rest.starts_with(open)) return std::nullopt;
    const std::size_t end = rest.find('>', open.size());
    if (end == std::string_view::npos) return std::nullopt;
    const std::optional<Color> color = ParseColor(rest.substr(open.size(), end - open.size()));
    if (!color) return std::nullopt;
    // `end` is an index within `rest`, so the length is one more: in "<color=red>" the '>' is at
    // 10 and the tag is 11 long.
    Token token = tag(Token::Type::Open, end + 1, TagKind::Color);
    token.color = *color;
    return token;
}

std::vector<Token> Tokenize(std::string_view text)
{
    std::vector<Token> tokens;
    std::size_t textBegin = 0;
    // Emits the plain text gathered since the last tag; two adjacent tags leave nothing between
    // them and produce no token.
    const auto flushText = [&](std::size_t end) {
        if (end <= textBegin) return;
        Token token;
        token.begin = textBegin;
        token.length = end - textBegin;
        tokens.push_back(token);
    };
    for (std::size_t i = 0; i < text.size();) {
        std::optional<Token> tag;
        if (text[i] == '<') tag = ReadTag(text, i);
        if (!tag) {
            // A '<' that begins no known tag is ordinary text, and the search resumes at the next
            // character. "<<b>" thus gives the text "<" and then the tag.
            ++i;
            continue;
        }
        // Must run before textBegin moves past the tag, or the text in front of it would be lost.
        flushText(i);
        i += tag->length;
        textBegin = i;
        tokens.push_back(*tag);
    }
    flushText(text.size());
    return tokens;
}

// Pairs each closing tag with the innermost open tag of its kind; tags left open inside a
// closed pair, closing tags with no partner and tags never closed stay literal. Each tag is
// pushed and popped once, so long runs of unpaired tags cost no more than others.
void MatchTags(std::vector<Token>& tokens)
{
    // `open` holds token indices in order of opening. The two lists below hold, for each kind,
    // where its tags sit in `open`, so the innermost partner is found without a search.
    std::vector<std::size_t> open;  // tokens
    std::vector<std::size_t> openOfKind[2];  // depths in `open`
    const auto kindIndex = [](TagKind kind) { return kind == TagKind::Bold ? 0 : 1; };
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        Token& token = tokens[i];
        if (token.type == Token::Type::Open) {
            openOfKind[kindIndex(token.kind)].push_back(open.size());
            open.push_back(i);
        } else if (token.type == Token::Type::Close && !openOfKind[kindIndex(token.kind)].empty()) {
            const std::size_t depth = openOfKind[kindIndex(token.kind)].back();
            tokens[open[depth]].matched = true;
            token.matched = true;
            // Drops the partner and whatever was opened after it, keeping both stacks in step. In
            // "<b>1<color=red>2</b>" the closing tag finds depth 0; the colour tag is dropped
            // unmatched, and the result is "1<color=red>2" in bold.
            while (open.size() > depth) {
                openOfKind[kindIndex(tokens[open.back()].kind)].pop_back();
                open.pop_back();
            }
        }
    }
}

struct Look {
    Color color;
    bool bold = false;
};

// Merges text into the previous span when the look is equal, which keeps neighbouring spans
// different. "a<b></b>c" therefore ends as one span "ac", and an unpaired tag joins the text
// around it.
void Append(std::vector<RichTextSpan>& spans, std::string_view text, const Look& look)
{
    if (text.empty()) return;
    if (!spans.empty() && spans.back().color == look.color && spans.back().bold == look.bold) {
        spans.back().text += text;
    } else {
        spans.push_back({std::string(text), look.color, look.bold});
    }
}

}  // namespace

std::vector<RichTextSpan> RichText::Parse(std::string_view text, const Color& baseColor)
{
    // Most texts carry no tag: one span, without tokens.
    if (text.find('<') == std::string_view::npos) {
        std::vector<RichTextSpan> plain;
        Append(plain, text, {baseColor, false});
        return plain;
    }
    std::vector<Token> tokens = Tokenize(text);
    MatchTags(tokens);
    std::vector<RichTextSpan> spans;
    // The bottom entry is the base look, and it stays for the whole walk.
    std::vector<Look> looks{{baseColor, false}};
    for (const Token& token : tokens) {
        if (token.type == Token::Type::Text || !token.matched) {
            Append(spans, text.substr(token.begin, token.length), looks.back());
        } else if (token.type == Token::Type::Open) {
            // Starts from the enclosing look, so a colour inside bold stays bold and bold inside a
            // colour keeps that colour.
            Look look = looks.back();
            if (token.kind == TagKind::Bold) look.bold = true;
            else look.color = token.color;
            looks.push_back(look);
        } else if (looks.size() > 1) {
            // Matched pairs nest properly, so the top look belongs to the tag being closed and the
            // one below is what applied before it.
            looks.pop_back();
        }
    }
    return spans;
}

std::string RichText::Plain(std::string_view text)
{
    std::string plain;
    // Goes through Parse so that both agree on which tags count; the looks are thrown away.
    for (const RichTextSpan& span : Parse(text)) plain += span.text;
    return plain;
}

}  // namespace Engine
