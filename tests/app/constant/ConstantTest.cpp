// The app's constants: asset paths (each name put in as it is, the skeleton path never read as
// a format), the framework paths it forwards to, layers, and the texts others look up by value.
#include "app/constant/Constant.h"
#include "assets/hotfix/FrameworkConstant.h"

#include <gtest/gtest.h>

#include <string>

namespace Quillborne::App {
namespace {

using Path = Constant::AssetPath;
using FrameworkPath = Framework::FrameworkConstant::AssetPath;

// Every row is worked out while the table is built, and the loop at the end only compares. Some
// rows expect the result of another getter instead of a literal, which ties the two getters
// together.
TEST(ConstantTest, AssetPathsPutTheNameIntoTheirFormatAsItIs)
{
    // Both columns are std::string, so the check compares characters and not pointers, and a
    // getter's result can stand on either side.
    const struct {
        std::string path, expected;
    } cases[] = {
        {Path::GetScene("Main"), "Assets/Scenes/Main.scene"},
        {Path::GetUserAvatar("h1"), "Assets/Res/AssetBundle/FolderBundle/Sprite/UI/head/h1.png"},
        {Path::GetBgm("song.wav"), "Assets/Res/AssetBundle/FileBundle/Music/sound/song.wav"},
        {Path::GetSound("song.wav"), Path::GetBgm("song.wav")},
        {Path::GetMusicItemCoverPath("c/7"), "Assets/Res/AssetBundle/FolderBundle/Sprite/UI/payUpgrade/c/7.png"},
        {Path::GetRoomSingleItemCoverPath("c/7"), Path::GetMusicItemCoverPath("c/7")},
        {Path::GetImageSprite("Icons", "coin"), Path::GetImageSprite("Icons/coin")},
        // A name with braces is a name, not a format.
        {Path::GetScene("A{0}B"), "Assets/Scenes/A{0}B.scene"},
        {Path::GetBgm("{1}"), "Assets/Res/AssetBundle/FileBundle/Music/sound/{1}"},
        // The skeleton path is the argument itself, braces and all.
        {Path::GetSkeletonAsset("Spine/hero/hero.skel"), "Spine/hero/hero.skel"},
        {Path::GetSkeletonAsset("Spine/{0}/x{1}"), "Spine/{0}/x{1}"},
        {Path::GetSkeletonAsset("{"), "{"},
        {Path::GetSkeletonAsset(""), ""},
    };
    // A failure prints both strings, which is enough to find the row, so no row name is needed.
    for (const auto& c : cases) EXPECT_EQ(c.path, c.expected);
}

// Both sides are called with the same name, so a change to the framework's folders needs no edit
// here as long as the app still forwards.
TEST(ConstantTest, FrameworkPathsAreTheFrameworksOwn)
{
    // The three names are a plain one, one with a placeholder and an empty one. The last two would
    // show a forwarder that formats the name a second time or treats an empty name as a special
    // case.
    for (const char* name : {"MainWindow", "Fx{0}", ""}) {
        EXPECT_EQ(Path::GetAssetBundleRoot(name), FrameworkPath::GetAssetBundleRoot(name)) << name;
        EXPECT_EQ(Path::GetUIFromResources(name), FrameworkPath::GetUIFromResources(name)) << name;
        EXPECT_EQ(Path::GetUI(name), FrameworkPath::GetUI(name)) << name;
        EXPECT_EQ(Path::GetUIEffect(name), FrameworkPath::GetUIEffect(name)) << name;
        EXPECT_EQ(Path::GetUIModelShow(name), FrameworkPath::GetUIModelShow(name)) << name;
        EXPECT_EQ(Path::GetFont(name), FrameworkPath::GetFont(name)) << name;
        EXPECT_EQ(Path::GetImageSprite(name), FrameworkPath::GetImageSprite(name)) << name;
        // The two-argument overload is forwarded separately from the one above, so it gets its own
        // check with a fixed folder.
        EXPECT_EQ(Path::GetImageSprite("F", name), FrameworkPath::GetImageSprite("F", name)) << name;
    }
    // The loop would still pass if both sides were wrong in the same way, so one path is pinned as
    // a literal. The name goes in twice, as the folder and as the file.
    EXPECT_EQ(Path::GetUI("MainWindow"), "Assets/Res/AssetBundle/FolderBundle/UI/MainWindow/MainWindow.vorplat");
}

// The expected values are written out instead of taken from the constants, so renumbering a layer
// or editing a text fails here.
TEST(ConstantTest, LayersAndKeyTexts)
{
    // The layers with parentheses are function calls, the last two are plain constants, and both
    // convert to int. The numbers have gaps: 3, 6 and 7 do not appear in the table.
    const struct {
        int layer, expected;
    } layers[] = {
        {Constant::Layer::LAYER_DEFAULT(), 0},   {Constant::Layer::LAYER_TRANSPARENT_FX(), 1},
        {Constant::Layer::LAYER_IGNORE_RAYCAST(), 2}, {Constant::Layer::LAYER_WATER(), 4},
        {Constant::Layer::LAYER_UI(), 5},        {Constant::Layer::LAYER_POST_PROCESSING(), 8},
        {Constant::Layer::LAYER_UI_HIDE(), 9},   {Constant::Layer::LAYER_SOLDIER, 15},
        {Constant::Layer::LAYER_ENEMY, 16},
    };
    for (const auto& l : layers) EXPECT_EQ(l.layer, l.expected);

    // string_view compares length and characters, so a key with one letter changed is caught.
    // Texts with {0} or {1} are compared unformatted: the placeholders, and the color tags around
    // some of them, are part of the value.
    const struct {
        std::string_view text, expected;
    } texts[] = {
        {Constant::DataNode::DN_APP_ISFIRSTTIMERUNNING, "App.IsFirstTimeRunning"},
        {Constant::DataNode::DN_APP_ISTODAYFIRSTOPEN, "App.IsTodayFirstOpen"},
        {Constant::DataRecord::GameTimeStamp, "GameTimeStamp"},
        {Constant::DataRecord::ShopRefreshTimeStamp, "ShopRefreshTimeStamp"},
        {Constant::DataRecord::ShopNextRefreshTimeStamp, "ShopNextRefreshTimeStamp"},
        {Constant::DataRecord::GameTimeTotal, "GameTimeTotal"},
        {Constant::Pool::POOL_GROUP_GAMEPLAY, "GamePlayGroup"},
        {Constant::Procedure::NextSceneName, "NextSceneName"},
        {Constant::Procedure::IsNeedLoadingUI, "IsNeedLoadingUI"},
        {Constant::Net::TASK_KEY_Level, "a_level_reward"},
        {Constant::Net::TASK_KEY_Random, "a_random_red_packet"},
        {Constant::Net::TASK_KEY_RandomDouble, "a_random_red_packet_e"},
        // The analytics side knows the rank window by another name.
        {Constant::Analysis::ui_RankWindow_start, "ui_RandWindow_start"},
        {Constant::Analysis::ui_RankWindow_end, "ui_RandWindow_end"},
        {Constant::Analysis::android_permission_storage, "android_permission_storage"},
        {Constant::Analysis::acount_agree, "acount_agree"},
        {Constant::Analysis::player_close_replaceWindow, "player_close_replaceWindow"},
        {Constant::GameLogic::Lv_Txt, "Lv：{0}"},
        {Constant::GameLogic::RepairIsLeft, "剩余次数：<color=#FF0000>{0}</color>/{1}"},
        {Constant::GameLogic::RepairAdd, "<color=#00FF1C>{0}:{1}</color>后+1"},
        {Constant::GameLogic::musicUp, "{0}号包厢欢唱开始!"},
        {Constant::GameLogic::xuanchuanClick, "连续点击{0}次，生成一名客人!"},
        {Constant::GameLogic::UnLockRoomFail, "您的资金不够，加油吧!"},
    };
    for (const auto& t : texts) EXPECT_EQ(t.text, t.expected);
    // This one is a number, so it stands outside the text table.
    EXPECT_EQ(Constant::GameLogic::DailySpinWheelNum, 8);
}

}  // namespace
}  // namespace Quillborne::App
