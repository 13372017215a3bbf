// The version check over a real server on 127.0.0.1: nothing changed, two changed bundles
// downloaded and checked, the carrier question answered both ways, a failed manifest with and
// without going on, no network at the start, a download that uses up its tries, the network
// handler's life, and the version window's template that is already there or fails to load.
// Each case is its own process: the app components are made once.
#include "tests/app/procedure/ProcedureCheckVersionFixture.h"

#include "app/component/ComponentBoot.h"
#include "assets/download/Downloader.h"
#include "assets/download/NetworkMonitor.h"
#include "assets/download/Utility.h"
#include "assets/requests/BundleAssetRequest.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/assets/Asset.h"
#include "platform/engine/pool/PoolGroup.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace Quillborne::App::Testing {
namespace {

namespace fs = std::filesystem;
using AppComponent::AppBoot;
using Framework::Assets::Assets;
using Framework::Assets::Downloader;
using Framework::UI::UIManager;
using Quillborne::Testing::LoopbackServer;

std::string ReadAll(const fs::path& file)
{
    // Binary mode keeps the bytes as they are on disk, which the byte and checksum comparisons
    // below depend on. A file that cannot be opened gives an empty string and no error.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// ---- Texts and figures ----

TEST(CheckVersionFigures, ProgressOfNothingIsWholeAndTheMessageUsesTheDisplayForms)
{
    struct Case {
        std::int64_t downloaded, total;
        float progress;
    };
    // A total of zero counts as whole whatever was downloaded, so nothing is divided by zero. 512
    // of 2048 is 0.25, and 4096 of 2048 is held at 1 instead of reaching 2.
    for (const Case& c : {Case{0, 0, 1.0f}, Case{5, 0, 1.0f}, Case{0, 2048, 0.0f}, Case{512, 2048, 0.25f}, Case{2048, 2048, 1.0f},
                          Case{4096, 2048, 1.0f}})
        EXPECT_FLOAT_EQ(ProcedureCheckVersion::Progress(c.downloaded, c.total), c.progress) << c.downloaded << "/" << c.total;
    // The expected figures come from the downloader's own formatters, so this pins the wording and
    // the order of the three parts, not how a size or a speed is written.
    EXPECT_EQ(ProcedureCheckVersion::DownloadingMessage(1536, 3 * 1048576, 2048.0f),
              "下载中..." + Downloader::GetDisplaySize(1536) + "/" + Downloader::GetDisplaySize(3 * 1048576) + ", 速度：" +
                  Downloader::GetDisplaySpeed(2048.0f));
}

// ---- Nothing changed ----

TEST_F(CheckVersionTest, NothingChangedShowsCompleteAtOnceClosesTheLogoAndMovesOn)
{
    // A second start: the patch was finished at the version the server still has.
    Engine::PlayerPrefs::SetString("extra", "1.0.0");
    AppBoot* boot = Boot("server");
    ASSERT_NE(boot, nullptr);
    (void)UIManager::OpenUIWindow<CompanyLogoWindow>();
    // The logo window has to be open before the check starts. Otherwise its absence at the end
    // would hold even if nothing had closed it.
    ASSERT_TRUE(FramesUntil([] { return UIManager::GetUI<CompanyLogoWindow>() != nullptr; }));

    StartCheck();
    ASSERT_TRUE(FramesUntil([&] { return InHotFix(); }));
    EXPECT_EQ(WindowText("Txt_tips"), ProcedureCheckVersion::CompleteText);
    EXPECT_EQ(WindowText("Txt_bottomRight"), "100%");
    EXPECT_FLOAT_EQ(WindowBar(), 1.0f);
    EXPECT_EQ(WindowText("Txt_bottomLeft"), "1.0.0");
    EXPECT_FALSE(BoxShown());
    // One request for the manifest is the whole traffic: the check still asks the server when the
    // patch is marked as finished, but fetches no bundle.
    EXPECT_EQ(Fetched("versions.bundle"), 1u);
    EXPECT_EQ(Fetched("common.bundle") + Fetched("extra.bundle"), 0u);
    // The version window's opening closed the logo window.
    EXPECT_TRUE(FramesUntil([] { return UIManager::GetUI<CompanyLogoWindow>() == nullptr; }));
    EXPECT_NE(UIManager::GetUI<CheckVersionWindow>(), nullptr);
}

TEST_F(CheckVersionTest, WithoutTheCheckNoWindowNoNetworkAndTheHotFixStepInTheSameFrame)
{
    // The extra fields replace Boot's defaults, here its m_needCheckVersion of true. The folder
    // served is the one with changed bundles, so a check that ran by mistake would leave requests
    // in the server's log.
    Boot("server-update", {{"m_needCheckVersion", false}});
    StartCheck();
    // No frame is stepped between the start and this line: the check hands over to the next
    // procedure while it is being entered.
    EXPECT_TRUE(InHotFix());
    EXPECT_EQ(m_check->CvWindow(), nullptr);
    StepFrames(3);
    EXPECT_EQ(UIManager::GetUI<CheckVersionWindow>(), nullptr);
    EXPECT_TRUE(server.Requests().empty());
}

// ---- The whole start-up ----

TEST_F(CheckVersionTest, TheWholeStartUpChecksDownloadsTheTwoBundlesAndOpensTheMainWindow)
{
    server.ServeFolder(Built / "server-update");
    // This case does not use Boot(), which replaces the asset start-up and leaves the procedures
    // to StartCheck(). The boot object starts the chain itself, as it does in the player.
    world().RegisterScene("Launch", [&](Engine::World& w) {
        Engine::SceneObject* object = w.CreateObject("Boot");
        // The object stays inactive while its component is added and given its fields, and is
        // activated last, so the bundle path and the server address are in place before it starts.
        object->SetActive(false);
        // Neither m_needCheckVersion nor m_interpreterMode is set, unlike in Boot(), so the
        // component's own defaults apply: the version is checked and the chain goes on past the
        // hot-fix step.
        object->AddComponent<AppBoot>()->ApplyFields({{"buildInBundlesPath", (Built / "streaming" / "Bundles").string() + "/"},
                                                      {"assetsPlatform", "Linux"},
                                                      {"downloadURL_Release", server.Url("/")},
                                                      {"patches4Init", {"extra"}}});
        object->SetActive(true);
    });
    world().LoadScene("Launch");
    ASSERT_TRUE(FramesUntil([] { return UIManager::GetUI("MainWindow") != nullptr; }));
    EXPECT_EQ(Assets::Current().currentVersions->ver, "1.0.1");
    EXPECT_GE(Fetched("common.bundle"), 1u);
    EXPECT_GE(Fetched("extra.bundle"), 1u);
    // The counts are unsigned, so a sum of zero means that neither of the unchanged bundles was
    // requested.
    EXPECT_EQ(Fetched("ui/main.bundle") + Fetched("audio.bundle"), 0u);
    EXPECT_FALSE(BoxShown());
    // The version window was the live start window and closes now the main window is open.
    EXPECT_EQ(UIManager::GetUI<CompanyLogoWindow>(), nullptr);
    EXPECT_TRUE(FramesUntil([] { return UIManager::GetUI<CheckVersionWindow>() == nullptr; }));
}

// ---- Two changed bundles ----

TEST_F(CheckVersionTest, TwoChangedBundlesAreDownloadedCheckedAndTakeThePlaceOfTheShippedOnes)
{
    Boot("server-update");
    StartCheck();
    ASSERT_TRUE(FramesUntil([&] { return InHotFix(); }));
    EXPECT_FALSE(BoxShown());
    EXPECT_EQ(Assets::Current().currentVersions->ver, "1.0.1");
    EXPECT_EQ(WindowText("Txt_bottomLeft"), "1.0.1");
    EXPECT_EQ(WindowText("Txt_tips"), ProcedureCheckVersion::CompleteText);
    EXPECT_EQ(WindowText("Txt_bottomRight"), "100%");
    EXPECT_EQ(Fetched("ui/main.bundle") + Fetched("audio.bundle"), 0u);

    // File names are appended to this path directly, so it has to end with a separator.
    const std::string updatePath = Assets::Current().updatePath;
    for (const std::string name : {"common.bundle", "extra.bundle"}) {
        EXPECT_GE(Fetched(name), 1u) << name;
        // The downloaded file is checked in three ways: its bytes equal the served file, its CRC
        // equals the one in the manifest entry, and the asset system no longer lists the entry as
        // new.
        const std::string held = ReadAll(updatePath + name);
        EXPECT_EQ(held, ReadAll(Built / "server-update" / "Linux" / name)) << name;
        const auto* entry = Assets::Current().currentVersions->GetBundle(name);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(Framework::Assets::Utility::GetCRC32Hash(std::string_view(held)), entry->crc) << name;
        EXPECT_FALSE(Assets::IsNew(*entry)) << name;
    }
    // The shipped bundle is read from the update folder from now on (the copy already open
    // stays in use until it is let go); the fetched one loads with the new text at once.
    EXPECT_EQ(Assets::GetDataPath("common.bundle"), updatePath);
    auto request = Assets::LoadAssetAsync("Assets/Res/AssetBundle/FileBundle/Text/Credits.txt", Engine::AssetType::Text);
    ASSERT_TRUE(FramesUntil([&] { return request->isDone(); }));
    ASSERT_TRUE(request->error.empty()) << request->error;
    // The cast is to a reference, so a request of another type throws and fails the test. The
    // address shows that the text came from the downloaded extra.bundle and not from the shipped
    // copy.
    EXPECT_EQ(dynamic_cast<Framework::Assets::BundleAssetAsyncRequest&>(*request).bundle->url, updatePath + "extra.bundle");
    auto text = request->GetAsset<Engine::TextAsset>();
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->text().find("Update 1.0.1"), std::string::npos) << text->text();
    // The request is given back only after the text has been read from its asset.
    Assets::UnloadAsset(request);
}

// ---- The carrier question ----

class CarrierQuestionTest : public CheckVersionTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CarrierQuestionTest, OnCarrierDataTheUserIsAskedFirstDownloadStartsQuitEnds)
{
    const bool download = GetParam();
    // The first transfer of a bundle breaks off: its retry, a second later, leaves the batch
    // running long enough for a progress report.
    server.SetFault("/Linux/extra.bundle", LoopbackServer::Misbehaviour{LoopbackServer::Fault::CutShort, 100, 1});
    // This overrides the local network that SetUp() chose, and comes before the check starts
    // because the kind of network decides whether the user is asked.
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    Boot("server-update");
    StartCheck();
    ASSERT_TRUE(FramesUntil([&] { return BoxShown(); }));
    // While the question is open, the current manifest already holds the server's entries, so
    // their two lengths add up to the total that the box must show.
    const auto* common = Assets::Current().currentVersions->GetBundle("common.bundle");
    const auto* extra = Assets::Current().currentVersions->GetBundle("extra.bundle");
    const BoxTexts texts = Texts(*ShownBox());
    EXPECT_EQ(texts.title, "提示");
    EXPECT_EQ(texts.content, "发现内容更新，总计需要下载 " + Downloader::GetDisplaySize(common->len + extra->len) + " 内容");
    EXPECT_EQ(texts.ok, "下载");
    EXPECT_EQ(texts.no, "退出");
    // Nothing is fetched before the answer.
    StepFrames(4);
    EXPECT_EQ(Fetched("common.bundle") + Fetched("extra.bundle"), 0u);
    EXPECT_TRUE(InCheck());

