// The word-list widgets: MaskWord's sensitive-word filter on an input field and its word
// index, RandomString's texts drawn from word lists.
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Widgets.h"
#include "tests/ui/widgets/SmallWidgetFixture.h"
#include "ui/widgets/small/MaskWord.h"
#include "ui/widgets/small/RandomString.h"
#include "ui/widgets/small/WordIndex.h"
#include "ui/widgets/small/WordList.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace Quillborne::Framework::UI::Testing {
namespace {

class MaskWordTest : public SmallWidgetTest {
protected:
    // A started MaskWord on an object with an input field, reading the list `textName`.
    MaskWord* MakeFilter(const std::string& textName, char separator = ',')
    {
        // The object stays inactive until the fields and the callback are set, because the list is
        // read in Start, which runs in the first frame after activation. Setting textName later
        // would leave Start with an empty name.
        Engine::SceneObject* object = MakeInactive("Input_Name");
        field = object->AddComponent<Engine::InputField>();
        auto* filter = object->AddComponent<MaskWord>();
        filter->textName = textName;
        filter->splitChar = separator;
        filter->Init(CallBack<bool>([this](bool masked) { reports.push_back(masked); }));
        object->SetActive(true);
        Frame();  // Start
        return filter;
    }

    Engine::InputField* field = nullptr;
    // One entry for each callback call, so a test can check how often the filter reported as well
    // as what.
    std::vector<bool> reports;
};

// One row of the split table; the name is printed on failure to tell which row broke.
struct SplitCase {
    const char* name;
    const char* text;
    std::vector<std::string> words;
};

// A line feed ends a word just as the separator does. In the "mixed" row, " ugly\r\n\r\n" falls
// into " ugly\r", "\r" and an empty piece; trimming leaves "ugly" and two empties, which are
// dropped. Blanks inside a word survive, as in "very bad".
TEST(MaskWordSplit, WordsAreSplitAtTheSeparatorAndLineEndsTrimmedAndEmptiesDropped)
{
    const std::vector<SplitCase> cases = {
        {"plain", "a,b,c", {"a", "b", "c"}},
        {"empty between commas", "a,,b", {"a", "b"}},
        {"windows line ends", "bad\r\nugly\r\nrude\r", {"bad", "ugly", "rude"}},
        {"unix line ends, no separator", "bad\nugly\n", {"bad", "ugly"}},
        {"mixed", " bad , ugly\r\n\r\n, rude ,\t", {"bad", "ugly", "rude"}},
        {"blanks only", " , \r\n ,", {}},
        {"nothing", "", {}},
        {"inner blanks kept", "very bad,ok", {"very bad", "ok"}},
    };
    for (const SplitCase& c : cases) EXPECT_EQ(WordList::SplitWords(c.text, ','), c.words) << c.name;
    EXPECT_THAT(WordList::SplitWords("a|b\nc", '|'), ElementsAre("a", "b", "c"));
}

// Split cuts at the separator alone: the line end stays in "b\r\n", the empty word between the
// commas is kept, and an empty text gives one empty word, not an empty list.
TEST(MaskWordSplit, ThePlainSplitKeepsEveryWordAsWritten)
{
    EXPECT_THAT(WordList::Split(" a,,b\r\n", ','), ElementsAre(" a", "", "b\r\n"));
    EXPECT_THAT(WordList::Split("", ','), ElementsAre(""));
}

// "xbx" contains "b", so the field is emptied. Emptying it is itself a text change, yet it must
// not add a second report. The harmless "xyz" adds no false either: the callback hears about hits
// only.
TEST_F(MaskWordTest, AWordInTheTextClearsTheFieldAndReportsTrueOnce)
{
    WriteResource("Words/Dirty.txt", "a,b,c");
    MaskWord* filter = MakeFilter("Words/Dirty");
    EXPECT_THAT(filter->SentiWords(), ElementsAre("a", "b", "c"));

    field->SetText("xbx");
    EXPECT_EQ(field->text(), "");
    EXPECT_THAT(reports, ElementsAre(true));

    field->SetText("xyz");
    EXPECT_EQ(field->text(), "xyz");
    EXPECT_THAT(reports, ElementsAre(true));
}

// An empty string is found in every text, so keeping the word between the commas would clear the
// field on any input, "hello" included.
TEST_F(MaskWordTest, AnEmptyWordBetweenTwoCommasNeverMatches)
{
    WriteResource("Words/Dirty.txt", "bad,,rude");
    MaskWord* filter = MakeFilter("Words/Dirty");
    EXPECT_THAT(filter->SentiWords(), ElementsAre("bad", "rude"));
    field->SetText("hello");
    EXPECT_EQ(field->text(), "hello");
    EXPECT_THAT(reports, IsEmpty());
}

TEST_F(MaskWordTest, AListWithWindowsLineEndsMatchesItsLastWordToo)
{
    // Each word but the last has a line feed after it; the last keeps only its carriage return.
    WriteResource("Words/Dirty.txt", "bad,\r\nugly,\r\nrude\r");
    // With its carriage return left on, the last word would be "rude\r", which "so rude" does not
    // contain.
    MaskWord* filter = MakeFilter("Words/Dirty");
    EXPECT_THAT(filter->SentiWords(), ElementsAre("bad", "ugly", "rude"));
    field->SetText("so rude");
    EXPECT_EQ(field->text(), "");
    EXPECT_THAT(reports, ElementsAre(true));
}

// The two words are parted by a line feed although the separator is a comma. The first text shares
// its opening characters with the second but holds no listed word, so it stays.
TEST_F(MaskWordTest, WordsMatchAsUtf8Text)
{
    WriteResource("Words/Dirty.txt", "坏蛋\n笨");
    MakeFilter("Words/Dirty");
    field->SetText("你是好人");
    EXPECT_EQ(field->text(), "你是好人");
    field->SetText("你是坏蛋吗");
    EXPECT_EQ(field->text(), "");
    EXPECT_THAT(reports, ElementsAre(true));
}

// Start still completes with an empty name: the filter logs the error and then lets every text
// through, since it has no words to find.
TEST_F(MaskWordTest, AnEmptyTextNameIsLoggedAndLeavesTheFilterWithoutWords)
{
    MaskWord* filter = MakeFilter("");
    EXPECT_TRUE(log.Contains("MaskWord textName error = "));
    EXPECT_THAT(filter->SentiWords(), IsEmpty());
    field->SetText("anything");
    EXPECT_EQ(field->text(), "anything");
    EXPECT_THAT(reports, IsEmpty());
}

TEST_F(MaskWordTest, AMissingListIsLoggedAndClearsNothing)
{
    // Built by hand because MakeFilter offers no moment to set words before Start. The words given
    // here must survive the failed load, so a list that cannot be found does not wipe those
    // already set.
    Engine::SceneObject* object = MakeInactive("Input_Name");
    field = object->AddComponent<Engine::InputField>();
    auto* filter = object->AddComponent<MaskWord>();
    filter->SetSentiWords({"bad"});
    filter->textName = "Words/Missing";
    object->SetActive(true);
    Frame();
    EXPECT_TRUE(log.Contains("MaskWord word list not found: Words/Missing.txt"));
    EXPECT_THAT(filter->SentiWords(), ElementsAre("bad"));
}

TEST_F(MaskWordTest, InitKeepsOnlyTheNewCallbackAndAFailingOneIsLogged)
{
    WriteResource("Words/Dirty.txt", "bad");
    MaskWord* filter = MakeFilter("Words/Dirty");
    int second = 0;
    // The second Init replaces the callback from MakeFilter, which is why reports stays empty. The
    // exception must not escape SetText: it is logged once, and the field is cleared all the same.
    filter->Init(CallBack<bool>([&second](bool) {
        ++second;
        throw std::runtime_error("boom");
    }));
    field->SetText("bad");
    EXPECT_THAT(reports, IsEmpty());
    EXPECT_EQ(second, 1);
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(CountLogged(Engine::LogType::Exception), 1);
}

TEST_F(MaskWordTest, ADestroyedFilterLeavesTheFieldWithoutItsHandler)
{
    WriteResource("Words/Dirty.txt", "bad");
    MaskWord* filter = MakeFilter("Words/Dirty");
    EXPECT_EQ(field->onValueChanged().Count(), 1u);
    // Immediate destruction lets the handler count be checked without a frame in between. A
    // handler left behind would be called by the next SetText on a filter that no longer exists.
    world().DestroyImmediate(filter);
    EXPECT_EQ(field->onValueChanged().Count(), 0u);
    field->SetText("bad");
    EXPECT_EQ(field->text(), "bad");
}

// Compares the index with a plain substring search over 200 random word lists and 20 texts for
// each. The seed is fixed and the generator's raw output is used, so a failing round comes back on
// every run.
TEST(WordIndexTest, FindsAWordExactlyWhenAPlainScanOfTheListDoes)
{
    std::mt19937 random(17);
    const std::string letters = "abcd\xe4\xbd\xa0";  // a few letters and the bytes of one CJK character
    // Picks single bytes, so the CJK character is often torn apart; the index has to agree with
    // the plain search on such broken text too.
    auto make = [&](std::size_t length) {
        std::string s;
        for (std::size_t i = 0; i < length; ++i) s += letters[random() % letters.size()];
        return s;
    };
    for (int round = 0; round < 200; ++round) {
        std::vector<std::string> words;
        const int count = static_cast<int>(random() % 8);
        for (int i = 0; i < count; ++i) words.push_back(make(random() % 4));  // empty words too
        WordIndex index;
        index.Build(words);
        for (int t = 0; t < 20; ++t) {
            const std::string text = make(random() % 10);
            // Empty words are skipped here, as the index must never report them as found.
            const bool plain = std::any_of(words.begin(), words.end(), [&](const std::string& w) {
                return !w.empty() && text.find(w) != std::string::npos;
            });
            ASSERT_EQ(index.FindIn(text), plain) << "text \"" << text << "\" round " << round;
        }
    }
}

// ---- RandomString ----

class RandomStringTest : public SmallWidgetTest {
protected:
    RandomString* MakeGenerator()
    {
        return world().CreateObject("Names")->AddComponent<RandomString>();
    }
};

// The list that fails to load gets no map entry and adds no word, but its joiner still appears:
// "Brave", "-", nothing, "+", "Fox" give "Brave-+Fox".
TEST_F(RandomStringTest, AWordOfEachLoadedListWithEveryJoinerAlsoAfterAMissingList)
{
    WriteResource("first.txt", "Brave,Quiet");
    WriteResource("last.txt", "Fox");
    RandomString* generator = MakeGenerator();
    generator->Init({"first", "missing", "last"}, ',');
    EXPECT_TRUE(log.Contains("RandomString word list not found: missing.txt"));
    ASSERT_TRUE(generator->subStringsData);
    EXPECT_EQ(generator->subStringsData->size(), 2u);

    const std::vector<std::string> names = {"first", "missing", "last"};
    const std::vector<std::string> joiners = {"-", "+"};
    std::set<std::string> seen;
    // Enough draws that missing one of two evenly drawn words is practically impossible.
    for (int i = 0; i < 64; ++i) {
        std::optional<std::string> result = generator->GetRandomResult(names, joiners);
        ASSERT_TRUE(result);
        EXPECT_TRUE(*result == "Brave-+Fox" || *result == "Quiet-+Fox") << *result;
        seen.insert(*result);
    }
    EXPECT_EQ(seen.size(), 2u);  // both words of the first list are drawn
}

TEST_F(RandomStringTest, ADuplicateListNameIsLoggedAndReadOnce)
{
    WriteResource("first.txt", "Brave");
    RandomString* generator = MakeGenerator();
    generator->Init({"first", "first"}, ',');
    // The whole error list is compared, so the repeated name must cause exactly one error and
    // nothing else may be logged as one.
    EXPECT_THAT(log.Errors(), ElementsAre("RandomString duplicate list name: first"));
    ASSERT_TRUE(generator->subStringsData);
    EXPECT_THAT(generator->subStringsData->at("first"), ElementsAre("Brave"));
}

TEST_F(RandomStringTest, WordsAreSplitAsWrittenWithoutTrimming)
{
    WriteResource("first.txt", " Brave| Quiet");
    RandomString* generator = MakeGenerator();
    generator->Init({"first"}, '|');
    EXPECT_THAT(generator->subStringsData->at("first"), ElementsAre(" Brave", " Quiet"));
}

// Walks through the ways to get no result, reusing one generator. An empty name list leaves the
// map null, while a list that cannot be loaded leaves an existing but empty map.
TEST_F(RandomStringTest, NoResultWithoutAMapAnEmptyMapOrAnythingAppended)
{
    RandomString* generator = MakeGenerator();
    const std::vector<std::string> names = {"first"};
    EXPECT_FALSE(generator->GetRandomResult(names));  // no map

    generator->Init({}, ',');
    EXPECT_FALSE(generator->subStringsData);

    generator->Init({"missing"}, ',');
    ASSERT_TRUE(generator->subStringsData);
    EXPECT_FALSE(generator->GetRandomResult(names));  // empty map

    WriteResource("first.txt", "Brave");
    generator->Init({"first"}, ',');
    const std::vector<std::string> unknown = {"other"};
    EXPECT_FALSE(generator->GetRandomResult(unknown));  // nothing appended
    // An empty result and no result differ: appending "" counts as appending, so the optional
    // holds an empty string, whereas the call without a joiner gives nullopt.
    const std::vector<std::string> joiner = {""};
    EXPECT_EQ(generator->GetRandomResult(unknown, joiner), std::optional<std::string>(""));  // an empty joiner is appended
    EXPECT_EQ(generator->GetRandomResult(names), std::optional<std::string>("Brave"));
}

TEST(RandomStringDraw, GetSubStringDrawsFromTheWholeListAndNothingFromAnEmptyOne)
{
    EXPECT_FALSE(RandomString::GetSubString({}));
    const std::vector<std::string> words = {"a", "b", "c"};
    std::set<std::string> seen;
    // The dereference relies on a word being drawn from any non-empty list; an empty list gives
    // nullopt, as checked above.
    for (int i = 0; i < 200; ++i) seen.insert(*RandomString::GetSubString(words));
    EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"}));
}

}  // namespace
}  // namespace Quillborne::Framework::UI::Testing
