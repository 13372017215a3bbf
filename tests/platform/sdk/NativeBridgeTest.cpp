// The native bridge stand-in: the tools class answers its configured values and logs every
// call, refuses unknown methods and wrong arguments, and a platform without a bridge finds
// no class.
#include "platform/sdk/NativeBridge.h"

#include "platform/sdk/NativeToolsClass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Engine {
namespace {

class NativeBridgeTest : public ::testing::Test {
protected:
    // Bridge state is reached through static functions, so values, logs and registrations could
    // leak between tests. Resetting on both sides gives each test a fresh start and leaves nothing
    // behind.
    void SetUp() override { NativeBridge::Reset(); }
    void TearDown() override { NativeBridge::Reset(); }
};

TEST_F(NativeBridgeTest, TheToolsClassAnswersItsValuesAndLogsEachCall)
{
    auto tools = NativeBridge::FindClass(NativeToolsClass::ClassName);
    ASSERT_NE(tools, nullptr);
    auto standIn = NativeToolsClass::Registered();
    // Reads the current values, changes one and writes the whole set back, so the others, such as
    // the channel "standin", keep their defaults.
    auto values = standIn->values();
    values.simCardNum = 2;
    standIn->SetValues(values);
    EXPECT_EQ(NativeResult<int>(tools->CallStatic("GetSimCardNum", {}), "GetSimCardNum"), 2);
    EXPECT_EQ(NativeResult<std::string>(tools->CallStatic("GetChannel", {}), "GetChannel"), "standin");
    // The call itself succeeds and is logged; NativeResult then throws because the answer is a
    // string and not a bool. That makes two GetChannel calls, and three in all with GetSimCardNum.
    EXPECT_THROW(NativeResult<bool>(tools->CallStatic("GetChannel", {}), "GetChannel"), NativeCallError);
    EXPECT_EQ(standIn->CallCount("GetChannel"), 2);
    EXPECT_EQ(standIn->Calls().size(), 3u);
}

TEST_F(NativeBridgeTest, UnknownMethodsAndWrongArgumentsAreRefusedButLogged)
{
    auto tools = NativeBridge::FindClass(NativeToolsClass::ClassName);
    EXPECT_THROW(tools->CallStatic("Reboot", {}), NativeCallError);
    EXPECT_THROW(tools->CallStatic("GetDeviceId", {1}), NativeCallError);
    // The last argument must be an int: a bool is refused and not converted, while the same call
    // with 1 passes.
    EXPECT_THROW(tools->CallStatic("UpdateApp", {std::string("u"), std::string("t"), std::string("c"), true}), NativeCallError);
    EXPECT_NO_THROW(tools->CallStatic("UpdateApp", {std::string("u"), std::string("t"), std::string("c"), 1}));
    // Three refused calls and one accepted call.
    EXPECT_EQ(NativeToolsClass::Registered()->Calls().size(), 4u);
}

TEST_F(NativeBridgeTest, WithoutABridgeNoClassIsFoundAndResetBringsItBack)
{
    NativeBridge::SetAvailable(false);
    EXPECT_EQ(NativeBridge::FindClass(NativeToolsClass::ClassName), nullptr);
    EXPECT_NE(NativeToolsClass::Registered(), nullptr);  // the test can still read its log
    EXPECT_FALSE(NativeBridge::Available());
    // Removes the class as well as the bridge, so Reset has to restore both before the next lookup
    // can succeed.
    NativeBridge::Unregister(NativeToolsClass::ClassName);
    NativeBridge::Reset();
    EXPECT_NE(NativeBridge::FindClass(NativeToolsClass::ClassName), nullptr);
    EXPECT_EQ(NativeBridge::FindClass("com.example.Other"), nullptr);
}

}  // namespace
}  // namespace Engine
