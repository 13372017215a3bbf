// The host's command operations. Only ShowUID has an effect; the others are placeholders the
// game's own code has not filled in.
#include "app/boot/AppBoot.h"
#include "app/component/DataRecordComponent.h"
#include "debug/host/Debugger.h"
#include "platform/engine/Debug.h"

#include <string>

namespace Quillborne::DebugConsole {

void Debugger::ShowUID()
{
    // The console also runs before (or without) the boot object's components: then the id reads "".
    AppComponent::DataRecordComponent* settings = AppComponent::AppBoot::DataRecord;
    const std::string uid = settings != nullptr ? settings->GetString("uid") : std::string();
    Engine::Debug::LogError("UID:" + uid);
}

void Debugger::AddMoney() {}
void Debugger::AddCardNum() {}
void Debugger::AddDiamond() {}
void Debugger::AddMoneyCustom(std::int32_t) {}
void Debugger::AddCardNumCustom(std::int32_t) {}
void Debugger::AddDiamondCustom(std::int32_t) {}

}  // namespace Quillborne::DebugConsole
