// The table-text format: the header in front of each table's bytes, the optional AES body,
// and the split into one JSON row per line. Also the texts the table reads take their text from.
#pragma once

#include "kernel/base/QuillborneFrameworkException.h"
#include "services/tables/TableTextMap.h"

#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

namespace Quillborne::Framework::TableConfig {

// A row line that could not be read: "parser json fail: " and the line as it stood, carrying
// the failure that stopped it.
class TableLineError : public QuillborneFrameworkException {
public:
    TableLineError(std::string line, std::string cause, std::exception_ptr failure = nullptr)
        : QuillborneFrameworkException("parser json fail: " + line, std::move(failure)), m_line(std::move(line)),
          m_cause(std::move(cause))
    {
    }
    const std::string& Line() const { return m_line; }
    const std::string& Cause() const { return m_cause; }

private:
    std::string m_line;
    std::string m_cause;
};

class TableText {
public:
    TableText() = delete;

    // The header's offset for a table: the length of its name in UTF-16 units, as the packer
    // counted it (table names are class names, so in practice their ASCII length).
    static std::size_t HeaderOffset(std::string_view tableName);
    // The body after the header, cut from the raw bytes before any decoding: a header may end
    // inside a multi-byte character of the body's first bytes. False, with `error` set, when the
    // bytes are shorter than the header.
    static bool StripHeader(std::string_view raw, std::string_view tableName, std::string& body, std::string& error);
    // The header and the bytes, as the packer writes them.
    static std::string AddHeader(std::string_view body, std::string_view tableName);

    // The plain text of a body: decrypted with the build's table key pair when `encrypted`.
    // Throws QuillborneFrameworkException when the pair is missing or the text does not decrypt.
    static std::string DecodeBody(const std::string& body, bool encrypted);
    // The AES text of a plain table text under the build's table key pair (the packer's side).
    static std::string EncodeBody(const std::string& plain);

    // Calls fn(line, trimmed) for every line feed-separated piece that is not blank.
    template <typename Fn>
    static void ForEachLine(std::string_view text, Fn&& fn)
    {
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            const std::string_view line = text.substr(start, end - start);
            const std::string_view trimmed = Trim(line);
            if (!trimmed.empty()) fn(line, trimmed);
            start = end + 1;
        }
    }
    // The line without the white space at both ends (the runtime's full set, not only ASCII).
    static std::string_view Trim(std::string_view text);

    // ---- The texts of the loads ----
    // The map of the most recent load that still holds its texts (ConfigDict); none outside a load.
    static std::shared_ptr<const TableTextMap> Current();
    static void SetCurrent(std::shared_ptr<const TableTextMap> texts);
    // Drops the current map only when it is `texts`: a later load's map stays.
    static void DropCurrent(const TableTextMap* texts);
    // The text of a table for the read in progress: from the map a stage is reading, else from
    // the current map. None when the name is absent; with no map at all, logs "ConfigDict is null".
    static const std::string* GetText(const std::string& key);

    // Makes `texts` the map that GetText answers from while it lives, so each stage reads its own
    // texts even when a later load has replaced the current map.
    class ReadingScope {
    public:
        explicit ReadingScope(const TableTextMap* texts);
        ~ReadingScope();
        ReadingScope(const ReadingScope&) = delete;
        ReadingScope& operator=(const ReadingScope&) = delete;

    private:
        const TableTextMap* m_previous;
    };
};

}  // namespace Quillborne::Framework::TableConfig
