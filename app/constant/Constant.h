// The application's fixed values: asset path formats, layer numbers, and the texts that name
// data nodes, settings keys, the game-play pool group, procedure data, server task keys,
// analytics events and the game's messages. Nothing here has state.
#pragma once

#include <string>
#include <string_view>

namespace Quillborne::App {

// Serves as a scope only, with one nested type per group. The texts are constexpr views over
// string literals: they last as long as the program, can be kept without copying, and need no
// definition in a source file. Their values are compiled into each user, so changing one means
// rebuilding the sources that include this header.
class Constant {
public:
    // Rules out "Constant c;": members are reached through the scope, as in
    // Constant::Layer::LAYER_UI().
    Constant() = delete;

    // The "App." prefix is part of each text. Whoever writes a node and whoever reads it should
    // both go through the constant, since a differing spelling names a different node.
    struct DataNode {
        static constexpr std::string_view DN_APP_ISFIRSTTIMERUNNING = "App.IsFirstTimeRunning";
        static constexpr std::string_view DN_APP_ISTODAYFIRSTOPEN = "App.IsTodayFirstOpen";
    };

    // Settings keys outlive a run of the program. Renaming an identifier here is harmless, but
    // changing a text means that values saved under the old key are no longer found.
    struct DataRecord {
        static constexpr std::string_view GameTimeStamp = "GameTimeStamp";
        static constexpr std::string_view ShopRefreshTimeStamp = "ShopRefreshTimeStamp";
        static constexpr std::string_view ShopNextRefreshTimeStamp = "ShopNextRefreshTimeStamp";
        static constexpr std::string_view GameTimeTotal = "GameTimeTotal";
    };

    // Identifier and text differ here: the group is known by "GamePlayGroup", so that is the
    // spelling to search for in logs or data.
    struct Pool {
        static constexpr std::string_view POOL_GROUP_GAMEPLAY = "GamePlayGroup";
    };

    // Only the names are fixed here. The type of the value stored under each is not recorded, so
    // the code that sets it and the code that reads it have to agree on it.
    struct Procedure {
        static constexpr std::string_view NextSceneName = "NextSceneName";
        static constexpr std::string_view IsNeedLoadingUI = "IsNeedLoadingUI";
    };

    // The server knows its tasks by these texts, so they have to match its spelling exactly, lower
    // case and underscores included.
    struct Net {
        static constexpr std::string_view TASK_KEY_Level = "a_level_reward";
        static constexpr std::string_view TASK_KEY_Random = "a_random_red_packet";
        // This is the random key with "_e" added. Compare whole keys: a test for the prefix
        // "a_random_red_packet" accepts both.
        static constexpr std::string_view TASK_KEY_RandomDouble = "a_random_red_packet_e";
    };

    // Two numbers are compile-time constants and can serve as case labels or template arguments.
    // The others are the framework's and are read through functions, so they need parentheses and
    // cannot be used in those places.
    struct Layer {
        static constexpr int LAYER_SOLDIER = 15;
        static constexpr int LAYER_ENEMY = 16;

        static int LAYER_DEFAULT();
        static int LAYER_TRANSPARENT_FX();
        static int LAYER_IGNORE_RAYCAST();
        static int LAYER_WATER();
        static int LAYER_UI();
        static int LAYER_POST_PROCESSING();
        static int LAYER_UI_HIDE();
    };

