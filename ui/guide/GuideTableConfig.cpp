/*
 * Turns the texts of a guide row into the lists the guide works from. Reset() reads the _Raw
 * fields, which must be filled before it runs, and rewrites the derived ones: a semicolon parts
 * the entries and a comma the pieces inside one. Split and ParseFloat do the cutting and the
 * number reading by way of shared helpers. GuideTableCategories() offers the row's category to the
 * attribute registry.
 */
#include "ui/guide/GuideTableConfig.h"

#include "kernel/log/Log.h"
#include "services/tables/TableConfigAttribute.h"
#include "ui/guide/GuideText.h"
#include "ui/widgets/small/WordList.h"

#include <stdexcept>

namespace Quillborne::Framework::TableConfig {

namespace {

bool IsNullOrEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }

// Missing and empty text both give no list, so a reader has one state to test; other text gives at
// least one piece, and "A;" gives two, the second empty.
GuideTableConfig::Names SplitOrNone(const std::optional<std::string>& raw)
{
    if (IsNullOrEmpty(raw)) return std::nullopt;
    return GuideTableConfig::Split(*raw, ';');
}

}  // namespace

std::vector<std::string> GuideTableConfig::Split(std::string_view text, char separator)
{
    return UI::WordList::Split(text, separator);
}

float GuideTableConfig::ParseFloat(std::string_view text)
{
    if (const std::optional<float> value = UI::GuideText::ParseNumber<float>(text)) return *value;
    throw std::invalid_argument("Input string was not in a correct format: \"" + std::string(text) + "\"");
}

void GuideTableConfig::Reset()
{
    CustomClickEventToNext = SplitOrNone(CustomClickEventToNext_Raw);
    CustomEventReceivedToNext = SplitOrNone(CustomEventReceivedToNext_Raw);
    CustomEventSend = SplitOrNone(CustomEventSend_Raw);
    GuideObjectName = SplitOrNone(GuideObjectName_Raw);
    GuideItemName = SplitOrNone(GuideItemName_Raw);

    if (IsNullOrEmpty(TipDefaultContent_Raw)) {
        TipDefaultContentPos = {};
        TipDefaultContentTxt.clear();
    } else {
        const std::vector<std::string> pieces = Split(*TipDefaultContent_Raw, ',');
        // Exactly four pieces: "10,-20,0,Tap here" gives the position (10, -20, 0) and the text
        // "Tap here", while a comma inside the text makes a fifth piece and ends in the log. Four
        // pieces with a bad number throw from ParseFloat instead.
        if (pieces.size() == 4) {
            TipDefaultContentPos = {ParseFloat(pieces[0]), ParseFloat(pieces[1]), ParseFloat(pieces[2])};
            TipDefaultContentTxt = pieces[3];
        } else {
            Log::Error("TipDefaultContent_Raw wrong, should using ','to split and have four values");
        }
    }

    TipCustomObjectName.clear();
    TipCustomContentTxt.clear();
    if (!IsNullOrEmpty(TipCustomContent_Raw)) {
        const std::vector<std::string> entries = Split(*TipCustomContent_Raw, ';');
        // Both lists get their full size before the loop, so slot i stays with entry i after a
        // malformed one; ShowCustomTips skips a slot whose name is empty.
        TipCustomObjectName.resize(entries.size());
        TipCustomContentTxt.resize(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            std::vector<std::string> pieces = Split(entries[i], ',');
            if (pieces.size() == 2) {
                TipCustomObjectName[i] = std::move(pieces[0]);
                TipCustomContentTxt[i] = std::move(pieces[1]);
            } else {
                Log::Error("TipCustomContent_Raw wrong, should using ','to split and have 2 values");
            }
        }
    }

    TipHandAnimObjectName.clear();
    TipHandAnimTargetName.clear();
    TipHandAnimOffset.clear();
    if (!IsNullOrEmpty(TipHandAnimContent_Raw)) {
        const std::vector<std::string> entries = Split(*TipHandAnimContent_Raw, ';');
        TipHandAnimObjectName.resize(entries.size());
        TipHandAnimTargetName.resize(entries.size());
        TipHandAnimOffset.resize(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::vector<std::string> pieces = Split(entries[i], ',');
            if (pieces.size() < 3)
                throw std::invalid_argument("TipHandAnimContent_Raw entry \"" + entries[i] +
                                            "\" needs a hand, a target and an offset or an empty piece");
            TipHandAnimObjectName[i] = pieces[0];
            TipHandAnimTargetName[i] = pieces[1];
            // "Hand,Btn_Buy," has an empty third piece and means no offset; "Hand,Btn_Buy,0.5,0,0"
            // gives (0.5, 0, 0), and pieces past the fifth are ignored.
            if (pieces[2].empty()) {
                TipHandAnimOffset[i] = {};
            } else {
                if (pieces.size() < 5)
                    throw std::invalid_argument("TipHandAnimContent_Raw entry \"" + entries[i] + "\" needs x, y and z of its offset");
                TipHandAnimOffset[i] = {ParseFloat(pieces[2]), ParseFloat(pieces[3]), ParseFloat(pieces[4])};
            }
        }
    }
}

const AttributeLibrary& GuideTableCategories()
{
    // Built once, on the first call; later calls return the same object.
    static const AttributeLibrary library = [] {
        AttributeLibrary lib("Quillborne.Framework.UI");
        lib.Mark<GuideTableConfigCategory>(TableConfigAttribute());
        return lib;
    }();
    return library;
}

}  // namespace Quillborne::Framework::TableConfig
