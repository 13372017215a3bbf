// The hot-update configuration tables: loaded from one asset through the asset manager, their
// texts handed out by table name, decrypted on request.
#pragma once

#include "kernel/singleton/Singleton.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Quillborne::Framework::Hotfix {

class HotfixTableConfigHelper final : public Singleton<HotfixTableConfigHelper> {
public:
    using TextMap = std::unordered_map<std::string, std::string>;

    static constexpr std::string_view TableConfigDirectory = "Assets/Res/AssetBundle/FileBundle/TableConfig";
    static constexpr std::string_view HotfixTableFileFormat = "/{0}_hotfix.asset";

    // The table type names the hot-update code may list in the asset. A name in the asset that
    // no code registered is logged and left out: names in data choose only among registered ones.
    static void RegisterTableType(std::string typeName);
    static bool IsTableTypeRegistered(std::string_view typeName);
    static void ClearTableTypes();

    static std::string GetHotfixTableConfigObjectPath();

    // Loads the asset on the asset manager's frames. The map is replaced only by an asset that
    // reads as a whole; a failed load leaves the map as it was and is logged. `loadFinish` runs
    // in every case, and the request is given back in every case.
    void LoadHotfixTableConfig(std::function<void()> loadFinish = {});

    // None for a name not loaded; without a loaded map also logs "HotfixConfigDict is null".
    std::optional<std::string> GetText(const std::string& key) const;
    // The text decrypted with the table key pair when table texts are encrypted. Throws
    // QuillborneFrameworkException when it does not decrypt; the helper's pair is cleared after.
    std::optional<std::string> GetDecryptText(const std::string& key) const;

    // Null until a load succeeded.
    const TextMap* HotfixConfigDict() const { return m_dict ? &*m_dict : nullptr; }
    const std::vector<std::string>& PreLoadTypeString() const { return m_preLoad; }
    const std::vector<std::string>& DelayLoadTypeString() const { return m_delayLoad; }
    const std::vector<std::string>& LanguageRelatedTypeString() const { return m_languageRelated; }

private:
    friend class Singleton<HotfixTableConfigHelper>;
    HotfixTableConfigHelper() = default;

    std::optional<TextMap> m_dict;
    std::vector<std::string> m_preLoad;
    std::vector<std::string> m_delayLoad;
    std::vector<std::string> m_languageRelated;

    static inline std::unordered_set<std::string> s_tableTypes;
};

}  // namespace Quillborne::Framework::Hotfix
