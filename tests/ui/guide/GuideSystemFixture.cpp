/*
 * Runs the guide over rows that a test writes itself. SetUp puts settings, paths, preferences and
 * event classes in place and makes a guide; UseRows then sends the rows through the table loader
 * and has to come before a step is started. Click and Press hand input events straight to
 * InputManager, so no button or pointer takes part. The preferences are static state shared by the
 * guide and the tests, which is why RestartGuide, SavedInt and SavedBool reset them before
 * anything is read again.
 */
#include "tests/ui/guide/GuideSystemFixture.h"

#include "kernel/module/FrameworkBoot.h"
#include "services/config/BuildSettings.h"
#include "services/files/FilePath.h"
#include "services/records/AttributeManager.h"
#include "services/records/FileBasedPrefs.h"
#include "services/tables/ITableConfigManager.h"
#include "services/tables/TableConfigHelper.h"
#include "services/tables/TableJsonConfig.h"
#include "services/tables/TablePathConfig.h"
#include "services/tables/TableText.h"
#include "ui/guide/GuideEventClasses.h"
#include "ui/input/InputManager.h"
#include "ui/input/InputUILongPressEvent.h"
#include "ui/input/InputUIOnClickEvent.h"

#include <algorithm>

namespace Quillborne::Framework::UI::Testing {
namespace {

// The table bundle asset held in memory, with the texts packed as the packer packs them.
class MemoryTableSource final : public TableConfig::ITableBundleSource {
public:
    explicit MemoryTableSource(const std::string& rows)
    {
        auto config = std::make_shared<TableConfig::TableJsonConfig>();
        // The body is encoded just when the path config says config JSON is encrypted, so the
        // loader can read it under either setting.
        const std::string body = TableConfig::TablePathConfig::S_IsEncryptConfigJson() ? TableConfig::TableText::EncodeBody(rows) : rows;
        config->ConfigTextAssets.push_back({"GuideTableConfig", TableConfig::TableText::AddHeader(body, "GuideTableConfig")});
        m_config = std::move(config);
    }
    // Completes inside the call, so UseRows can check the result without running frames.
    void LoadAsync(const std::string& assetPath, TableConfig::TableBundleCallback completed) override { completed(Load(assetPath)); }
    // The path is ignored: whatever is asked for, the answer is this one guide table.
    TableConfig::TableBundleResult Load(const std::string&) override { return {m_config, {}}; }

private:
    std::shared_ptr<const TableConfig::TableJsonConfig> m_config;
};

}  // namespace

void GuideStepTest::SetUp()
{
    GuideTest::SetUp();
    // On a failure SetUp returns here with guide still null. GoogleTest then skips the test body
    // but still runs TearDown, where resetting a null guide does nothing.
    ASSERT_TRUE(BuildSettings::Load(BuildSettings::DefaultPath()));
    // The save file's folder is under this test's data root.
    FilePath::Reset();
    FileBasedPrefs::Reset();
    FileBasedPrefs::SetIsEncrypt(false);
    AttributeManager::Instance().Add(TableConfig::GuideTableCategories());
    // Rows can send or wait for just the classes registered by name. The second argument is the
    // library name a row may add after the class.
    GuideEventClasses::Register<ShopOpenedEventArgs>("Quillborne.Tests");
    GuideEventClasses::Register<CoinsCollectedEventArgs>("Quillborne.Tests");
    guide = std::make_unique<TestGuide>();
}

void GuideStepTest::TearDown()
{
    // The guide goes first, while the preferences, the table texts and the base fixture's world
    // are still there.
    guide.reset();
    FileBasedPrefs::Reset();
    FileBasedPrefs::SetIsEncrypt(false);
    TableConfig::TableText::SetCurrent(nullptr);
    FilePath::Reset();
    GuideTest::TearDown();
}

void GuideStepTest::RestartGuide()
{
    // The old guide is gone before the new one is made, so the two never listen side by side. The
    // new one has its default flags, an empty journal, and is neither initialised nor started.
    guide.reset();
    FileBasedPrefs::Reset();
    FileBasedPrefs::SetIsEncrypt(false);
    guide = std::make_unique<TestGuide>();
}

void GuideStepTest::UseRows(const std::string& rows)
{
    TableConfig::ITableConfigManager* tables = FrameworkBoot::TableConfig();
    tables->SetTableConfigHelper(std::make_shared<TableConfig::TableConfigHelper>(std::make_shared<MemoryTableSource>(rows)));
    tables->InitLoad();
    tables->SetHelperLoadTableTypes({typeid(TableConfig::GuideTableConfig)}, {}, {});
    tables->PreRead();
    // A failure here leaves only UseRows; the calling test goes on.
    ASSERT_TRUE(tables->IsTablePreReadFinish());
}

void GuideStepTest::Click(UIBase& widget, const std::string& child)
{
    InputManager::Dispatch(InputUIOnClickEvent(widget.UIEventKey(), child, std::nullopt));
}

void GuideStepTest::Press(UIBase& widget, const std::string& child, InputUIEventType type)
{
    InputUILongPressEvent press;
    press.m_name = widget.UIEventKey();
    press.m_compName = child;
    press.m_type = type;
    InputManager::Dispatch(press);
}

std::vector<std::string> GuideStepTest::Highlighted(UIBase& widget)
{
    std::vector<std::string> names;
    for (Engine::SceneObject* object : widget.GetHeightLightObjects()) names.push_back(object->name());
    // Sorted so that tests can compare with ElementsAre: Panel and Btn_Buy come back as Btn_Buy,
    // Panel.
    std::sort(names.begin(), names.end());
    return names;
}

int GuideStepTest::SavedInt(const std::string& key, int fallback)
{
    // The fallback tells a test that the key was not saved, so pass a value the guide would not
    // write, such as -1.
    FileBasedPrefs::Reset();
    FileBasedPrefs::SetIsEncrypt(false);
    return FileBasedPrefs::GetInt(key, fallback);
}

bool GuideStepTest::SavedBool(const std::string& key, bool fallback)
{
    FileBasedPrefs::Reset();
    FileBasedPrefs::SetIsEncrypt(false);
    return FileBasedPrefs::GetBool(key, fallback);
}

}  // namespace Quillborne::Framework::UI::Testing
