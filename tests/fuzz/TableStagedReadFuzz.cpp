// The staged table load over a table bundle whose language table holds the input: the init
// load cuts the header, the pre-read stage decodes the body and reads its rows into the
// framework's language category, and the stage's events are delivered. The first byte picks
// the form: the text as stored under encrypted tables, a plain body behind its header, or the
// rest encrypted under the table key pair behind its header.
#include "kernel/module/FrameworkBoot.h"
#include "services/ServiceModules.h"
#include "services/language/LanguageTableConfig.h"
#include "services/tables/TableConfigHelper.h"
#include "services/tables/TablePathConfig.h"
#include "services/tables/TableText.h"
#include "tests/fuzz/FuzzWorld.h"

#include <cstdlib>
#include <memory>

using namespace Quillborne::Framework;
using namespace Quillborne::Framework::TableConfig;

namespace {

class OneTableSource final : public ITableBundleSource {
public:
    std::shared_ptr<const TableJsonConfig> config;
    void LoadAsync(const std::string& path, TableBundleCallback completed) override { completed(Load(path)); }
    TableBundleResult Load(const std::string&) override { return {config, {}}; }
};

const std::shared_ptr<TablePathConfig>& PathConfig(bool encrypted)
{
    static const auto on = std::make_shared<TablePathConfig>("table_json_config", true);
    static const auto off = std::make_shared<TablePathConfig>("table_json_config", false);
    return encrypted ? on : off;
}

}  // namespace

struct Loader {
    std::shared_ptr<OneTableSource> source = std::make_shared<OneTableSource>();
    // One loader for all inputs, each input a new init load as after a table update: the
    // category discovery is the loader's own one-time set-up.
    std::unique_ptr<TableConfigHelper> helper;
    Loader()
    {
        (void)Quillborne::Fuzz::FuzzWorld();
        RegisterServiceModules();
        helper = std::make_unique<TableConfigHelper>(source, [](int, std::function<void()>) { return false; });
    }
};

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Loader loader;
    if (size == 0) return 0;
    const int mode = data[0] % 3;
    const std::string body(Quillborne::Fuzz::AsText(data + 1, size - 1));
    const std::string name(TableConfigHelper::LanguageTableName);
    std::string stored = body;
    if (mode == 1) stored = TableText::AddHeader(body, name);
    if (mode == 2) stored = TableText::AddHeader(TableText::EncodeBody(body), name);
    TablePathConfig::SetInstance(PathConfig(mode != 1));

    auto config = std::make_shared<TableJsonConfig>();
    config->ConfigTextAssets.push_back({name, std::move(stored)});
    config->PreLoadTableConfig.push_back("Quillborne.Framework.TableConfig.LanguageTableConfig");
    loader.source->config = std::move(config);
    TableConfigHelper& helper = *loader.helper;
    helper.InitLoad();
    helper.SetLoadTableTypes({typeid(LanguageTableConfig)}, {}, {});
    helper.PreRead();
    if (helper.IsTablePreReadFinish()) (void)helper.GetAll(typeid(LanguageTableConfig));
    FrameworkBoot::Update(0.0f, 0.0f);
    return 0;
}
