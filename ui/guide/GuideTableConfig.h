// One row of the tutorial guide's table is one guide step: the window it works on, what it
// highlights, its tips and hand hints, its sound, the events it sends and waits for, the guide
// methods it calls, how it may be advanced and which step follows. The table texts give the
// scalar fields and the *_Raw texts; Reset() derives the arrays the guide reads.
#pragma once

#include "platform/engine/Math.h"
#include "services/records/AttributeLibrary.h"
#include "services/tables/ATableConfigCategory.h"
#include "services/tables/ITableConfig.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quillborne::Framework::TableConfig {

class GuideTableConfig : public TableConfigRow {
public:
    using Names = std::optional<std::vector<std::string>>;

    // ---- Derived by Reset() ----
    Names CustomClickEventToNext;
    Names CustomEventSend;
    Names CustomEventReceivedToNext;
    Names GuideObjectName;
    Names GuideItemName;
    Engine::Vector3 TipDefaultContentPos;
    std::string TipDefaultContentTxt;
    // One slot per raw entry; a slot whose entry was malformed stays empty.
    std::vector<std::string> TipCustomObjectName;
    std::vector<std::string> TipCustomContentTxt;
    std::vector<std::string> TipHandAnimObjectName;
    std::vector<std::string> TipHandAnimTargetName;
    std::vector<Engine::Vector3> TipHandAnimOffset;

    // ---- From the table text ----
    bool StartPoint = false;
    bool EndPoint = false;
    int NextGuide = -1;
    std::optional<std::string> PreConditionFuncName;
    std::optional<std::string> PostConditionFuncName;
    std::optional<std::string> StartFuncName;
    std::optional<std::string> EndFuncName;
    bool CallToNext = false;
    bool ConditionToNextKey = false;
    bool ClickWhateverToNext = false;
    bool ClickHighlightObjectToNext = false;
    std::optional<std::string> CustomClickEventToNext_Raw;
    bool HasAudio = false;
    std::optional<std::string> GuideWindowName;
    std::optional<std::string> GuideObjectName_Raw;
    std::optional<std::string> GuideItemName_Raw;
    float MaskAlpha = 0;
    std::optional<std::string> TipDefaultContent_Raw;
    std::optional<std::string> TipCustomContent_Raw;
    std::optional<std::string> TipHandAnimContent_Raw;
    std::optional<std::string> CustomEventSend_Raw;
    std::optional<std::string> CustomEventReceivedToNext_Raw;

    // Derives the arrays from the raw texts. The two tip formats log their errors and go on;
    // a malformed hand entry throws std::invalid_argument, which stops the table's read.
    void Reset() override;

    // The id of the step that follows: NextGuide, or Id + 1 when it is -1.
    int NextGuideId() const { return NextGuide == -1 ? Id() + 1 : NextGuide; }

    // Pieces of a text split at every separator, empty pieces kept ("A;;B" gives three).
    static std::vector<std::string> Split(std::string_view text, char separator);
    // A float from its text whatever the process's locale: surrounding blanks and a leading
    // "+" allowed, nothing else around the number; std::invalid_argument names the text.
    static float ParseFloat(std::string_view text);

    static constexpr auto JsonFields = Json::Fields(
        TableConfigRow::JsonFields, Json::Field("StartPoint", &GuideTableConfig::StartPoint),
        Json::Field("EndPoint", &GuideTableConfig::EndPoint), Json::Field("NextGuide", &GuideTableConfig::NextGuide),
        Json::Field("PreConditionFuncName", &GuideTableConfig::PreConditionFuncName),
        Json::Field("PostConditionFuncName", &GuideTableConfig::PostConditionFuncName),
        Json::Field("StartFuncName", &GuideTableConfig::StartFuncName),
        Json::Field("EndFuncName", &GuideTableConfig::EndFuncName), Json::Field("CallToNext", &GuideTableConfig::CallToNext),
        Json::Field("ConditionToNextKey", &GuideTableConfig::ConditionToNextKey),
        Json::Field("ClickWhateverToNext", &GuideTableConfig::ClickWhateverToNext),
        Json::Field("ClickHighlightObjectToNext", &GuideTableConfig::ClickHighlightObjectToNext),
        Json::Field("CustomClickEventToNext_Raw", &GuideTableConfig::CustomClickEventToNext_Raw),
        Json::Field("HasAudio", &GuideTableConfig::HasAudio), Json::Field("GuideWindowName", &GuideTableConfig::GuideWindowName),
        Json::Field("GuideObjectName_Raw", &GuideTableConfig::GuideObjectName_Raw),
        Json::Field("GuideItemName_Raw", &GuideTableConfig::GuideItemName_Raw),
        Json::Field("MaskAlpha", &GuideTableConfig::MaskAlpha),
        Json::Field("TipDefaultContent_Raw", &GuideTableConfig::TipDefaultContent_Raw),
        Json::Field("TipCustomContent_Raw", &GuideTableConfig::TipCustomContent_Raw),
        Json::Field("TipHandAnimContent_Raw", &GuideTableConfig::TipHandAnimContent_Raw),
        Json::Field("CustomEventSend_Raw", &GuideTableConfig::CustomEventSend_Raw),
        Json::Field("CustomEventReceivedToNext_Raw", &GuideTableConfig::CustomEventReceivedToNext_Raw));
};

class GuideTableConfigCategory final : public ATableConfigCategory<GuideTableConfig> {};

// The guide's table category, for the attribute registry (AttributeManager::Add), so that the
// table loader finds it beside the application's own.
const AttributeLibrary& GuideTableCategories();

}  // namespace Quillborne::Framework::TableConfig
