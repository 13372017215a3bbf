// The registration of every component class of the app layer that a template may name.
#include "app/AppModules.h"

#include "app/guide/GuideWindow.h"
#include "app/window/AppPlayWindow.h"
#include "app/window/CheckVersionWindow.h"
#include "app/window/CompanyLogoWindow.h"
#include "app/window/MainWindow.h"
#include "app/window/ReadQuitWindow.h"
#include "app/window/ReadyQuitWindow.h"
#include "app/window/SceneLoadingWindow.h"
#include "app/window/UserPrivacyAgreeWindow.h"
#include "app/window/WebBroserWindow.h"
#include "app/window/XieyiWindow.h"
#include "platform/engine/assets/ComponentRegistry.h"

namespace Quillborne::App {

void RegisterAppModules()
{
    // Under their full names ("Quillborne.App.MainWindow"), as the window templates give them.
    (void)Engine::ComponentRegistry::Register<CompanyLogoWindow>();
    (void)Engine::ComponentRegistry::Register<CheckVersionWindow>();
    (void)Engine::ComponentRegistry::Register<MainWindow>();
    (void)Engine::ComponentRegistry::Register<UserPrivacyAgreeWindow>();
    (void)Engine::ComponentRegistry::Register<XieyiWindow>();
    (void)Engine::ComponentRegistry::Register<WebBroserWindow>();
    (void)Engine::ComponentRegistry::Register<ReadQuitWindow>();
    (void)Engine::ComponentRegistry::Register<ReadyQuitWindow>();
    (void)Engine::ComponentRegistry::Register<SceneLoadingWindow>();
    (void)Engine::ComponentRegistry::Register<AppPlayWindow>();
    (void)Engine::ComponentRegistry::Register<GuideWindow>();
}

namespace {

// The build puts this file on the link line of every binary that links the layer, so linking
// the layer registers its components before main, before the first template names one.
[[maybe_unused]] const bool s_registered = (RegisterAppModules(), true);

}  // namespace

}  // namespace Quillborne::App
