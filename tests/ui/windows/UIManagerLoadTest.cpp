// The window manager with its templates loaded through the asset manager: the open and
// create forms, refused names, failed loads, a create and an open racing one load, and
// close-and-destroy with what it lets go.
#include "ui/windows/UIManager.h"

#include "assets/hotfix/FrameworkConstant.h"
#include "assets/manager/Assets.h"
#include "platform/engine/Resources.h"
#include "platform/engine/assets/Asset.h"
#include "platform/engine/assets/ComponentRegistry.h"
#include "platform/engine/assets/SceneObjectTemplate.h"
#include "platform/engine/pool/PoolGroup.h"
#include "tests/ui/windows/WindowsFixture.h"
#include "ui/windows/UIStackManager.h"
#include "ui/windows/UISystemEvent.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace Quillborne::Framework::UI::Testing {
namespace {

namespace fs = std::filesystem;
using Framework::Assets::AssetRequest;
using Path = FrameworkConstant::AssetPath;

// Drives the window manager against an asset manager whose loader answers from a map in memory.
// WindowJson and ReadTemplate make a template, Serve files it under the path the loader will be
// asked for, and Frame() lets a pending load finish. The tests then read the request's reference
// count, m_assetsDict and the pool group to see whether the template is still held, and `loads` to
// see how often the loader ran. The manager's maps are static, so TearDown has to empty what a
// test left in m_assetsDict.
std::string WindowJson(const std::string& name, UIType type = UIType::Normal)
{
    // The name goes into the JSON unescaped, so it must hold no quote or backslash. The type is
    // written as the enum's number.
    return R"({"name": ")" + name + R"(", "components": [{"type": "Quillborne.Framework.UI.Testing.JournalWindow", "m_UIType": )" +
           std::to_string(static_cast<int>(type)) + "}]}";
}

std::shared_ptr<Engine::SceneObjectTemplate> ReadTemplate(const std::string& name, const std::string& json)
{
    std::string error;
    auto made = Engine::SceneObjectTemplate::FromJson(name, json, error);
    // Not an ASSERT, since those need a function returning void. After a parse failure the caller
    // goes on with a null template and the error text is already reported.
    EXPECT_NE(made, nullptr) << error;
    return made;
}

class UIManagerLoadTest : public WindowsTest {
protected:
    void SetUp() override
    {
        WindowsTest::SetUp();
        (void)Engine::ComponentRegistry::Register<JournalWindow>();
        // Assets served from the test's folder by path, as an editor run loads them.
        m_assets = std::make_unique<Framework::Assets::Assets>();
        m_assets->development = true;
        m_assets->searchPaths = {(dataRoot() / "content").string()};
        // Counts the call before looking the path up, so a failed load counts too. An unserved
        // path gives null, which is how the tests make a load fail. The lambda holds the fixture's
        // pointer, so the asset manager must not outlive the fixture.
        m_assets->assetLoader = [this](const std::string& path, Engine::AssetType) -> std::shared_ptr<Engine::Asset> {
            ++loads[path];
            auto found = served.find(path);
            return found == served.end() ? nullptr : found->second;
        };
        // Called once the search path and the loader are set. The tests do not wait for its
        // callback.
        Framework::Assets::Assets::Initialize([](const std::string&) {});
    }
    void TearDown() override
    {
        // The dictionary is static and holds requests of this test's asset manager. It is emptied
        // before that manager goes, and the base fixture is torn down last, the reverse of SetUp.
        UIManager::m_assetsDict.clear();
        m_assets.reset();
        WindowsTest::TearDown();
    }

