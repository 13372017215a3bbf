// The table bundle asset: one text per table (header and body, raw bytes) and the three stage
// lists of row-type names; and the seam through which the loader fetches it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class AssetBundle;
}

namespace Quillborne::Framework::TableConfig {

struct TableTextAsset {
    std::string name;   // the table's name
    std::string bytes;  // header, then body; never decoded before the header is cut
};

struct TableJsonConfig {
    std::vector<TableTextAsset> ConfigTextAssets;
    std::vector<std::string> PreLoadTableConfig;
    std::vector<std::string> DelayLoadTableConfig;
    std::vector<std::string> LanguageRelatedTableConfig;

    // The bundle form the packer writes: a Config asset at `assetPath` whose document holds
    // "ConfigTextAssets" (paths of Bytes assets of the same bundle, each named by its file name
    // less extension) and the three lists by their field names. None, with `error` set, when
    // any part is missing or of another kind.
    static std::optional<TableJsonConfig> FromBundle(Engine::AssetBundle& bundle, std::string_view assetPath,
                                                     std::string& error);
    // The document of that Config asset for the given text asset paths.
    std::string IndexJson(const std::vector<std::string>& textAssetPaths) const;
};

// A completed fetch: the asset, or none with the reason. Dropping the result releases the
// asset, so the bundle may unload.
struct TableBundleResult {
    std::shared_ptr<const TableJsonConfig> asset;
    std::string error;
};

using TableBundleCallback = std::function<void(TableBundleResult)>;

// Where the loader gets the table bundle asset from (the asset system in the application).
class ITableBundleSource {
public:
    virtual ~ITableBundleSource() = default;
    // Completes on the main thread, possibly within the call.
    virtual void LoadAsync(const std::string& assetPath, TableBundleCallback completed) = 0;
    virtual TableBundleResult Load(const std::string& assetPath) = 0;
};

// A source over one bundle file, opened for each fetch and closed when the result is dropped.
class BundleFileTableSource final : public ITableBundleSource {
public:
    explicit BundleFileTableSource(std::string bundleFile) : m_bundleFile(std::move(bundleFile)) {}
    void LoadAsync(const std::string& assetPath, TableBundleCallback completed) override;
    TableBundleResult Load(const std::string& assetPath) override;

private:
    std::string m_bundleFile;
};

}  // namespace Quillborne::Framework::TableConfig
