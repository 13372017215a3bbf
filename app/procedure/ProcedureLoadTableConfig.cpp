/*
 * Turns the two table-reading events into calls on the app-play manager. OnEnter subscribes a
 * handler for each event and then starts the reading through the boot object. A handler that fires
 * removes itself, counts the end and passes it on. Only the pre-read handler changes state, so the
 * delayed-read handler may fire while a later procedure is current.
 */
#include "app/procedure/ProcedureLoadTableConfig.h"

#include "app/boot/AppBoot.h"
#include "app/component/EventComponent.h"
#include "app/component/TableConfigComponent.h"
#include "app/play/AppPlayMgr.h"
#include "app/procedure/ProcedureAppPlayPreProcess.h"
#include "app/table/ConstTableConfig.h"
#include "app/table/ConstTableConfigCategory.h"
#include "app/table/ConstType.h"
#include "kernel/log/Log.h"
#include "services/tables/TableConfigEvents.h"

namespace Quillborne::App {

using AppComponent::AppBoot;
using PreRead = Framework::OnTableConfigPreReadFinishEventArgs;
using DelayRead = Framework::OnTableConfigDelayReadFinishEventArgs;

void ProcedureLoadTableConfig::OnEnter(Framework::Procedure::ProcedureOwner* procedureOwner)
{
    ProcedureBase::OnEnter(procedureOwner);
    // Handlers are built afresh from this object and a method wherever they are needed, so Check
    // and Unsubscribe rely on two such handlers comparing equal.
    const AppComponent::EventComponent::Handler preRead(this, &ProcedureLoadTableConfig::OnTableConfigPreLoadFinish);
    const AppComponent::EventComponent::Handler delayRead(this, &ProcedureLoadTableConfig::OnTableConfigDelayLoadFinish);
    // Entered again (game code may): the handlers of the first entry may still wait.
    if (!AppBoot::Event->Check(PreRead::EventId, preRead)) AppBoot::Event->Subscribe(PreRead::EventId, preRead);
    if (!AppBoot::Event->Check(DelayRead::EventId, delayRead)) AppBoot::Event->Subscribe(DelayRead::EventId, delayRead);
    // Started last, so an end reported during this call already finds its handler subscribed.
    AppBoot::Instance()->ProcedureLoadTableConfigOnEnter();
}

void ProcedureLoadTableConfig::OnDestroy(Framework::Procedure::ProcedureOwner* procedureOwner)
{
    // The event component may be gone by now, and the helper uses it without a test.
    if (AppBoot::Event != nullptr) {
        Unsubscribe(PreRead::EventId, &ProcedureLoadTableConfig::OnTableConfigPreLoadFinish);
        Unsubscribe(DelayRead::EventId, &ProcedureLoadTableConfig::OnTableConfigDelayLoadFinish);
    }
    ProcedureBase::OnDestroy(procedureOwner);
}

void ProcedureLoadTableConfig::Unsubscribe(int id,
                                           void (ProcedureLoadTableConfig::*handler)(const std::any&, Framework::AppEventArgs&))
{
    const AppComponent::EventComponent::Handler bound(this, handler);
    // A handler that has fired is already removed, so OnDestroy after a full run finds nothing to
    // take off.
    if (AppBoot::Event->Check(id, bound)) AppBoot::Event->Unsubscribe(id, bound);
}

void ProcedureLoadTableConfig::OnTableConfigPreLoadFinish(const std::any& sender, Framework::AppEventArgs& e)
{
    (void)sender, (void)e;
    // Removed before the work below, so the event raised again from there is not passed on twice.
    Unsubscribe(PreRead::EventId, &ProcedureLoadTableConfig::OnTableConfigPreLoadFinish);
    // The constant arrays are filled before the manager is told, so whatever it starts can query
    // them. A missing table is logged and does not stop the chain.
    if (auto* constants = AppBoot::TableConfig->GetCategoryType<ConstTableConfig, ConstTableConfigCategory>())
        constants->InitArrays<ConstType>();
    else
        Framework::Log::Error("ProcedureLoadTableConfig: the pre-read has no constant table; its queries give their defaults.");
    ++m_preReadsPassedOn;
    AppPlayMgr::Instance().OnTableConfigPreReadFinish();
    // The machine may have been moved on by other code meanwhile: only this state moves it.
    if (m_ProcedureOwner != nullptr && m_ProcedureOwner->CurrentState() == this)
        ChangeState<ProcedureAppPlayPreProcess>(m_ProcedureOwner);
}

void ProcedureLoadTableConfig::OnTableConfigDelayLoadFinish(const std::any& sender, Framework::AppEventArgs& e)
{
    (void)sender, (void)e;
    Unsubscribe(DelayRead::EventId, &ProcedureLoadTableConfig::OnTableConfigDelayLoadFinish);
    ++m_delayReadsPassedOn;
    AppPlayMgr::Instance().OnTableConfigDelayLoadFinish();
}

}  // namespace Quillborne::App