    // Loads of the name's window template (from the bundles) give a JournalWindow template.
    void ServeWindow(const std::string& name, UIType type = UIType::Normal)
    {
        // The template's own name has to equal the window name: the manager refuses one that
        // differs, as the "another name" case shows.
        Serve(Path::GetUI(name), ReadTemplate(name, WindowJson(name, type)));
    }
    void Serve(const std::string& assetPath, std::shared_ptr<Engine::Asset> asset)
    {
        const fs::path file = File(assetPath);
        fs::create_directories(file.parent_path());
        // The text is just a marker. The loader hands out the object from `served` and does not
        // read the file.
        std::ofstream(file) << "served";
        // The key must be the same full path string that File() builds, because the loader looks
        // up exactly the path it is given.
        served[file.string()] = std::move(asset);
    }
    std::string File(const std::string& assetPath) const { return (dataRoot() / "content" / assetPath).string(); }
    // Indexing adds a zero entry for a path never loaded, so a test that expects `loads` to be
    // empty must not call this first.
    int LoadsOf(const std::string& name) { return loads[File(Path::GetUI(name))]; }
    // The asset manager's request for the name's window template.
    static std::shared_ptr<AssetRequest> RequestOf(const std::string& name)
    {
        // Compared by ending, because the manager's key may carry the content folder in front of
        // the asset path. The returned shared pointer keeps the request readable after the manager
        // has dropped it.
        for (const auto& [path, request] : Framework::Assets::Assets::AssetRequests())
            if (path.ends_with(Path::GetUI(name))) return request;
        return nullptr;
    }
    Engine::PoolGroup& Group() { return *UIManager::UIPoolGroup(); }
    JournalWindow* Journal(UIWindowBase* window) { return dynamic_cast<JournalWindow*>(window); }