    if (download) {
        ShownBox()->OnClickOk();
        // The messages the window shows on the way, frame by frame.
        std::vector<std::string> shown;
        ASSERT_TRUE(FramesUntil([&] {
            // FramesUntil evaluates this before each frame. A text is stored only when it differs
            // from the last one, so the list holds the sequence of messages and not one entry per
            // frame.
            if (shown.empty() || shown.back() != WindowText("Txt_tips")) shown.push_back(WindowText("Txt_tips"));
            return InHotFix();
        }));
        const std::string total = Downloader::GetDisplaySize(common->len + extra->len);
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const std::string& line) {
            // Only the total is fixed, between the slash and the speed label. The amount
            // downloaded so far and the speed depend on timing, so they may be anything.
            return line.starts_with("下载中...") && line.find("/" + total + ", 速度：") != std::string::npos;
        })) << ::testing::PrintToString(shown);
        EXPECT_GE(Fetched("common.bundle"), 1u);
        EXPECT_GE(Fetched("extra.bundle"), 1u);
        EXPECT_EQ(WindowText("Txt_tips"), ProcedureCheckVersion::CompleteText);
        EXPECT_FALSE(Engine::Application::QuitRequested());
    } else {
        ShownBox()->OnClickNo();
        EXPECT_TRUE(Engine::Application::QuitRequested());
        // Quitting may remove the boot object or leave it with an empty component list; either one
        // counts as shut down.
        EXPECT_EQ(AppBoot::Existing() == nullptr || AppComponent::ComponentBoot::Components().empty(), true);
        EXPECT_EQ(Fetched("common.bundle") + Fetched("extra.bundle"), 0u);
    }
}