    // Analytics event names: each is its own name, but the rank window's two, which the
    // analytics side knows as "ui_RandWindow_start" and "ui_RandWindow_end".
    struct Analysis {
        // The text is what gets reported. A changed text starts a new event and leaves the earlier
        // counts under the old name, while the identifier can be renamed freely.
        static constexpr std::string_view android_permission_storage = "android_permission_storage";
        static constexpr std::string_view android_permission_phone = "android_permission_phone";
        static constexpr std::string_view click_agree_private = "click_agree_private";
        static constexpr std::string_view privacy_btn = "privacy_btn";
        static constexpr std::string_view acount_agree = "acount_agree";
        static constexpr std::string_view privacy_agree = "privacy_agree";
        // Refresh, remove and replace each have three events: use_, get_ and, further down,
        // chose_. An event added for one of them usually wants its counterpart for the other two.
        static constexpr std::string_view use_prop_refresh = "use_prop_refresh";
        static constexpr std::string_view get_prop_refresh = "get_prop_refresh";
        static constexpr std::string_view use_prop_remove = "use_prop_remove";
        static constexpr std::string_view get_prop_remove = "get_prop_remove";
        static constexpr std::string_view use_prop_replace = "use_prop_replace";
        static constexpr std::string_view get_prop_replace = "get_prop_replace";
        static constexpr std::string_view chose_prop_refresh = "chose_prop_refresh";
        static constexpr std::string_view chose_prop_remove = "chose_prop_remove";
        static constexpr std::string_view chose_prop_replace = "chose_prop_replace";
        static constexpr std::string_view ui_SettingWindow_start = "ui_SettingWindow_start";
        static constexpr std::string_view ui_SettingWindow_end = "ui_SettingWindow_end";
        static constexpr std::string_view ui_SpinWheelWindow_start = "ui_SpinWheelWindow_start";
        static constexpr std::string_view ui_RankWindow_start = "ui_RandWindow_start";
        static constexpr std::string_view ui_RankWindow_end = "ui_RandWindow_end";
        // Each switch has one event per direction instead of a single event with an on/off value,
        // so the caller picks the name from the new state: music turned off is close_bg_music,
        // turned on is open_bg_music.
        static constexpr std::string_view close_bg_music = "close_bg_music";
        static constexpr std::string_view open_bg_music = "open_bg_music";
        static constexpr std::string_view close_sounds = "close_sounds";
        static constexpr std::string_view open_sounds = "open_sounds";
        static constexpr std::string_view close_vibration = "close_vibration";
        static constexpr std::string_view open_vibration = "open_vibration";
        static constexpr std::string_view level_success = "level_success";
        static constexpr std::string_view level_restart = "level_restart";
        static constexpr std::string_view level_failed = "level_failed";
        // Distinct from level_restart above; a search for "restart" inside event names finds both.
        static constexpr std::string_view restart = "restart";
        // The count is part of the name, and only 5, 10, 15 and 20 have one. A name built as
        // "failed_count_" plus the number would be unknown here for 12, so the caller has to pick
        // out those four counts first.
        static constexpr std::string_view failed_count_5 = "failed_count_5";
        static constexpr std::string_view failed_count_10 = "failed_count_10";
        static constexpr std::string_view failed_count_15 = "failed_count_15";
        static constexpr std::string_view failed_count_20 = "failed_count_20";
        static constexpr std::string_view player_click_hongbao = "player_click_hongbao";
        static constexpr std::string_view player_get_gameingHongbao = "player_get_gameingHongbao";
        static constexpr std::string_view player_get_levelHongbao = "player_get_levelHongbao";
        // One click event and two outcomes: the outcome names drop the "click_" of the first, so
        // they cannot be made by adding a suffix to it.
        static constexpr std::string_view player_click_double_clicked = "player_click_double_clicked";
        static constexpr std::string_view player_double_clicked_success = "player_double_clicked_success";
        static constexpr std::string_view player_double_clicked_failed = "player_double_clicked_failed";
        static constexpr std::string_view player_click_tixian_in_hongbao = "player_click_tixian_in_hongbao";
        static constexpr std::string_view player_close_hongbao = "player_close_hongbao";
        // The first panel and the pocket further down have separate open and close pairs; pair
        // them by the full stem, since both contain "ocket".
        static constexpr std::string_view player_open_myPocketFirstPanel = "player_open_myPocketFirstPanel";
        static constexpr std::string_view player_close_myPocketFirstPanel = "player_close_myPocketFirstPanel";
        static constexpr std::string_view player_click_bindWechat = "player_click_bindWechat";
        static constexpr std::string_view player_wechatAuth_success = "player_wechatAuth_success";
        static constexpr std::string_view player_wechatAuth_failed = "player_wechatAuth_failed";
        static constexpr std::string_view player_click_moneyRecord = "player_click_moneyRecord";
        static constexpr std::string_view player_click_tixian = "player_click_tixian";
        static constexpr std::string_view player_open_pocket = "player_open_pocket";
        static constexpr std::string_view player_close_pocket = "player_close_pocket";
        static constexpr std::string_view player_pocket_success = "player_pocket_success";
        static constexpr std::string_view player_open_shareMenu = "player_open_shareMenu";
        static constexpr std::string_view player_close_shareMenu = "player_close_shareMenu";
        static constexpr std::string_view player_click_wechatShare = "player_click_wechatShare";
        static constexpr std::string_view player_click_copyCodeShare = "player_click_copyCodeShare";
        static constexpr std::string_view player_click_copyLinkShare = "player_click_copyLinkShare";
        static constexpr std::string_view player_click_yonghuxieyi = "player_click_yonghuxieyi";
        static constexpr std::string_view player_click_yingsixieyi = "player_click_yingsixieyi";
        static constexpr std::string_view player_open_checkInDay = "player_open_checkInDay";
        static constexpr std::string_view player_close_checkInDay = "player_close_checkInDay";
        // Here the success name is the click name plus "_success".
        static constexpr std::string_view player_click_getreward_ads = "player_click_getreward_ads";
        static constexpr std::string_view player_click_getreward_ads_success = "player_click_getreward_ads_success";
        // For refresh, replace and remove the success name also loses "click_":
        // player_click_refresh_ads goes with player_refresh_ads_success. No single rule derives
        // success names from click names, so use the constants.
        static constexpr std::string_view player_click_refresh_ads = "player_click_refresh_ads";
        static constexpr std::string_view player_refresh_ads_success = "player_refresh_ads_success";
        static constexpr std::string_view player_click_replace_ads = "player_click_replace_ads";
        static constexpr std::string_view player_replace_ads_success = "player_replace_ads_success";
        static constexpr std::string_view player_click_remove_ads = "player_click_remove_ads";
        static constexpr std::string_view player_remove_ads_success = "player_remove_ads_success";
        // Has no "player_" prefix although its neighbours do, so a filter on that prefix leaves it
        // out.
        static constexpr std::string_view f_app_start = "f_app_start";
        static constexpr std::string_view player_open_refreshWindow = "player_open_refreshWindow";
        static constexpr std::string_view player_close_refreshWindow = "player_close_refreshWindow";
        static constexpr std::string_view player_open_removeWindow = "player_open_removeWindow";
        static constexpr std::string_view player_close_removeWindow = "player_close_removeWindow";
        static constexpr std::string_view player_open_replaceWindow = "player_open_replaceWindow";
        static constexpr std::string_view player_close_replaceWindow = "player_close_replaceWindow";
    };

