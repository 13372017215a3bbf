// The table-text format and the texts of the running loads.
#include "services/tables/TableText.h"

#include "kernel/base/QuillborneFrameworkException.h"
#include "kernel/log/Log.h"
#include "services/config/BuildSettings.h"
#include "services/crypto/EncryptHelper.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace Quillborne::Framework::TableConfig {

namespace {

std::shared_ptr<const TableTextMap> s_configDict;
const TableTextMap* s_reading = nullptr;

constexpr std::string_view kKeySetting = "TableKey";
constexpr std::string_view kIvSetting = "TableIV";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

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

std::size_t TableText::HeaderOffset(std::string_view tableName)
{
    std::size_t units = 0;
    for (std::size_t i = 0; i < tableName.size();) {
        const auto lead = static_cast<unsigned char>(tableName[i]);
        const std::size_t width = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        units += width == 4 ? 2 : 1;  // a character past the basic plane is two UTF-16 units
        i += width;
    }
    return units;
}

bool TableText::StripHeader(std::string_view raw, std::string_view tableName, std::string& body, std::string& error)
{
    const std::size_t header = HeaderOffset(tableName) + EncryptHelper::kHeaderLength;
    if (raw.size() < header) {
        error = "table text '" + std::string(tableName) + "' is shorter than its header";
        return false;
    }
    if (!raw.starts_with(EncryptHelper::kHeaderText)) {
        error = "table text '" + std::string(tableName) + "' has no table header";
        return false;
    }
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
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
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
