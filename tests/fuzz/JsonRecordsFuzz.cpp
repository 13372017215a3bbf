// The JSON reader into typed records: the first byte picks the record (the save file's model,
// a language table row, or a record with every kind of member the codec reads, as the
// application's records have them); the rest is the document, read both from the parser's
// events and through the parsed document.
#include "services/json/JsonHelper.h"
#include "services/language/LanguageTableConfig.h"
#include "services/records/FileBasedPrefsSaveFileModel.h"
#include "tests/fuzz/FuzzWorld.h"

#include <array>
#include <cstdlib>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Quillborne::Fuzz {

enum class Colour : std::uint8_t { Red, Green };

struct Inner {
    std::string label;
    std::vector<double> weights;
    static constexpr auto JsonFields = Framework::Json::Fields(Framework::Json::Field("label", &Inner::label),
                                                              Framework::Json::Field("weights", &Inner::weights));
};

struct EveryKind {
    bool flag = false;
    int level = 0;
    std::int64_t stamp = 0;
    std::uint32_t count = 0;
    std::int8_t small = 0;
    float ratio = 0;
    double amount = 0;
    Colour colour = Colour::Red;
    std::string name;
    std::vector<int> ids;
    std::array<int, 3> triple{};
    std::map<int, std::string> byId;
    std::unordered_map<std::string, float> byName;
    std::optional<std::string> note;
    std::unique_ptr<Inner> inner;
    std::shared_ptr<Inner> shared;
    std::vector<Inner> list;
    nlohmann::ordered_json extra;
    static constexpr auto JsonFields = Framework::Json::Fields(
        Framework::Json::Field("flag", &EveryKind::flag), Framework::Json::Field("level", &EveryKind::level),
        Framework::Json::Field("stamp", &EveryKind::stamp), Framework::Json::Field("count", &EveryKind::count),
        Framework::Json::Field("small", &EveryKind::small), Framework::Json::Field("ratio", &EveryKind::ratio),
        Framework::Json::Field("amount", &EveryKind::amount), Framework::Json::Field("colour", &EveryKind::colour),
        Framework::Json::Field("name", &EveryKind::name), Framework::Json::Field("ids", &EveryKind::ids),
        Framework::Json::Field("triple", &EveryKind::triple), Framework::Json::Field("byId", &EveryKind::byId),
        Framework::Json::Field("byName", &EveryKind::byName), Framework::Json::Field("note", &EveryKind::note),
        Framework::Json::Field("inner", &EveryKind::inner), Framework::Json::Field("shared", &EveryKind::shared),
        Framework::Json::Field("list", &EveryKind::list), Framework::Json::Field("extra", &EveryKind::extra));
};

namespace {

// The record read straight from the text's parse events and the one read from the parsed
// document must agree (both refuse, both give none, or both give the same record), and a record
// read must write and read back: a value the reader takes but the writer cannot write (or the
// other way round) would break the next save.
template <typename T>
void ReadAndRoundTrip(std::string_view text)
{
    using Framework::JsonHelper;
    using Framework::QuillborneFrameworkException;
    std::optional<T> record, fromDocument;
    bool refused = false, documentRefused = false;
    try {
        record = JsonHelper::FromJson<T>(text);
    } catch (const QuillborneFrameworkException&) {
        refused = true;  // the refusal the reader promises
    }
    try {
        fromDocument = JsonHelper::FromJsonValue<T>(JsonHelper::Parse(text));
    } catch (const QuillborneFrameworkException&) {
        documentRefused = true;
    }
    if (refused != documentRefused || record.has_value() != fromDocument.has_value()) std::abort();
    if (!record) return;
    const std::string written = JsonHelper::ToJson(*record);
    if (JsonHelper::ToJson(*fromDocument) != written) std::abort();
    const auto again = JsonHelper::FromJson<T>(written);
    if (!again || JsonHelper::ToJson(*again) != written) std::abort();
}

}  // namespace

}  // namespace Quillborne::Fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Quillborne;
    if (size == 0) return 0;
    const std::string_view text = Fuzz::AsText(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0: Fuzz::ReadAndRoundTrip<Framework::FileBasedPrefsSaveFileModel>(text); break;
    case 1: Fuzz::ReadAndRoundTrip<Framework::TableConfig::LanguageTableConfig>(text); break;
    default: Fuzz::ReadAndRoundTrip<Fuzz::EveryKind>(text); break;
    }
    return 0;
}