    std::map<std::string, std::shared_ptr<Engine::Asset>> served;
    std::map<std::string, int> loads;

private:
    std::unique_ptr<Framework::Assets::Assets> m_assets;
};

TEST_F(UIManagerLoadTest, EveryOpenFormLoadsTheTemplateOnceAndOpensTheWindowInALaterFrame)
{
    // The built-in resources of this test: the window templates under UI/Window/<name>/.
    const fs::path resources = dataRoot() / "resources-of-test";
    for (const char* name : {"ResAsync", "ResSync"}) {
        fs::create_directories(resources / "UI" / "Window" / name);
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before a load can read it.
        std::ofstream(resources / "UI" / "Window" / name / (std::string(name) + ".vorplat")) << WindowJson(name);
    }
    Engine::Resources::SetRoot(resources);
    ServeWindow("BundleAsync");
    ServeWindow("BundleSync");
    struct Case {
        const char* name;
        // The lambdas bring the four forms to one signature, so the same steps can run on each.
        std::function<UIWindowBase*(const std::string&, const UICallBack&)> open;
    };
    const std::vector<Case> cases = {
        {"BundleAsync", [](const std::string& n, const UICallBack& c) { return UIManager::OpenUIWindow(n, c); }},
        {"BundleSync", [](const std::string& n, const UICallBack& c) { return UIManager::OpenUIWindowSync(n, c); }},
        {"ResAsync", [](const std::string& n, const UICallBack& c) { return UIManager::OpenUIWindowFromResourcesAsync(n, c); }},
        {"ResSync", [](const std::string& n, const UICallBack& c) { return UIManager::OpenUIWindowFromResourcesSync(n, c); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> opened;
        const UICallBack callback([&](UIWindowBase* w, const UIParams&) { opened.push_back(w->sceneObject().name()); });
        // Null here does not mean failure: the template is not loaded yet, and the window arrives
        // through the callback in a later frame.
        EXPECT_EQ(c.open(c.name, callback), nullptr);
        // The mark is set within the call itself, before a frame has run, and that is what makes a
        // second open do nothing.
        EXPECT_TRUE(UIManager::GeIsCreating(c.name));
        EXPECT_TRUE(UIManager::GetUiIsOrTryOpen(c.name));
        EXPECT_EQ(c.open(c.name, callback), nullptr);  // while creating: nothing, no callback
        EXPECT_TRUE(opened.empty());
        // A load of the resources over frames takes a few.
        for (int frame = 0; frame < 8 && UIManager::GeIsCreating(c.name); ++frame) Frame();
        // The loop above also stops after eight frames, so this tells a finished load from one
        // that ran out of frames.
        EXPECT_FALSE(UIManager::GeIsCreating(c.name));
        UIWindowBase* window = UIManager::GetUI(c.name);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowStatus, UIWindowBase::WindowStatus::Open);
        // One entry although open was called twice with the same callback: the call made while
        // creating dropped its own.
        EXPECT_THAT(opened, ElementsAre(c.name));
        ASSERT_TRUE(UIManager::m_assetsDict.contains(c.name));
        // The refused second call must not have taken a reference either, or the template could
        // never fall back to zero.
        EXPECT_EQ(UIManager::m_assetsDict[c.name]->refCount(), 1);
        EXPECT_TRUE(Group().HasPool(c.name));

        // Closed and opened again: the same window at once, no second load.
        UIManager::CloseUIWindow(window, false);
        // The pool and a hidden window exist now, so the same call returns the window directly
        // where it returned null before.
        EXPECT_EQ(c.open(c.name, nullptr), window);
        EXPECT_EQ(UIManager::m_assetsDict[c.name]->refCount(), 1);
    }
    // The close and reopen in the loop would make this 2 if they went back to the loader.
    EXPECT_EQ(LoadsOf("BundleAsync"), 1);
    EXPECT_EQ(LoadsOf("BundleSync"), 1);
    // The text after << is evaluated only when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(UIManagerLoadTest, ANameThatCannotStandInAnAssetPathIsRefusedAndLoggedBeforeAnyLoad)
{
    // Covers the empty name, both kinds of slash, two dots in a row with no slash, and control
    // characters. The explicit length of 6 keeps the zero byte and the x after it: without it the
    // string would end at "Shop", which is a valid name.
    const std::vector<std::string> names = {"", "../Shop", "UI/Shop", "UI\\Shop", "Sh..op", std::string("Shop\0x", 6),
                                            "Shop\n", "Shop\x7f"};
    for (const std::string& name : names) {
        // PrintToString shows the control characters in escaped form, so the failing name can be
        // read.
        SCOPED_TRACE(testing::PrintToString(name));
        log.Clear();
        EXPECT_FALSE(UIManager::IsValidUIName(name));
        EXPECT_EQ(UIManager::OpenUIWindow(name), nullptr);
        EXPECT_EQ(UIManager::CreateUIWindow(name), nullptr);
        EXPECT_FALSE(UIManager::GeIsCreating(name));
        // One line from the open and one from the create, so IsValidUIName itself logs nothing.
        // Fatal because both indices are read next.
        ASSERT_EQ(log.Errors().size(), 2u);
        EXPECT_THAT(log.Errors()[0], HasSubstr("OpenUIWindow refuses the window name ->"));
        EXPECT_THAT(log.Errors()[1], HasSubstr("CreateUIWindow refuses the window name ->"));
        // The name "Shop\n" must not put its line break into the log, where one refusal would look
        // like two entries.
        EXPECT_EQ(log.Errors()[0].find('\n'), std::string::npos);
    }
    EXPECT_TRUE(loads.empty());
    EXPECT_TRUE(Framework::Assets::Assets::AssetRequests().empty());
    // The counterpart: an underscore and a single dot are allowed, only the double dot of "Sh..op"
    // is not.
    EXPECT_TRUE(UIManager::IsValidUIName("Shop_Window.v2"));
}

TEST_F(UIManagerLoadTest, AFailedTemplateLoadClearsTheMarkLetsTheRequestGoAndTheNameCanOpenAgain)
{
    struct Case {
        const char* what;
        // Sets up what the loader returns: nothing at all, an asset of the wrong type, or a real
        // template that carries the name "Bag" under the path of "Shop".
        std::function<void()> serve;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"missing", [] {}, "UIManager: the template of ->Shop<- did not load: "},
        {"not a template", [this] { Serve(Path::GetUI("Shop"), std::make_shared<Engine::TextAsset>("Shop", "text")); },
         "UIManager: the template of ->Shop<- is no scene object template"},
        {"another name", [this] { Serve(Path::GetUI("Shop"), ReadTemplate("Bag", WindowJson("Bag"))); },
         "UIManager: the template of ->Shop<- is named ->Bag<-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the asset of the case before would still answer for the same path.
        served.clear();
        c.serve();
        log.Clear();
        int called = 0;
        EXPECT_EQ(UIManager::OpenUIWindow("Shop", UICallBack([&](UIWindowBase*, const UIParams&) { ++called; })), nullptr);
        // Taken while the load is pending. Afterwards m_assetsDict has no entry for the name, and
        // this pointer is the way to see the count.
        std::shared_ptr<AssetRequest> request = RequestOf("Shop");
        ASSERT_NE(request, nullptr);
        Frame();
        EXPECT_FALSE(UIManager::GeIsCreating("Shop"));
        // The request's own count of users, not that of the shared pointer, which this test still
        // holds.
        EXPECT_EQ(request->refCount(), 0);
        EXPECT_FALSE(UIManager::m_assetsDict.contains("Shop"));
        EXPECT_FALSE(Group().HasPool("Shop"));
        EXPECT_EQ(called, 0);
        ASSERT_FALSE(log.Errors().empty());
        // The last entry, because the failing load may log lines of its own before the window
        // manager reports. The first case's text ends in a colon, so a part of the line is
        // matched.
        EXPECT_THAT(log.Errors().back(), HasSubstr(c.logged));
        // The failed request goes with the next gathering of unused assets.
        Framework::Assets::Assets::RemoveUnusedAssets();
        // Lets the gathering take effect before the next case opens the same name, which could
        // otherwise meet the old failed request.
        Frame();
    }

    // Served now: the next open loads afresh and opens.
    ServeWindow("Shop");
    EXPECT_EQ(UIManager::OpenUIWindow("Shop"), nullptr);
    Frame();
    ASSERT_NE(UIManager::GetUI("Shop"), nullptr);
    // at() throws when the name is missing, where indexing would add an empty entry and then
    // follow a null pointer.
    EXPECT_EQ(UIManager::m_assetsDict.at("Shop")->refCount(), 1);
}

TEST_F(UIManagerLoadTest, ACreateWithoutOpenKeepsItsRequestAndAnOpenBeforeTheLoadEndsMakesNoSecondPool)
{
    ServeWindow("Mail");
    auto request = UIManager::CreateUIWindow("Mail");
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(UIManager::OpenUIWindow("Mail"), nullptr);  // the same template, loading
    // One reference for the create and one for the open, both waiting on the same request.
    EXPECT_EQ(request->refCount(), 2);
    Frame();

    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    EXPECT_TRUE(Group().HasPool("Mail"));
    // When the load ends, one pool is made and the surplus reference is given back, 2 to 1. The
    // one left belongs to the entry in m_assetsDict, which the next line checks is this very
    // request.
    EXPECT_EQ(request->refCount(), 1);
    EXPECT_EQ(UIManager::m_assetsDict.at("Mail"), request);
    // The create made the window, the open opened it: one window.
    UIWindowBase* window = UIManager::GetUI("Mail");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(UIManager::GetHideUI("Mail"), nullptr);
    // Had the open made a window of its own, this would be 2 and the created one would still be in
    // the hidden list.
    EXPECT_EQ(Group().GetPool("Mail")->SpawnedCount(), 1);

    // A create alone: kept under the name, so close-and-destroy can let the template go.
    ServeWindow("Bag");
    auto bag = UIManager::CreateUIWindowSync("Bag");
    ASSERT_NE(bag, nullptr);
    Frame();
    EXPECT_EQ(UIManager::m_assetsDict.at("Bag"), bag);
    UIWindowBase* hidden = UIManager::GetHideUI("Bag");
    ASSERT_NE(hidden, nullptr);
    // A created window waits hidden and inactive in the status Create, which tells it from one
    // that was opened and then closed.
    EXPECT_EQ(hidden->windowStatus, UIWindowBase::WindowStatus::Create);
    EXPECT_FALSE(hidden->sceneObject().activeSelf());
    // With its pool: at once, and no request.
    EXPECT_EQ(UIManager::CreateUIWindow("Bag"), nullptr);
    // The first create gave one window and this one a second, with no frame in between because the
    // pool was there already.
    EXPECT_EQ(Group().GetPool("Bag")->SpawnedCount(), 2);
    UIWindowBase* reopened = UIManager::OpenUIWindow("Bag");
    EXPECT_EQ(reopened, UIManager::GetUI("Bag"));
    UIManager::CloseAndDestroyUIWindow("Bag", false);
    // One window was open and the other hidden. Both had to go for the pool to be dropped and the
    // count to fall from 1 to 0.
    EXPECT_EQ(bag->refCount(), 0);
    EXPECT_FALSE(Group().HasPool("Bag"));
}

TEST_F(UIManagerLoadTest, TwoWindowsCreatedBeforeEitherOpensGetTheirOwnIdsAndKeys)
{
    ServeWindow("Card");
    (void)UIManager::CreateUIWindow("Card");
    Frame();
    UIWindowBase* first = UIManager::GetHideUI("Card");
    // Made straight from the pool, so the window is returned at once and no frame is needed.
    UIWindowBase* second = UIManager::CreateUIWindowFromPool("Card");
    ASSERT_NE(second, nullptr);
    // Ids are given on creation. If they were given on opening, both windows would still be
    // without one of their own here.
    EXPECT_EQ(first->UIID(), 0);
    EXPECT_EQ(second->UIID(), 1);
    // The hidden window added last is opened first, so the second comes back before the first.
    EXPECT_EQ(UIManager::OpenUIWindow("Card"), second);
    EXPECT_EQ(UIManager::OpenUIWindow("Card"), first);
    EXPECT_NE(first->UIEventKey(), second->UIEventKey());
    // The key is the name, an @ and the id, so id 1 leads to the second window although it was
    // opened first.
    EXPECT_EQ(UIManager::GetUIWindowByEventKey("Card@1"), second);
}

TEST_F(UIManagerLoadTest, CloseAndDestroyDestroysTheClosedWindowAndDropsTheTemplateWithTheLastOfItsName)
{
    ServeWindow("Card");
    (void)UIManager::OpenUIWindow("Card");
    Frame();
    UIWindowBase* a = UIManager::GetUI("Card");
    UIWindowBase* b = UIManager::OpenUIWindow("Card");
    // Made after b was opened: a spare made earlier would have been taken by that open instead of
    // a new window.
    UIWindowBase* spare = UIManager::CreateUIWindowFromPool("Card");  // hidden
    ASSERT_NE(spare, nullptr);
    // Kept here because the dictionary entry is erased further down while the count still has to
    // be read.
    auto request = UIManager::m_assetsDict.at("Card");
    RecordAllEvents();

    // b is the last open: it goes, and the hidden spare with it; a stays open and whole.
    UIManager::CloseAndDestroyUIWindow("Card", false);
    // The first three entries are b closing and being destroyed. The fourth is the spare, which
    // was not open and so gets no close events.
    EXPECT_THAT(journal, ElementsAre("OnClose Card", "OnClosed Card", "OnDestroy Card", "OnDestroy Card"));
    EXPECT_FALSE(UIManager::GetIsExitsHide(b));
    EXPECT_FALSE(UIManager::GetIsExitsHide(spare));
    EXPECT_EQ(UIManager::GetUI("Card"), a);
    EXPECT_TRUE(a->sceneObject().activeSelf());
    EXPECT_TRUE(Group().HasPool("Card"));
    // Window a still comes from this pool, so the template keeps its one reference.
    EXPECT_EQ(request->refCount(), 1);

    // A plain close is not a destroy: the observer is gone.
    UIManager::CloseUIWindow(a, false);
    EXPECT_EQ(UIManager::GetHideUI("Card"), a);
    EXPECT_EQ(UIManager::OpenUIWindow("Card"), a);

    // The last of the name, with its exit animation: then the template goes.
    journal.clear();
    UIManager::CloseAndDestroyUIWindow("Card", true);
    // Checked without running a frame: this window's exit animation ends within the call, and the
    // clean-up follows directly.
    EXPECT_FALSE(Group().HasPool("Card"));
    EXPECT_EQ(request->refCount(), 0);
    EXPECT_FALSE(UIManager::m_assetsDict.contains("Card"));
    EXPECT_EQ(UIManager::GetUI("Card"), nullptr);
    EXPECT_EQ(UIManager::GetHideUI("Card"), nullptr);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();

    // Opened again once the unused template is gathered: loaded again.
    Framework::Assets::Assets::RemoveUnusedAssets();
    Frame();
    EXPECT_EQ(UIManager::OpenUIWindow("Card"), nullptr);
    Frame();
    EXPECT_NE(UIManager::GetUI("Card"), nullptr);
    // One load at the start and one here. The windows made from the pool in between added none.
    EXPECT_EQ(LoadsOf("Card"), 2);
}

TEST_F(UIManagerLoadTest, CloseAndDestroyOfANameNotOpenLogsAndArmsNothing)
{
    ServeWindow("Shop");
    (void)UIManager::CreateUIWindow("Shop");
    Frame();
    UIWindowBase* hidden = UIManager::GetHideUI("Shop");
    log.Clear();

    UIManager::CloseAndDestroyUIWindow("Shop");
    // The window exists but is hidden, and for closing that counts as not there.
    EXPECT_THAT(log.Errors(), ElementsAre("CloseUIWindow Error UI ->Shop<-  not Exist!"));
    // Close-and-destroy works through a one-time observer on the name. Left behind by a failed
    // call, it would turn the next plain close into a destroy.
    EXPECT_FALSE(UISystemEvent::s_singleUIEvents.contains("Shop"));

    // A later plain close of the name only hides its window.
    EXPECT_EQ(UIManager::OpenUIWindow("Shop"), hidden);
    UIManager::CloseUIWindow("Shop", false);
    EXPECT_EQ(UIManager::GetHideUI("Shop"), hidden);
    EXPECT_TRUE(Group().HasPool("Shop"));
}

}  // namespace
}  // namespace Quillborne::Framework::UI::Testing
