/*
 * Checks where Application::packagePath takes its answer from. A path set by the host or by the
 * world's options goes before package.apk under the data root, and without a world the answer is
 * empty. The first three tests run inside the fixture's world, while the last is a plain TEST and
 * has none.
 */
#include "platform/engine/Application.h"

#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using Engine::Application;

class ApplicationPackage : public EngineTest {};

TEST_F(ApplicationPackage, ThePackageDefaultsToAFileUnderTheDataRootThatNeedNotExist)
{
    EXPECT_EQ(Application::packagePath(), (dataRoot() / "package.apk").string());
    EXPECT_FALSE(fs::exists(Application::packagePath()));
}

TEST_F(ApplicationPackage, TheHostMaySetThePackageAndAnEmptyPathRestoresTheDefault)
{
    Application::SetPackagePath("/opt/game/base.apk");
    EXPECT_EQ(Application::packagePath(), "/opt/game/base.apk");
    Application::SetPackagePath({});
    EXPECT_EQ(Application::packagePath(), (dataRoot() / "package.apk").string());
}

TEST_F(ApplicationPackage, AWorldOptionNamesThePackageOfThatWorld)
{
    Engine::WorldOptions options;
    options.dataRoot = dataRoot();
    options.packagePath = dataRoot() / "install/game.apk";
    // The newest world is the one Application reads, even while the fixture's exists.
    Engine::World other(options);
    EXPECT_EQ(Application::packagePath(), (dataRoot() / "install/game.apk").string());
}

TEST(ApplicationPackageWithoutWorld, ThereIsNoPackage)
{
    EXPECT_EQ(Application::packagePath(), "");
}

}  // namespace
