// The JSON reader against nlohmann-json's parser as the reference: a text one takes the other
// takes too, as the same document (the kinds of number included), and what one refuses the other
// refuses. The one difference allowed: the reference ends the text at a NUL byte after the value
// and drops what follows, which ours refuses.
#include "platform/json/JsonDocument.h"
#include "tests/fuzz/FuzzWorld.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string_view>

namespace {

using Document = nlohmann::ordered_json;

bool Same(const Document& a, const Document& b)
{
    if (a.type() != b.type() || a.size() != b.size()) return false;
    if (a.is_object()) {
        for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y)
            if (x.key() != y.key() || !Same(*x, *y)) return false;
        return true;
    }
    if (a.is_array()) {
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!Same(a[i], b[i])) return false;
        return true;
    }
    return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = Quillborne::Fuzz::AsText(data, size);
    const auto ours = Engine::Json::JsonDocument<Document>::Read(text);
    const Document reference = Document::parse(text.begin(), text.end(), nullptr, false);
    if (ours) {
        if (reference.is_discarded() || !Same(*ours, reference)) std::abort();
    } else if (!reference.is_discarded() && text.find('\0') == std::string_view::npos) {
        std::abort();
    }
    return 0;
}
