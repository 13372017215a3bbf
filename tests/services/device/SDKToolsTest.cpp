// The native tools bridge: each call reaches the native method of its name with its arguments,
// nothing is cached, every call answers without a bridge or when the native side fails, and
// only https update addresses reach the update dialog.
#include "services/device/SDKTools.h"

#include "platform/device/Gyroscope.h"
#include "platform/sdk/NativeToolsClass.h"
#include "tests/support/LogRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quillborne::Framework {
namespace {

using Engine::NativeBridge;
using Engine::NativeToolsClass;
using Engine::NativeValue;

// The bridge, the gyroscope and the SDKTools instance outlive a test, so TearDown puts all three
// back. The tools pointer is taken after the bridge's reset, so it is the class registered for
// this test, and the tests use it both to set answers and to read the recorded calls.
class SDKToolsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        NativeBridge::Reset();
        Engine::Gyroscope::Reset();
        tools = NativeToolsClass::Registered();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // pointer without checking it.
        ASSERT_NE(tools, nullptr);
    }
    void TearDown() override
    {
        NativeBridge::Reset();
        Engine::Gyroscope::Reset();
        SDKTools::ResetInstance();
    }

    // Tests that change the bridge call this after the change, so the new instance starts with the
    // bridge as the test wants it.
    SDKTools& Fresh() { return SDKTools::ResetInstance(); }

    Testing::LogRecorder log;
    std::shared_ptr<NativeToolsClass> tools;
};

// A native class that fails every call, as a bridge reports a missing method or a native error.
class FailingClass final : public Engine::NativeClass {
public:
    // The method's name goes into the error text, which lets a test find in the log which call
    // failed.
    NativeValue CallStatic(std::string_view method, const std::vector<NativeValue>&) override
    {
        throw Engine::NativeCallError("java.lang.NoSuchMethodError: " + std::string(method));
    }
};

TEST_F(SDKToolsTest, EachCallAnswersTheConfiguredValueFromItsNativeMethod)
{
    // The values differ from the defaults that the getters answer without a bridge, so a call that
    // never arrived would show. The three flags are all true and cannot be told apart by value;
    // the list of method names below does that.
    tools->SetValues({"device-42", "taptap", true, 2, true, true});
    SDKTools& sdk = Fresh();
    EXPECT_EQ(sdk.GetDeviceID(), "device-42");
    EXPECT_EQ(sdk.GetChannelID(), "taptap");
    EXPECT_TRUE(sdk.GetIsDeviceRooted());
    EXPECT_EQ(sdk.GetSimCardNum(), 2);
    EXPECT_TRUE(sdk.GetIsEmulator());
    EXPECT_TRUE(sdk.GetIsDevMode());

    std::vector<std::string> methods;
    for (const auto& call : tools->Calls()) {
        methods.push_back(call.method);
        EXPECT_TRUE(call.args.empty()) << call.method;
    }
    // The order is that of the calls above. The native spelling differs from the C++ one in
    // places: GetDeviceID reaches GetDeviceId, and GetChannelID reaches GetChannel.
    EXPECT_EQ(methods, (std::vector<std::string>{"GetDeviceId", "GetChannel", "IsDeviceRooted", "GetSimCardNum",
                                                 "IsEmulator", "IsDevMode"}));
}

TEST_F(SDKToolsTest, TwoChannelReadsMakeTwoNativeCallsAndSeeAChangedValue)
{
    SDKTools& sdk = Fresh();
    EXPECT_EQ(sdk.GetChannelID(), "standin");
    // This is a copy, so the change takes effect only when it is handed back through SetValues.
    // The same SDKTools instance must then answer the new channel.
    auto values = tools->values();
    values.channel = "google";
    tools->SetValues(values);
    EXPECT_EQ(sdk.GetChannelID(), "google");
    EXPECT_EQ(tools->CallCount("GetChannel"), 2);
}