    // Messages of the room-management game, shown as they are: placeholders are filled by the
    // caller, the color markup is the text widget's.
    struct GameLogic {
        // With 120 this reads "连续收入：120/分钟". The texts hold multi-byte characters: in UTF-8 the
        // three characters of "收银员" make a size() of 9, so size() is not a length on screen and
        // cutting at an arbitrary byte can split a character.
        static constexpr std::string_view continuousMoney = "连续收入：{0}/分钟";
        static constexpr std::string_view Mins_Income = "每分钟收入：{0}";
        static constexpr std::string_view Cash_Limit = "收银上限：{0}";
        static constexpr std::string_view LvUp_NeedCard = "升级需要 {0} 张VIP卡";
        static constexpr std::string_view LvUp_NeedMoney = "升级需要 {0} 金币";
        static constexpr std::string_view Add_Income = "收入 +{0}";
        // Only the number stands inside the color tags, so the label keeps the widget's own
        // colour. Keep the closing tag after the placeholder when editing.
        static constexpr std::string_view Can_TakeMoneyNum = "可领取：<color=#FFD700>{0}</color>";
        static constexpr std::string_view Lv_Txt = "Lv：{0}";
        static constexpr std::string_view RepairIsBusy = "维修工正在忙，请稍后再来!";
        static constexpr std::string_view DontHaveRepairer = "还没有维修工，先去雇佣一名吧!";
        // Takes two values, the remaining count first and the total second: 2 and 5 show as 2/5
        // with just the 2 in red.
        static constexpr std::string_view RepairIsLeft = "剩余次数：<color=#FF0000>{0}</color>/{1}";
        // The placeholders do not pad. Minutes 4 and seconds 5 would show as "4:5", so a caller
        // who wants "4:05" has to pass the second value as the text "05".
        static constexpr std::string_view RepairAdd = "<color=#00FF1C>{0}:{1}</color>后+1";
        // The staff titles have no placeholders and are meant to fit into other messages: this one
        // and 3 put into staffLvUp give "收银员升到了3级!", and hireNewStaff takes a title in the same
        // way.
        static constexpr std::string_view Cashier = "收银员";
        static constexpr std::string_view Usher = "迎宾";
        static constexpr std::string_view Repairer = "维修工";
        static constexpr std::string_view Waiter = "服务员";
        static constexpr std::string_view Cleaner = "保洁员";
        static constexpr std::string_view Beauty = "驻唱歌手";
        static constexpr std::string_view Recptionist = "前台";
        static constexpr std::string_view RichManLeave = "土豪客人离开了!";
        static constexpr std::string_view RichManCome = "土豪客人驾到，收入翻倍!";
        static constexpr std::string_view Stamina = "体力：{0}/{1}";
        static constexpr std::string_view staffLvUp = "{0}升到了{1}级!";
        // Expects the room's number, as 号包厢 follows directly: 7 gives "7号包厢已解锁!". musicUp,
        // guestAngry and roomBroken begin the same way.
        static constexpr std::string_view UnLockRoom = "{0}号包厢已解锁!";
        static constexpr std::string_view UnLockRoomFail = "您的资金不够，加油吧!";
        static constexpr std::string_view AddVipCard = "获得VIP卡 x{0}";
        // States the shortage only. NotEnoughVip reports the same shortage and also sends the
        // player to recharge, so the two are not interchangeable.
        static constexpr std::string_view notVipCard = "VIP卡不足!";
        static constexpr std::string_view isWorking = "工作中";
        static constexpr std::string_view isResting = "休息中";
        static constexpr std::string_view canUnlockNewRoom = "可以解锁新的包厢了!";
        static constexpr std::string_view NotEnoughVip = "VIP卡不够，去充值吧!";
        static constexpr std::string_view NotEnoughMoney = "金币不够!";
        static constexpr std::string_view musicUp = "{0}号包厢欢唱开始!";
        static constexpr std::string_view cashUp = "收银台升级，收银上限 +{0}!";
        // The percent sign is already in the text, so pass whole percents: 15 gives "+15%",
        // whereas 0.15 would show as "+0.15%". repairUp works alike, but cashUp above takes a
        // plain amount.
        static constexpr std::string_view cleanUp = "保洁升级，打扫速度 +{0}%!";
        static constexpr std::string_view repairUp = "维修升级，维修速度 +{0}%!";
        static constexpr std::string_view guestAngry = "{0}号包厢的客人等得不耐烦了!";
        static constexpr std::string_view roomBroken = "{0}号包厢的设备坏了，快叫维修工!";
        // The number shown comes from the caller and has to be the same one the click counter is
        // checked against.
        static constexpr std::string_view xuanchuanClick = "连续点击{0}次，生成一名客人!";
        static constexpr std::string_view spawnGuest = "来了一位新客人!";
        static constexpr std::string_view spawnAllGuest = "客人们蜂拥而至!";
        static constexpr std::string_view fullGuest = "包厢已满，客人只好在大厅等候!";
        static constexpr std::string_view roomItemLvUp = "{0}升级成功!";
        // Uses the same colour as Can_TakeMoneyNum; change both to keep the amounts alike.
        static constexpr std::string_view getContinousIncome = "领取离线收入：<color=#FFD700>{0}</color>";
        static constexpr std::string_view hireNewStaff = "雇佣了一名新的{0}!";
        // The only member of this struct that is not a text.
        static constexpr int DailySpinWheelNum = 8;
    };

