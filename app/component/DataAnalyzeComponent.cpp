// The analytics facade's forwarding.
#include "app/component/DataAnalyzeComponent.h"

namespace Quillborne::AppComponent {

using Framework::DataAnalyze::IDataAnalyzeManager;

void DataAnalyzeComponent::Init()
{
    // Nothing here records that Init ran, so repeated calls all reach the module.
    Forward([](IDataAnalyzeManager& m) { m.Init(); });
}

// The order relative to Init is not checked here; callers must keep whatever order the module
// expects.
void DataAnalyzeComponent::PrivacyOkInit()
{
    Forward([](IDataAnalyzeManager& m) { m.PrivacyOkInit(); });
}

void DataAnalyzeComponent::Login()
{
    Forward([](IDataAnalyzeManager& m) { m.Login(); });
}

void DataAnalyzeComponent::BeginWindow(const std::string& panelName)
{
    // The lambda captures the caller's string by reference, so the module must copy the name if it
    // needs it after the call.
    Forward([&](IDataAnalyzeManager& m) { m.BeginWindow(panelName); });
}

void DataAnalyzeComponent::EndWindow(const std::string& panelName)
{
    // Begin and end are not paired here: an end without a begin, or with another name, is
    // forwarded just the same.
    Forward([&](IDataAnalyzeManager& m) { m.EndWindow(panelName); });
}

void DataAnalyzeComponent::CustomEventCount(const std::string& eventId)
{
    Forward([&](IDataAnalyzeManager& m) { m.CustomEventCount(eventId); });
}

void DataAnalyzeComponent::CustomEventCount(const std::string& eventId, const std::string& label)
{
    Forward([&](IDataAnalyzeManager& m) { m.CustomEventCount(eventId, label); });
}

void DataAnalyzeComponent::CustomEventCount(const std::string& eventId, const Attributes& attributes)
{
    // The captured argument's type selects the module overload, so attributes stay attributes and
    // are not flattened into a label.
    Forward([&](IDataAnalyzeManager& m) { m.CustomEventCount(eventId, attributes); });
}

void DataAnalyzeComponent::CustomEventValue(const std::string& eventId, const Attributes& attributes, int value)
{
    // The number travels beside the attributes as its own argument and is not merged into them.
    Forward([&](IDataAnalyzeManager& m) { m.CustomEventValue(eventId, attributes, value); });
}

void DataAnalyzeComponent::StartLevel(const std::string& level)
{
    // No current level is remembered, so the finish and fail calls must name the level again.
    Forward([&](IDataAnalyzeManager& m) { m.StartLevel(level); });
}

void DataAnalyzeComponent::FinishLevel(const std::string& level)
{
    Forward([&](IDataAnalyzeManager& m) { m.FinishLevel(level); });
}

void DataAnalyzeComponent::FailLevel(const std::string& level)
{
    Forward([&](IDataAnalyzeManager& m) { m.FailLevel(level); });
}

// The argument count picks the overload: Pay(6, 1, 60) lands here with cash 6, source 1 and coin
// 60, while five arguments select the item form.
void DataAnalyzeComponent::Pay(double cash, int source, double coin)
{
    Forward([&](IDataAnalyzeManager& m) { m.Pay(cash, source, coin); });
}

void DataAnalyzeComponent::Pay(double cash, int source, const std::string& item, int amount, double price)
{
    // Amount and price go on separately, with no total worked out: 2 items at price 5 arrive as 2
    // and 5, not as 10.
    Forward([&](IDataAnalyzeManager& m) { m.Pay(cash, source, item, amount, price); });
}

void DataAnalyzeComponent::Buy(const std::string& item, int amount, double price)
{
    Forward([&](IDataAnalyzeManager& m) { m.Buy(item, amount, price); });
}

void DataAnalyzeComponent::Use(const std::string& item, int amount, double price)
{
    Forward([&](IDataAnalyzeManager& m) { m.Use(item, amount, price); });
}

void DataAnalyzeComponent::CustomEventLifeSingle(const std::string& eventId, const std::string& label, const Attributes* attributes)
{
    // A null pointer is passed on as null, not replaced by an empty set. No record of earlier
    // events is kept here, so any once-only rule has to be applied by the module.
    Forward([&](IDataAnalyzeManager& m) { m.CustomEventLifeSingle(eventId, label, attributes); });
}

void DataAnalyzeComponent::CustomEventDailySingle(const std::string& eventId, const std::string& label, const Attributes* attributes)
{
    // No day is tracked here either; a second call on the same day is forwarded like the first.
    Forward([&](IDataAnalyzeManager& m) { m.CustomEventDailySingle(eventId, label, attributes); });
}

void DataAnalyzeComponent::CustomEventWithDate(const std::string& eventId, const std::string& label, const Attributes* attributes)
{
    // The label goes on unchanged, and no date is added to it at this level.
    Forward([&](IDataAnalyzeManager& m) { m.CustomEventWithDate(eventId, label, attributes); });
}

void DataAnalyzeComponent::OnAdLoad(const std::string& adPlatform, const std::string& adId, bool playSuccess)
{
    // Failed loads are forwarded too, with playSuccess false, so failures can be counted.
    Forward([&](IDataAnalyzeManager& m) { m.OnAdLoad(adPlatform, adId, playSuccess); });
}

void DataAnalyzeComponent::OnAdShow(const std::string& adPlatform, const std::string& adId, bool playSuccess)
{
    Forward([&](IDataAnalyzeManager& m) { m.OnAdShow(adPlatform, adId, playSuccess); });
}

void DataAnalyzeComponent::OnAdClick(const std::string& adPlatform, const std::string& adId)
{
    Forward([&](IDataAnalyzeManager& m) { m.OnAdClick(adPlatform, adId); });
}

void DataAnalyzeComponent::OnRewardAdComplete(const std::string& adPlatform, const std::string& adId)
{
    // Completion and skipping are separate calls, and nothing here stops both being sent for one
    // ad; the caller reports just one.
    Forward([&](IDataAnalyzeManager& m) { m.OnRewardAdComplete(adPlatform, adId); });
}

void DataAnalyzeComponent::OnRewardAdSkipped(const std::string& adPlatform, const std::string& adId)
{
    Forward([&](IDataAnalyzeManager& m) { m.OnRewardAdSkipped(adPlatform, adId); });
}

}  // namespace Quillborne::AppComponent
