// The table-text format and the texts of the running loads.
#include "services/tables/TableText.h"

#include "kernel/base/QuillborneFrameworkException.h"
#include "kernel/log/Log.h"
#include "services/config/BuildSettings.h"
#include "services/crypto/EncryptHelper.h"
#include "services/crypto/Utf8Text.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace Quillborne::Framework::TableConfig {

namespace {

std::shared_ptr<const TableTextMap> s_configDict;
const TableTextMap* s_reading = nullptr;

constexpr std::string_view kKeySetting = "TableKey";
constexpr std::string_view kIvSetting = "TableIV";

// The white space a table line is trimmed of, as the pipeline's runtime trims it: U+0009-U+000D,
// U+0020, U+0085, U+00A0, U+1680, U+2000-U+200A, U+2028, U+2029, U+202F, U+205F and U+3000, in
// UTF-8 (the ASCII ones are looked at first). U+FEFF is not white space.
constexpr std::string_view kWideWhiteSpace[] = {
    "\xC2\x85", "\xC2\xA0", "\xE1\x9A\x80",
    "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85",
    "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A",
    "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80",
};

// The byte length of the white-space character at the front (or back) of `text`, or 0.
std::size_t WhiteSpaceAt(std::string_view text, bool back)
{
    if (text.empty()) return 0;
    const auto edge = static_cast<unsigned char>(back ? text.back() : text.front());
    if (edge < 0x80) return edge == ' ' || (edge >= '\t' && edge <= '\r') ? 1 : 0;
    for (std::string_view space : kWideWhiteSpace)
        if (back ? text.ends_with(space) : text.starts_with(space)) return space.size();
    return 0;
}

struct TableKeyPair {
    std::string key;
    std::string iv;
};

TableKeyPair ReadKeyPair()
{
    const BuildSettings& settings = BuildSettings::Instance();
    auto key = settings.Find(kKeySetting);
    auto iv = settings.Find(kIvSetting);
    // The values are never shown, only which setting is missing.
    if (!key || key->empty()) throw QuillborneFrameworkException("The build has no table key (TableKey).");
    if (!iv || iv->empty()) throw QuillborneFrameworkException("The build has no table IV (TableIV).");
    return {std::move(*key), std::move(*iv)};
}

}  // namespace

std::size_t TableText::HeaderOffset(std::string_view tableName) { return Utf8Text::Utf16Length(tableName); }

bool TableText::StripHeader(std::string_view raw, std::string_view tableName, std::string& body, std::string& error)
{
    const std::size_t header = HeaderOffset(tableName) + EncryptHelper::kHeaderLength;
    if (raw.size() < header) {
        error = "table text '" + std::string(tableName) + "' is shorter than its header";
        return false;
    }
    // The header's bytes are not looked at: other tools of the pipeline may write other ones.
    body.assign(raw.substr(header));
    return true;
}

std::string TableText::AddHeader(std::string_view body, std::string_view tableName)
{
    const auto offset = static_cast<std::uint32_t>(HeaderOffset(tableName));
    const auto bytes = EncryptHelper::Instance().OffsetByte(body, offset);
    return std::string(bytes.begin(), bytes.end());
}

std::string TableText::DecodeBody(const std::string& body, bool encrypted)
{
    if (!encrypted) return body;
    TableKeyPair pair = ReadKeyPair();
    EncryptHelper::ScopedKey scoped(pair.key, pair.iv);
    try {
        return EncryptHelper::Instance().UnAesStr(body);
    } catch (const std::exception& e) {
        throw QuillborneFrameworkException(std::string("table text does not decrypt: ") + e.what());
    }
}

std::string TableText::EncodeBody(const std::string& plain)
{
    TableKeyPair pair = ReadKeyPair();
    EncryptHelper::ScopedKey scoped(pair.key, pair.iv);
    return EncryptHelper::Instance().AesStr(plain);
}

std::string_view TableText::Trim(std::string_view text)
{
    while (const std::size_t width = WhiteSpaceAt(text, false)) text.remove_prefix(width);
    while (const std::size_t width = WhiteSpaceAt(text, true)) text.remove_suffix(width);
    return text;
}

std::shared_ptr<const TableTextMap> TableText::Current() { return s_configDict; }

void TableText::SetCurrent(std::shared_ptr<const TableTextMap> texts) { s_configDict = std::move(texts); }

void TableText::DropCurrent(const TableTextMap* texts)
{
    if (s_configDict.get() == texts) s_configDict.reset();
}

const std::string* TableText::GetText(const std::string& key)
{
    const TableTextMap* texts = s_reading != nullptr ? s_reading : s_configDict.get();
    if (texts == nullptr) {
        Log::Error("ConfigDict is null");
        return nullptr;
    }
    return texts->Find(key);
}

TableText::ReadingScope::ReadingScope(const TableTextMap* texts) : m_previous(s_reading) { s_reading = texts; }

TableText::ReadingScope::~ReadingScope() { s_reading = m_previous; }

}  // namespace Quillborne::Framework::TableConfig