    struct Animation {};
    struct Statistics {};

    // Asset paths of names. A name goes into its path as it is: braces in it are never read as
    // a format.
    class AssetPath {
    public:
        // All members are static, so no object is needed.
        AssetPath() = delete;

        // "Assets/Scenes/{0}" and the scene extension of the bundles (".scene").
        static std::string GetScene(std::string_view assetName);
        // Pass the name without an extension: ".png" is added, and "boy.png" would end in
        // ".png.png".
        static std::string GetUserAvatar(std::string_view assetName);
        // Nothing is added after the name, so an extension, where one is needed, has to be in it.
        static std::string GetBgm(std::string_view assetName);
        // The same folder as GetBgm.
        static std::string GetSound(std::string_view assetName);
        // Takes the part below the cover folder, without ".png".
        static std::string GetMusicItemCoverPath(std::string_view coverShortPath);
        // Gives the same path as GetMusicItemCoverPath for the same argument.
        static std::string GetRoomSingleItemCoverPath(std::string_view coverShortPath);
        // These forward to the framework's asset paths.
        static std::string GetAssetBundleRoot(std::string_view assetName);
        static std::string GetUIFromResources(std::string_view assetName);
        static std::string GetUI(std::string_view assetName);
        static std::string GetUIEffect(std::string_view assetName);
        static std::string GetUIModelShow(std::string_view assetName);
        static std::string GetFont(std::string_view assetName);
        // For a name that already contains its folder, as in "shop/coin".
        static std::string GetImageSprite(std::string_view assetNameWithFolder);
        // The folder comes first. Both parameters have the same type, so swapped arguments still
        // compile and just name another path.
        static std::string GetImageSprite(std::string_view folderName, std::string_view assetName);
        // The argument itself, unchanged: it is never used as a format, so a text with braces
        // comes back as it went in.
        static std::string GetSkeletonAsset(std::string_view assetNameWithFolder);
    };
};

}  // namespace Quillborne::App