// The generator turns the flag into the end of the test's name, so a failure reads Download or
// Quit instead of an index.
INSTANTIATE_TEST_SUITE_P(Answers, CarrierQuestionTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Download" : "Quit"; });

// ---- A failed manifest ----

struct ManifestCase {
    const char* name;
    // Passed to the boot object. It decides whether the box's second button goes on with the
    // shipped content or quits.
    bool noUpdateCanPlay;
    bool retry;  // else the second button
    // The text expected on the second button. It is checked in every case, also when the first
    // button is the one pressed.
    const char* second;
};

// GoogleTest finds this overload through the namespace of the type, so it has to stay beside
// ManifestCase. Without it a failure would print the struct's raw bytes.
void PrintTo(const ManifestCase& c, std::ostream* os) { *os << c.name; }

class ManifestFailureTest : public CheckVersionTest, public ::testing::WithParamInterface<ManifestCase> {};

TEST_P(ManifestFailureTest, TheBoxCarriesTheErrorAndItsAnswerRetriesGoesOnOrQuits)
{
    const ManifestCase c = GetParam();
    // The manifest fails once; a retry finds it.
    server.SetFault("/Linux/versions.bundle", LoopbackServer::Misbehaviour{LoopbackServer::Fault::ServerError, 0, 1});
    Boot("server-update", {{"noUpdateCanPlay", c.noUpdateCanPlay}});
    StartCheck();
    ASSERT_TRUE(FramesUntil([&] { return BoxShown(); }));
    const BoxTexts texts = Texts(*ShownBox());
    EXPECT_EQ(texts.title, "提示");
    EXPECT_TRUE(texts.content.starts_with("获取服务器版本失败：")) << texts.content;
    // The prefix check above would also pass with nothing after the prefix, so the length shows
    // that an error text follows it.
    EXPECT_GT(texts.content.size(), std::string("获取服务器版本失败：").size()) << "no error text";
    EXPECT_EQ(texts.ok, "重试");
    EXPECT_EQ(texts.no, c.second);
    // A failed manifest leaves the shipped version in force, which is what makes going on without
    // the update possible.
    EXPECT_EQ(Assets::Current().currentVersions->ver, "1.0.0");

    if (c.retry) {
        ShownBox()->OnClickOk();
        ASSERT_TRUE(FramesUntil([&] { return InHotFix(); }));
        // The failed request and the successful retry make two: the retry asks for the manifest
        // again instead of reusing the first result.
        EXPECT_EQ(Fetched("versions.bundle"), 2u);
        EXPECT_EQ(Assets::Current().currentVersions->ver, "1.0.1");
        EXPECT_GE(Fetched("common.bundle"), 1u);
    } else if (c.noUpdateCanPlay) {
        ShownBox()->OnClickNo();
        // The answer changes the procedure within the click, with no frame in between. The four
        // frames below then give a stray download the chance to show itself.
        EXPECT_TRUE(InHotFix());
        EXPECT_FALSE(Engine::Application::QuitRequested());
        StepFrames(4);
        EXPECT_EQ(Fetched("common.bundle") + Fetched("extra.bundle"), 0u);
        EXPECT_EQ(Assets::Current().currentVersions->ver, "1.0.0");
    } else {
        ShownBox()->OnClickNo();
        EXPECT_TRUE(Engine::Application::QuitRequested());
        EXPECT_FALSE(InHotFix());
    }
}

// The second button's text follows noUpdateCanPlay alone: false gives 退出, also in the retry case,
// and true gives 直接进入.
INSTANTIATE_TEST_SUITE_P(Answers, ManifestFailureTest,
                         ::testing::Values(ManifestCase{"RetryFindsIt", false, true, "退出"},
                                           ManifestCase{"GoOnWithoutUpdate", true, false, "直接进入"},
                                           ManifestCase{"QuitWhenPlayingNeedsTheUpdate", false, false, "退出"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- No network ----

TEST_F(CheckVersionTest, NoNetworkAtTheStartAsksAndARetryAfterTheNetworkCameBackGoesOn)
{
    // With the patch marked as finished at the server's version, the retry that succeeds has
    // nothing to download and goes straight on to the hot-fix step.
    Engine::PlayerPrefs::SetString("extra", "1.0.0");
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
    Boot("server");
    StartCheck();
    ASSERT_TRUE(FramesUntil([&] { return BoxShown(); }));
    const BoxTexts texts = Texts(*ShownBox());
    EXPECT_EQ(texts.title, "提示");
    EXPECT_EQ(texts.content, "请检查网络连接状态");
    EXPECT_EQ(texts.ok, "重试");
    EXPECT_EQ(texts.no, "退出");
    // The window already shows the fetching text although no request has gone out: the network is
    // tested after the text is set and before the server is asked.
    EXPECT_EQ(WindowText("Txt_tips"), "正在获取版本信息...");
    EXPECT_TRUE(server.Requests().empty());

    // Still no network: the same question again.
    ShownBox()->OnClickOk();
    ASSERT_TRUE(FramesUntil([&] { return BoxShown(); }));
    EXPECT_EQ(ShownBox()->contentText()->text(), "请检查网络连接状态");
    EXPECT_TRUE(server.Requests().empty());

    Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    ShownBox()->OnClickOk();
    ASSERT_TRUE(FramesUntil([&] { return InHotFix(); }));
    // The two attempts without a network sent nothing, so the single request belongs to the third
    // attempt.
    EXPECT_EQ(Fetched("versions.bundle"), 1u);
    EXPECT_EQ(WindowText("Txt_tips"), ProcedureCheckVersion::CompleteText);
}

// ---- A download that keeps failing ----

TEST_F(CheckVersionTest, ADownloadThatUsesUpItsTriesShowsTheManifestFailureBox)
{
    // Given without a count, the fault answers every request until ClearFaults(), unlike the
    // faults above that strike once.
    server.SetFault("/Linux/extra.bundle", LoopbackServer::Fault::ServerError);
    Boot("server-update");
    StartCheck();
    // The retries wait on the real-time clock: 1 s, doubling.
    ASSERT_TRUE(FramesUntil([&] { return BoxShown(); }, 0.25f));
    const BoxTexts texts = Texts(*ShownBox());
    EXPECT_TRUE(texts.content.starts_with("获取服务器版本失败：")) << texts.content;
    EXPECT_EQ(texts.ok, "重试");
    EXPECT_EQ(texts.no, "退出");
    // The limit is read from default options, so the test follows a change of the default. Each
    // try reaches the server once, and no further request follows the last.
    EXPECT_EQ(Fetched("extra.bundle"), static_cast<std::size_t>(Framework::Assets::DownloadOptions{}.maxTries));
    EXPECT_TRUE(InCheck());

    // The server mends: a retry fetches the manifest again and finishes the download.
    server.ClearFaults();
    ShownBox()->OnClickOk();
    ASSERT_TRUE(FramesUntil([&] { return InHotFix(); }, 0.25f));
    EXPECT_EQ(ReadAll(Assets::Current().updatePath + "extra.bundle"), ReadAll(Built / "server-update" / "Linux" / "extra.bundle"));
}

// ---- The network handler ----

TEST_F(CheckVersionTest, ANetworkLossShowsTheErrorWhileCheckingAndNeverReachesTheWindowOnceLeft)
{
    // The manifest fails for good, so the check stays at its box, still subscribed to the network
    // monitor, for as long as the test needs.
    server.SetFault("/Linux/versions.bundle", LoopbackServer::Fault::NotFound);
    Boot("server-update", {{"noUpdateCanPlay", true}});
    auto* monitor = Framework::Assets::NetworkMonitor::Instance();
    ASSERT_NE(monitor, nullptr);
    // Others may listen to the monitor too, so the test compares with the count from before the
    // check instead of expecting zero or one.
    const std::size_t before = monitor->onReachabilityChanged.Count();
    StartCheck();
    EXPECT_EQ(monitor->onReachabilityChanged.Count(), before + 1);
    ASSERT_TRUE(FramesUntil([&] { return BoxShown(); }));

    // The box is still unanswered here, so the loss reaches the handler while the check is the
    // current procedure.
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
    ASSERT_TRUE(FramesUntil([&] { return WindowText("Txt_tips") == "网络错误"; }));

    Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // The monitor gets some frames to notice that the network is back, so the loss set further
    // down is a new change and not a continuation of this one.
    StepFrames(8);
    ShownBox()->OnClickNo();  // 直接进入
    ASSERT_TRUE(InHotFix());
    // Leaving the check removes its handler. If it stayed, a later loss would call into a
    // procedure whose window may be gone.
    EXPECT_EQ(monitor->onReachabilityChanged.Count(), before);

    // The window goes; a later loss has no one to tell.
    UIManager::CloseAndDestroyUIWindow<CheckVersionWindow>(false);
    StepFrames(2);
    EXPECT_EQ(UIManager::GetUI<CheckVersionWindow>(), nullptr);
    // The procedure outlives its window, so it must report none once the window is destroyed
    // instead of handing out a dangling pointer.
    EXPECT_EQ(m_check->CvWindow(), nullptr);
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
    StepFrames(8);
    EXPECT_TRUE(InHotFix());
}

// ---- The version window's template ----

TEST_F(CheckVersionTest, ACreateThatFindsTheTemplatePoolOpensTheWindowAtOnce)
{
    Engine::PlayerPrefs::SetString("extra", "1.0.0");
    Boot("server");
    (void)UIManager::CreateUIWindow<CheckVersionWindow>();
    // Creating a window leaves it hidden, so it is looked for among the hidden ones. Waiting for
    // it also ensures that the template has loaded and its pool exists before the check starts.
    ASSERT_TRUE(FramesUntil([] { return UIManager::GetHideUI<CheckVersionWindow>() != nullptr; }));
    ASSERT_TRUE(UIManager::UIPoolGroup()->HasPool("CheckVersionWindow"));

    StartCheck();
    // Opened from the pool in the same frame; the check asks for the manifest at once.
    ASSERT_NE(m_check->CvWindow(), nullptr);
    EXPECT_EQ(WindowText("Txt_tips"), "正在获取版本信息...");
    ASSERT_TRUE(FramesUntil([&] { return InHotFix(); }));
    EXPECT_EQ(WindowText("Txt_tips"), ProcedureCheckVersion::CompleteText);
}

TEST_F(CheckVersionTest, AVersionWindowThatCannotOpenAsksToRetryOrQuitInsteadOfWaiting)
{
    Boot("server");
    // No window of the name may be made.
    UIManager::s_uiRestrict["CheckVersionWindow"] = 0;
    StartCheck();
    ASSERT_TRUE(FramesUntil([&] { return BoxShown(); }));
    const BoxTexts texts = Texts(*ShownBox());
    EXPECT_EQ(texts.title, "提示");
    EXPECT_NE(texts.content.find("CheckVersionWindow"), std::string::npos) << texts.content;
    EXPECT_EQ(texts.ok, "重试");
    EXPECT_EQ(texts.no, "退出");
    // The manifest is requested only once the window is open, so a window that fails to open means
    // no traffic at all.
    EXPECT_TRUE(server.Requests().empty());

    // Allowed again, a retry opens it and the check runs.
    UIManager::s_uiRestrict["CheckVersionWindow"] = 1;
    // Set before the click, so the check that the retry starts finds the patch finished and needs
    // no download.
    Engine::PlayerPrefs::SetString("extra", "1.0.0");
    ShownBox()->OnClickOk();
    ASSERT_TRUE(FramesUntil([&] { return InHotFix(); }));
    EXPECT_EQ(WindowText("Txt_tips"), ProcedureCheckVersion::CompleteText);
}

// The sample's package built again without the version window's template.
fs::path BuildPackageWithoutTheVersionWindow(const fs::path& root, std::string& output)
{
    // Works on a private copy of the sample's bundle sources, so the edited description and the
    // new package never touch the data that other tests read. Returns the package folder, or an
    // empty path when the builder fails.
    const fs::path sources = fs::path(QUILL_SAMPLE_RESOURCES).parent_path() / "bundles";
    fs::create_directories(root);
    fs::copy(sources, root / "bundles", fs::copy_options::recursive);
    nlohmann::json description = nlohmann::json::parse(ReadAll(root / "bundles" / "bundles.json"));
    for (auto& bundle : description["bundles"]) {
        auto& assets = bundle["assets"];
        // The loop header does not advance the iterator, because erase() already returns the
        // element after the removed one; advancing again would skip an entry.
        for (auto it = assets.begin(); it != assets.end();) {
            // An entry without a path reads as an empty string, does not match and is kept.
            if (it->value("path", "").find("/CheckVersionWindow") != std::string::npos)
                it = assets.erase(it);
            else
                ++it;
        }
    }
    // The stream is a temporary that is destroyed at the end of this statement, so the description
    // is flushed and closed before the builder opens it.
    std::ofstream(root / "bundles" / "bundles.json", std::ios::binary) << description.dump();
    const fs::path log = root / "builder.log";
    // The single quotes keep paths with spaces in one piece for the shell, and the builder's error
    // output joins its normal output in the log.
    const std::string command = std::string("'") + QUILL_BUNDLE_BUILDER + "' '" + (root / "bundles" / "bundles.json").string() +
                                "' '" + (root / "package").string() + "' > '" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    // The log is read before the status is judged, so the caller can print the builder's own words
    // when the package is missing.
    output = ReadAll(log);
    return status == 0 ? root / "package" : fs::path();
}

TEST_F(CheckVersionTest, AVersionWindowTemplateThatFailsToLoadAsksToRetryOrQuitInsteadOfWaiting)
{
    std::string output;
    const fs::path package = BuildPackageWithoutTheVersionWindow(dataRoot() / "rebuilt", output);
    ASSERT_FALSE(package.empty()) << output;
    // Only the built-in package lacks the template. The server still serves its usual folder, and
    // the empty request log below shows that it was never asked.
    Boot("server", {{"buildInBundlesPath", package.string() + "/"}});
    StartCheck();
    ASSERT_TRUE(FramesUntil([&] { return BoxShown(); }));
    BoxTexts texts = Texts(*ShownBox());
    EXPECT_EQ(texts.title, "提示");
    EXPECT_NE(texts.content.find("CheckVersionWindow"), std::string::npos) << texts.content;
    EXPECT_EQ(texts.ok, "重试");
    EXPECT_EQ(texts.no, "退出");
    EXPECT_EQ(m_check->CvWindow(), nullptr);
    EXPECT_TRUE(server.Requests().empty());

    // A retry loads again and fails again: the same question, never a wait without end.
    ShownBox()->OnClickOk();
    StepFrames(1);
    ASSERT_TRUE(FramesUntil([&] { return BoxShown(); }));
    EXPECT_NE(ShownBox()->contentText()->text().find("CheckVersionWindow"), std::string::npos);
    // A second failure neither moves the chain on nor quits; only the user's answer does.
    EXPECT_TRUE(InCheck());

    ShownBox()->OnClickNo();
    EXPECT_TRUE(Engine::Application::QuitRequested());
}

}  // namespace
}  // namespace Quillborne::App::Testing
