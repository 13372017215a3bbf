// Application facts backed by the current World.
#include "tests/support/EngineFixture.h"

#include "platform/engine/Application.h"

#include <gmock/gmock.h>

namespace {

using Engine::Application;
using Engine::NetworkReachability;

class ApplicationFacts : public EngineTest {};

TEST_F(ApplicationFacts, DataFoldersAreDistinctFoldersUnderTheDataRootMadeOnFirstUse)
{
    // These calls are the first use that makes the folders, so they must come before the
    // is_directory checks. Their order must match the names below, as the two lists are compared
    // index by index.
    const std::vector<std::string> folders = {Application::persistentDataPath(), Application::streamingAssetsPath(),
                                              Application::temporaryCachePath(), Application::dataPath()};
    const std::vector<std::string> names = {"persistent", "streaming", "cache", "data"};
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const std::filesystem::path folder(folders[i]);
        EXPECT_EQ(folder, dataRoot() / names[i]);
        EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
    }
}

TEST_F(ApplicationFacts, TheWorldOptionsAndDefaultsAreReported)
{
    EXPECT_EQ(Application::platform(), "Android");
    EXPECT_EQ(Application::version(), "1.0.0");
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(Application::systemLanguage(), "ChineseSimplified");
    EXPECT_TRUE(Application::isPlaying());
    EXPECT_FALSE(Application::QuitRequested());
    EXPECT_FALSE(Application::RestartRequested());
}

TEST_F(ApplicationFacts, SettingsAndRequestsAreKept)
{
    // Each value set here differs from the default checked in the test above, so a setter that did
    // nothing would show.
    Application::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    Application::SetSystemLanguage("English");
    Application::SetRunInBackground(true);
    Application::SetSleepTimeout(Engine::SleepTimeout::NeverSleep);
    Application::Quit();
    Application::RequestRestart();
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Application::systemLanguage(), "English");
    EXPECT_TRUE(Application::runInBackground());
    // NeverSleep reads back as the plain number -1.
    EXPECT_EQ(Application::sleepTimeout(), -1);
    EXPECT_TRUE(Application::QuitRequested());
    EXPECT_TRUE(Application::RestartRequested());
    EXPECT_TRUE(Application::isPlaying()) << "a quit request only asks the host";
}

TEST_F(ApplicationFacts, AnotherWorldReportsItsOwnOptions)
{
    Engine::WorldOptions options;
    // A root of its own keeps this world's folders apart from those of the fixture's world.
    options.dataRoot = dataRoot() / "second";
    options.platform = "IPhonePlayer";
    options.version = "2.3.4";
    {
        // While it lives, this world is the one Application reads. When the block ends the
        // fixture's world does not take over again, so the checks after it run with no current
        // world.
        Engine::World second(options);
        EXPECT_EQ(Application::platform(), "IPhonePlayer");
        EXPECT_EQ(Application::version(), "2.3.4");
        EXPECT_EQ(std::filesystem::path(Application::persistentDataPath()), dataRoot() / "second" / "persistent");
    }
    // No world: defaults are read, settings are dropped, and no folder is made.
    EXPECT_FALSE(Application::isPlaying());
    EXPECT_EQ(Application::persistentDataPath(), "");
    Application::SetSystemLanguage("English");
    // The "English" set above had no world to be kept in, so the default is read.
    EXPECT_EQ(Application::systemLanguage(), "ChineseSimplified");
    // The id 0 means that no listener was registered.
    EXPECT_EQ(Application::AddLowMemoryListener([] {}), 0);
}

}  // namespace
