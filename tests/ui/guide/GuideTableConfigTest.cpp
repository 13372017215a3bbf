// The guide table row: its fields read from a table line, the arrays Reset() derives from the
// raw texts, the logged tip errors, the hand entries that stop the table, and floats read the
// same whatever the process's locale.
#include "services/json/JsonHelper.h"
#include "services/tables/ATableConfigCategory.h"
#include "services/tables/TableText.h"
#include "tests/support/LogRecorder.h"
#include "ui/guide/GuideTableConfig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <stdexcept>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace Quillborne::Framework::TableConfig {
namespace {

using Engine::Vector3;

// Parsing alone fills just the fields named in the line, so Reset() is called here to build the
// lists derived from the raw texts. A line that yields no row throws with its text, so the test
// fails there and an empty optional is not read.
GuideTableConfig RowOf(std::string_view line)
{
    std::optional<GuideTableConfig> row = JsonHelper::FromJson<GuideTableConfig>(line);
    if (!row) throw std::runtime_error("no row in " + std::string(line));
    row->Reset();
    return *row;
}

// gtest builds a new fixture for each test, so each one gets its own recorder and can compare the
// whole list of errors.
class GuideTableConfigTest : public ::testing::Test {
protected:
    Quillborne::Testing::LogRecorder log;
};

TEST_F(GuideTableConfigTest, EveryScalarFieldIsReadUnderItsOwnName)
{
    const GuideTableConfig row = RowOf(
        R"({"Id":12,"StartPoint":true,"EndPoint":true,"NextGuide":20,"PreConditionFuncName":"Pre","PostConditionFuncName":"Post",)"
        R"("StartFuncName":"OnGo","EndFuncName":"OnDone","CallToNext":true,"ConditionToNextKey":true,"ClickWhateverToNext":true,)"
        R"("ClickHighlightObjectToNext":true,"HasAudio":true,"GuideWindowName":"ShopWindow","MaskAlpha":0.625})");
    EXPECT_EQ(row.Id(), 12);
    EXPECT_TRUE(row.StartPoint && row.EndPoint && row.CallToNext && row.ConditionToNextKey && row.ClickWhateverToNext &&
                row.ClickHighlightObjectToNext && row.HasAudio);
    EXPECT_EQ(row.NextGuide, 20);
    // An explicit next step wins over the fallback: Id 12 gives 20 here, not 13.
    EXPECT_EQ(row.NextGuideId(), 20);
    EXPECT_EQ(row.PreConditionFuncName, "Pre");
    EXPECT_EQ(row.PostConditionFuncName, "Post");
    EXPECT_EQ(row.StartFuncName, "OnGo");
    EXPECT_EQ(row.EndFuncName, "OnDone");
    EXPECT_EQ(row.GuideWindowName, "ShopWindow");
    // 0.625 is exactly 5/8 in binary, so the float can be compared without a tolerance.
    EXPECT_EQ(row.MaskAlpha, 0.625f);
}

TEST_F(GuideTableConfigTest, AMissingNextStepFollowsWithTheNextId)
{
    const GuideTableConfig row = RowOf(R"({"Id":12,"NextGuide":-1})");
    // -1 stands for no next step, so the result is Id + 1. The row below leaves the key out
    // altogether and follows the same path, 4 + 1 = 5.
    EXPECT_EQ(row.NextGuideId(), 13);
    EXPECT_EQ(RowOf(R"({"Id":4})").NextGuideId(), 5);
}

TEST_F(GuideTableConfigTest, ListsSplitAtEverySemicolonKeepingEmptyPiecesAndStayNoneWithoutText)
{
    const GuideTableConfig row = RowOf(
        R"({"Id":1,"GuideObjectName_Raw":"A;;B","GuideItemName_Raw":"Cell[1].Btn_Buy","CustomEventSend_Raw":"X,int,1;Y",)"
        R"("CustomEventReceivedToNext_Raw":"Ev","CustomClickEventToNext_Raw":"InputUILongPressEvent,Btn_Ok"})");
    // Two semicolons in a row give an empty middle piece, so positions in the list still match
    // positions in the text. Commas are left alone at this level: "X,int,1;Y" below makes two
    // pieces, not four.
    EXPECT_THAT(*row.GuideObjectName, ElementsAre("A", "", "B"));
    EXPECT_THAT(*row.GuideItemName, ElementsAre("Cell[1].Btn_Buy"));
    EXPECT_THAT(*row.CustomEventSend, ElementsAre("X,int,1", "Y"));
    EXPECT_THAT(*row.CustomEventReceivedToNext, ElementsAre("Ev"));
    EXPECT_THAT(*row.CustomClickEventToNext, ElementsAre("InputUILongPressEvent,Btn_Ok"));

    // An empty text, a JSON null and an absent key must all leave the optional unset. Splitting an
    // empty text without this case would give a list with one empty piece, which a reader would
    // take for a real entry.
    for (std::string_view line : {R"({"Id":2,"GuideObjectName_Raw":""})", R"({"Id":2,"GuideObjectName_Raw":null})", R"({"Id":2})"}) {
        const GuideTableConfig empty = RowOf(line);
        EXPECT_FALSE(empty.GuideObjectName.has_value()) << line;
        EXPECT_FALSE(empty.GuideItemName.has_value()) << line;
        EXPECT_FALSE(empty.CustomEventSend.has_value()) << line;
        EXPECT_FALSE(empty.CustomEventReceivedToNext.has_value()) << line;
        EXPECT_FALSE(empty.CustomClickEventToNext.has_value()) << line;
    }
}

TEST_F(GuideTableConfigTest, TheDefaultTipNeedsFourPiecesAndKeepsItsValuesOtherwise)
{
    // The pieces are x, y, z and then the text, so the first three become the position (100, -200,
    // 0) and the fourth the tip.
    const GuideTableConfig row = RowOf(R"({"Id":1,"TipDefaultContent_Raw":"100,-200,0,Tap here"})");
    EXPECT_EQ(row.TipDefaultContentTxt, "Tap here");
    EXPECT_EQ(row.TipDefaultContentPos, (Vector3{100, -200, 0}));
    EXPECT_THAT(log.Errors(), IsEmpty());

    // A text with no comma is one piece instead of four. It is logged and not thrown, so the row
    // stays usable, with its tip fields at their defaults.
    GuideTableConfig textOnly = RowOf(R"({"Id":1,"TipDefaultContent_Raw":"Tap here"})");
    EXPECT_THAT(log.Errors(), ElementsAre("TipDefaultContent_Raw wrong, should using ','to split and have four values"));
    EXPECT_EQ(textOnly.TipDefaultContentTxt, "");
    // A second Reset over a malformed text leaves what the fields held.
    textOnly.TipDefaultContentTxt = "kept";
    textOnly.TipDefaultContentPos = {1, 2, 3};
    textOnly.Reset();
    EXPECT_EQ(textOnly.TipDefaultContentTxt, "kept");
    EXPECT_EQ(textOnly.TipDefaultContentPos, (Vector3{1, 2, 3}));

    // No raw text at all is not an error and differs from a malformed one: it puts the defaults
    // back, so "kept" and (1, 2, 3) are wiped.
    textOnly.TipDefaultContent_Raw.reset();
    textOnly.Reset();
    EXPECT_EQ(textOnly.TipDefaultContentTxt, "");
    EXPECT_EQ(textOnly.TipDefaultContentPos, (Vector3{}));
}

TEST_F(GuideTableConfigTest, ACustomTipWithoutTwoPiecesLeavesItsSlotEmptyAndTheOthersFilled)
{
    // The names and texts are parallel lists. "Txt_b" has no comma, so both lists get an empty
    // string at index 1, which keeps "Txt_c" paired with "World" at index 2.
    const GuideTableConfig row = RowOf(R"({"Id":1,"TipCustomContent_Raw":"Txt_a,Hello;Txt_b;Txt_c,World"})");
    EXPECT_THAT(row.TipCustomObjectName, ElementsAre("Txt_a", "", "Txt_c"));
    EXPECT_THAT(row.TipCustomContentTxt, ElementsAre("Hello", "", "World"));
    EXPECT_THAT(log.Errors(), ElementsAre("TipCustomContent_Raw wrong, should using ','to split and have 2 values"));
    EXPECT_THAT(RowOf(R"({"Id":1})").TipCustomObjectName, IsEmpty());
}

TEST_F(GuideTableConfigTest, HandEntriesGiveTheirTargetAndAnOffsetThatIsZeroWhenLeftEmpty)
{
    // The comma after "Btn_Ok" matters: it makes a third, empty piece, which means a zero offset.
    // Otherwise the third to fifth pieces are x, y and z, and a sixth such as "extra" is ignored.
    const GuideTableConfig row = RowOf(R"({"Id":1,"TipHandAnimContent_Raw":"Hand1,Btn_Ok,;Hand2,Btn_Buy,1,0,0;Hand3,Icon,-0.5,2.25,0,extra"})");
    EXPECT_THAT(row.TipHandAnimObjectName, ElementsAre("Hand1", "Hand2", "Hand3"));
    EXPECT_THAT(row.TipHandAnimTargetName, ElementsAre("Btn_Ok", "Btn_Buy", "Icon"));
    EXPECT_THAT(row.TipHandAnimOffset, ElementsAre(Vector3{}, Vector3{1, 0, 0}, Vector3{-0.5f, 2.25f, 0}));
    EXPECT_THAT(RowOf(R"({"Id":1,"TipHandAnimContent_Raw":""})").TipHandAnimOffset, IsEmpty());
}

TEST_F(GuideTableConfigTest, AMalformedHandEntryFailsTheRow)
{
    // In order: no offset piece, no target either, two offset numbers instead of three, a word for
    // a number, and a number with a trailing letter. The first differs from a valid entry only by
    // its missing last comma.
    for (std::string_view raw : {"Hand1,Btn_Ok", "Hand1", "Hand1,Btn_Ok,1,0", "Hand1,Btn_Ok,one,0,0", "Hand1,Btn_Ok,1,0,0x"}) {
        GuideTableConfig row;
        // The raw text is set directly, without JSON, so the exception can come only from Reset().
        row.TipHandAnimContent_Raw = std::string(raw);
        EXPECT_THROW(row.Reset(), std::invalid_argument) << raw;
    }
}

// A category that reads rows from a plain text, as the table loader does.
class ProbeCategory : public ATableConfigCategory<GuideTableConfig> {
public:
    using ATableConfigCategory::ReadRows;
};

TEST_F(GuideTableConfigTest, AMalformedHandEntryStopsTheTableWithItsLineAndKeepsTheRowsBefore)
{
    ProbeCategory table;
    // One JSON row to a line. The middle one has an offset of a single number, neither empty nor
    // three, while the last is valid and shows whether reading went on.
    const std::string text = "{\"Id\":0,\"StartPoint\":true}\n{\"Id\":1,\"TipHandAnimContent_Raw\":\"Hand1,Btn_Ok,2\"}\n{\"Id\":2}\n";
    try {
        table.ReadRows(text, BadLinePolicy::Stop);
        FAIL() << "the table read on past a malformed hand entry";
    } catch (const TableLineError& error) {
        // The error has to name the column, so that whoever edits the table can find the bad cell.
        EXPECT_THAT(std::string(error.what()), ::testing::HasSubstr("TipHandAnimContent_Raw"));
    }
    // Row 0 was added before the bad line and stays; row 2 is never reached.
    EXPECT_EQ(table.Count(), 1u);
    EXPECT_NE(table.TryGetRow(0), nullptr);
    EXPECT_EQ(table.TryGetRow(2), nullptr);
}

TEST_F(GuideTableConfigTest, FloatsReadTheSameUnderALocaleWithADecimalComma)
{
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // The string from setlocale may be overwritten by a later call, so it is copied before the
    // loop changes the locale.
    const std::string saved = previous ? previous : "C";
    // Any of these that the machine has; the C locale alone still checks the parser.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "C"})
        if (std::setlocale(LC_ALL, name) != nullptr) break;
    // Besides the decimal point, this covers spaces around a number, a leading plus, an exponent
    // (1e1 is 10) and a negative zero, which compares equal to 0.
    const GuideTableConfig row = RowOf(R"({"Id":1,"TipDefaultContent_Raw":"1.5,-2.25, 3 ,Tip","TipHandAnimContent_Raw":"H,T,+0.5,1e1,-0"})");
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(row.TipDefaultContentPos, (Vector3{1.5f, -2.25f, 3}));
    EXPECT_EQ(row.TipHandAnimOffset.at(0), (Vector3{0.5f, 10, 0}));
    // A decimal comma, an empty text and a double sign are refused outright; none is read in part
    // or taken as 0.
    EXPECT_THROW((void)GuideTableConfig::ParseFloat("1,5"), std::invalid_argument);
    EXPECT_THROW((void)GuideTableConfig::ParseFloat(""), std::invalid_argument);
    EXPECT_THROW((void)GuideTableConfig::ParseFloat("+-1"), std::invalid_argument);
}

}  // namespace
}  // namespace Quillborne::Framework::TableConfig
