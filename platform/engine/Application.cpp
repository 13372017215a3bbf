// Application facts, read from and written to the current World.
#include "platform/engine/Application.h"

#include "platform/engine/Debug.h"
#include "platform/engine/World.h"

#include <system_error>

namespace Engine {

// Serves application settings and signals from the ApplicationState of the current World, looked
// up on each call, so that a change of world changes the answers too. Setters go through Writable
// and drop the value when it returns null; plain getters go through Read, which falls back to
// defaults. Quit and RequestRestart just raise flags for others to poll, and nothing here lowers
// them.
ApplicationState* Application::Writable()
{
    World* world = World::Current();
    return world ? &world->m_app : nullptr;
}

const ApplicationState& Application::Read()
{
    // Static, so the reference returned without a world stays valid. With a world the reference
    // points into it and must not outlive it.
    static const ApplicationState defaults;
    const ApplicationState* state = Writable();
    return state ? *state : defaults;
}

std::string Application::Folder(const char* name)
{
    // Without a world the data root is empty, and the folder would be created relative to the
    // working directory.
    if (!Writable()) return {};
    const std::filesystem::path folder = Read().dataRoot / name;
    std::error_code error;
    // The error_code overload does not throw, and a folder that already exists is no error. After
    // a failure the path is still returned, so callers can get a folder that is not there.
    std::filesystem::create_directories(folder, error);
    if (error) Debug::LogError("The folder \"" + folder.string() + "\" cannot be created: " + error.message());
    return folder.string();
}

std::string Application::persistentDataPath() { return Folder("persistent"); }
std::string Application::streamingAssetsPath() { return Folder("streaming"); }
std::string Application::temporaryCachePath() { return Folder("cache"); }
std::string Application::dataPath() { return Folder("data"); }

std::string Application::packagePath()
{
    const World* world = World::Current();
    if (!world) return {};
    // The path set at run time wins over the World's option, and the data root comes last. With
    // neither set and a data root of "/data" the result is "/data/package.apk".
    if (!world->m_app.packagePath.empty()) return world->m_app.packagePath.string();
    if (!world->Options().packagePath.empty()) return world->Options().packagePath.string();
    return (world->m_app.dataRoot / "package.apk").string();
}

void Application::SetPackagePath(std::filesystem::path path)
{
    if (ApplicationState* state = Writable()) state->packagePath = std::move(path);
}

std::string Application::platform() { return Read().platform; }
std::string Application::version() { return Read().version; }

NetworkReachability Application::internetReachability() { return Read().reachability; }

void Application::SetInternetReachability(NetworkReachability reachability)
{
    if (ApplicationState* state = Writable()) state->reachability = reachability;
}

std::string Application::systemLanguage() { return Read().systemLanguage; }

void Application::SetSystemLanguage(std::string language)
{
    if (ApplicationState* state = Writable()) state->systemLanguage = std::move(language);
}

bool Application::runInBackground() { return Read().runInBackground; }

void Application::SetRunInBackground(bool run)
{
    if (ApplicationState* state = Writable()) state->runInBackground = run;
}

int Application::sleepTimeout() { return Read().sleepTimeout; }

void Application::SetSleepTimeout(int timeout)
{
    if (ApplicationState* state = Writable()) state->sleepTimeout = timeout;
}

void Application::Quit()
{
    if (ApplicationState* state = Writable()) state->quitRequested = true;
}

bool Application::QuitRequested() { return Read().quitRequested; }

void Application::RequestRestart()
{
    if (ApplicationState* state = Writable()) state->restartRequested = true;
}

bool Application::RestartRequested() { return Read().restartRequested; }

int Application::AddLowMemoryListener(std::function<void()> listener)
{
    ApplicationState* state = Writable();
    // An empty callback is refused with 0 as well, since invoking an empty std::function throws.
    if (!state || !listener) return 0;
    state->lowMemoryListeners.push_back({state->nextListenerId, std::move(listener)});
    // The listener was stored under the id before this increment: the first gets 1, the next 2.
    // Ids are not reused after a removal, so a stale one matches no later listener of the same
    // state.
    return state->nextListenerId++;
}

// An id belongs to the world that issued it, as each new state numbers from 1 again. An unknown id
// removes nothing.
void Application::RemoveLowMemoryListener(int id)
{
    if (ApplicationState* state = Writable())
        std::erase_if(state->lowMemoryListeners, [id](const auto& listener) { return listener.id == id; });
}

bool Application::isPlaying()
{
    World* world = World::Current();
    return world && !world->HasQuit();
}

}  // namespace Engine
