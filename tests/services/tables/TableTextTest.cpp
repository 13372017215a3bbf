// The table-text format on its own: the header skipped by its length, and lines trimmed of the
// runtime's whole white-space set.
#include "services/tables/TableText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quillborne::Framework::TableConfig {
namespace {

// Only the length decides: 30 bytes plus the length of the name. Exactly 34 bytes for "Shop" leave
// an empty body and still succeed, while 33 are refused with an error that names the table.
TEST(TableTextTest, TheHeaderIsSkippedByItsLengthWhateverItsBytes)
{
    std::string body;
    std::string error;
    // "Shop" has 4 characters: 34 header bytes, here written by another tool of the pipeline.
    ASSERT_TRUE(TableText::StripHeader(std::string(34, '\x7F') + "{\"Id\":1}", "Shop", body, error)) << error;
    EXPECT_EQ(body, "{\"Id\":1}");
    ASSERT_TRUE(TableText::StripHeader(std::string(34, 'x'), "Shop", body, error)) << error;
    EXPECT_EQ(body, "");
    EXPECT_FALSE(TableText::StripHeader(std::string(33, 'x'), "Shop", body, error));
    EXPECT_EQ(error, "table text 'Shop' is shorter than its header");
    // A name's length counts UTF-16 units: one for "é", two for a character past U+FFFF.
    ASSERT_TRUE(TableText::StripHeader(std::string(33, 'x') + "b", "\xC3\xA9\xF0\x9F\x98\x80", body, error)) << error;
    // The name is 6 bytes long but counts 1 + 2 = 3 units, so 33 bytes are skipped and the last
    // one remains.
    EXPECT_EQ(body, "b");
}

TEST(TableTextTest, TrimRemovesTheRuntimesWholeWhiteSpaceSetAndNothingElse)
{
    struct Case {
        const char* what;
        std::string text;
        std::string trimmed;
    };
    // White space outside ASCII takes two or three bytes in UTF-8 and has to be matched as a whole
    // sequence at either end. A lone \x80 or \xA0 is not such a sequence and must stay, or
    // trimming could cut into a character.
    const std::vector<Case> cases{
        {"ASCII controls and blank", "\t\n\v\f\r {}\r\n \t", "{}"},
        {"next line and no-break space", "\xC2\x85\xC2\xA0{}\xC2\xA0", "{}"},
        {"ogham space mark", "\xE1\x9A\x80{}", "{}"},
        {"en quad to hair space", "\xE2\x80\x80\xE2\x80\x85\xE2\x80\x8A{}\xE2\x80\x83", "{}"},
        {"line and paragraph separators", "\xE2\x80\xA8{}\xE2\x80\xA9", "{}"},
        {"narrow no-break, medium math and ideographic spaces", "\xE2\x80\xAF\xE2\x81\x9F{}\xE3\x80\x80", "{}"},
        {"inner white space stays", " {\"a\": 1}\xE3\x80\x80", "{\"a\": 1}"},
        {"byte-order mark is no white space", "\xEF\xBB\xBF{} ", "\xEF\xBB\xBF{}"},
        {"zero width space is no white space", "\xE2\x80\x8B{}", "\xE2\x80\x8B{}"},
        {"information separators are no white space", "\x1C{}\x1F", "\x1C{}\x1F"},
        {"a stray continuation byte stays", "\x80{}\xA0", "\x80{}\xA0"},
        {"only white space", " \xE3\x80\x80\r\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TableText::Trim(c.text), c.trimmed);
    }
}

TEST(TableTextTest, LinesOfWideWhiteSpaceAreSkippedAndRowsKeepTheirUntrimmedLine)
{
    std::vector<std::string> lines;
    std::vector<std::string> rows;
    // The callback gets the line as it stands and its trimmed row. The middle line holds one
    // ideographic space, so it trims to nothing and is skipped.
    TableText::ForEachLine("{\"Id\":1}\r\n\xE3\x80\x80\r\n\xC2\xA0{\"Id\":2}\n", [&](std::string_view line, std::string_view row) {
        lines.emplace_back(line);
        rows.emplace_back(row);
    });
    EXPECT_EQ(rows, (std::vector<std::string>{"{\"Id\":1}", "{\"Id\":2}"}));
    // Lines are split at the line feed alone, so the first keeps its carriage return. The line
    // feed at the end adds no third line.
    EXPECT_EQ(lines, (std::vector<std::string>{"{\"Id\":1}\r", "\xC2\xA0{\"Id\":2}"}));
}

}  // namespace
}  // namespace Quillborne::Framework::TableConfig
