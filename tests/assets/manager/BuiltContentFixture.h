// Test fixture for the sample content the bundle builder makes at build time: the asset manager
// initialized the way the player starts it, shipped bundles from the built-in folder and the
// patch bundle fetched from a loopback server serving the built server folder.
#pragma once

#include "assets/manager/Assets.h"
#include "tests/assets/manager/AssetsFixture.h"
#include "tests/support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace Quillborne::Testing {

class BuiltContentAssetsTest : public AssetsTest {
protected:
    static inline const std::filesystem::path Built = QUILL_BUILT_DATA_DIR;

    void SetUp() override
    {
        using Framework::Assets::Assets;
        AssetsTest::SetUp();
        // The build makes them before this binary (a dependency of the test target): missing,
        // they are a broken build, not a reason to test nothing.
        ASSERT_TRUE(std::filesystem::exists(Built / "streaming" / "Bundles" / "versions.bundle"))
            << "the sample bundles are not built under " << Built;
        ASSERT_TRUE(server.Start());
        server.ServeFolder(Built / "server");
        Assets::Current().basePath = (Built / "streaming" / "Bundles").string() + "/";
        Assets::Current().downloadURL = server.Url("/");
        Assets::Current().platform = "Linux";
        std::optional<std::string> result;
        Assets::Initialize([&](const std::string& error) { result = error; });
        ASSERT_TRUE(StepUntil([&] { return result.has_value(); }));
        ASSERT_EQ(*result, "");
    }
    void TearDown() override
    {
        server.Stop();
        AssetsTest::TearDown();
    }

    LoopbackServer server;
};

}  // namespace Quillborne::Testing