TEST_F(SDKToolsTest, EveryCallAnswersItsDefaultWithoutANativeBridge)
{
    NativeBridge::SetAvailable(false);
    SDKTools& sdk = Fresh();
    EXPECT_EQ(sdk.AndroidSystemTool(), nullptr);
    EXPECT_EQ(sdk.GetDeviceID(), "");
    EXPECT_EQ(sdk.GetChannelID(), "");
    EXPECT_FALSE(sdk.GetIsDeviceRooted());
    EXPECT_EQ(sdk.GetSimCardNum(), 0);
    EXPECT_FALSE(sdk.GetIsEmulator());
    EXPECT_FALSE(sdk.GetIsDevMode());
    // The address is a valid https one, so the missing bridge and not the address check has to
    // stop this call.
    sdk.GoToUpdateApp("https://example.com/app.apk", "t", "c", true);
    EXPECT_TRUE(tools->Calls().empty());
}

TEST_F(SDKToolsTest, AFailingNativeCallIsLoggedAndAnswersItsDefault)
{
    // Registering under the same class name puts the failing class in place of the one from SetUp.
    // Each of the three calls below must catch the error, log it once and answer its default.
    NativeBridge::Register(NativeToolsClass::ClassName, std::make_shared<FailingClass>());
    SDKTools& sdk = Fresh();
    EXPECT_EQ(sdk.GetDeviceID(), "");
    EXPECT_EQ(sdk.GetSimCardNum(), 0);
    EXPECT_FALSE(sdk.GetIsEmulator());
    // The count is asserted before the first entry is read, since an empty list must not be
    // indexed.
    ASSERT_EQ(log.Errors().size(), 3u);
    EXPECT_NE(log.Errors()[0].find("GetDeviceId"), std::string::npos);
}

TEST_F(SDKToolsTest, UpdateAppGetsTheTextsAndTheForceFlagAsOneOrZero)
{
    SDKTools& sdk = Fresh();
    bool shutdownCalled = false;
    // The last argument is a callback, which the second call leaves out. Forcing the update does
    // not run it, as the check at the end shows.
    sdk.GoToUpdateApp("https://cdn.example.com/game.apk", "New version", "Fixes", true, [&] { shutdownCalled = true; });
    sdk.GoToUpdateApp("https://cdn.example.com/game.apk", "New version", "Fixes", false);
    const auto calls = tools->Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].method, "UpdateApp");
    // The order is address, title, content, flag. The flag crosses the bridge as the number 1 or 0
    // and not as a bool.
    EXPECT_EQ(calls[0].args, (std::vector<NativeValue>{std::string("https://cdn.example.com/game.apk"),
                                                        std::string("New version"), std::string("Fixes"), 1}));
    EXPECT_EQ(calls[1].args[3], NativeValue(0));
    EXPECT_FALSE(shutdownCalled);
}

TEST_F(SDKToolsTest, AnUpdateAddressThatIsNotHttpsIsRefusedAndLogged)
{
    SDKTools& sdk = Fresh();
    for (const char* url : {"http://cdn.example.com/game.apk", "file:///sdcard/evil.apk", "", "javascript:alert(1)",
                            "https://", "https://user@host/x", "https://host/a b"}) {
        log.Clear();
        sdk.GoToUpdateApp(url, "t", "c", false);
        EXPECT_EQ(log.Errors().size(), 1u) << url;
    }
    EXPECT_TRUE(tools->Calls().empty());
}

TEST_F(SDKToolsTest, TouchInfoIsZeroAndLeavesTheGyroscopeOffWithoutOne)
{
    // The attitude is not zero, so a zero result shows that it was not read while the gyroscope is
    // unsupported.
    Engine::Gyroscope::SetAttitude({0.5f, 0.25f, 0.125f, 0.8f});
    const Engine::Vector3 info = Fresh().Get3DTouchInfo();
    EXPECT_EQ(info, (Engine::Vector3{0, 0, 0}));
    EXPECT_FALSE(Engine::Gyroscope::enabled());
}

TEST_F(SDKToolsTest, TouchInfoSwitchesTheGyroscopeOnAndDropsW)
{
    Engine::Gyroscope::SetSupported(true);
    // The first three numbers are exact in binary, so they can be compared without a tolerance.
    // The fourth, 0.8, must not appear in the result.
    Engine::Gyroscope::SetAttitude({0.5f, 0.25f, 0.125f, 0.8f});
    const Engine::Vector3 info = Fresh().Get3DTouchInfo();
    EXPECT_EQ(info, (Engine::Vector3{0.5f, 0.25f, 0.125f}));
    EXPECT_TRUE(Engine::Gyroscope::enabled());
}

}  // namespace
}  // namespace Quillborne::Framework
