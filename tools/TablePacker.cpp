// Packs the readable table sources (one JSON-lines file per table plus tables.json with the
// three stage lists) into the table bundle: header-wrapped, AES-encrypted texts under the
// build's table key pair, and the table bundle asset that lists them.
//
//     quill_table_packer <source folder> <bundle file> [--plain]
#include "platform/engine/assets/AssetBundleWriter.h"
#include "platform/json/JsonDocument.h"
#include "services/tables/TableConfigHelper.h"
#include "services/tables/TableText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace fs = std::filesystem;
using namespace Quillborne::Framework::TableConfig;

namespace {

// Packs a folder of tables into one bundle. main reads the three name lists from tables.json,
// gathers the .jsonl files in sorted order, and puts each into a single writer as a headed text.
// Each stored path is noted as it goes in, because the index asset, built last, must list them.
// The output is written only by the final Write call, so a failure before it returns without
// asking for a bundle file. Exit code 2 means wrong usage, 1 a failed run.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A missing field is accepted and leaves the list as it was. A field that is no array, or holds an
// item that is no text, fails; names read before the bad item stay in out, which does not matter
// because main then stops.
bool ReadList(const nlohmann::json& doc, const char* field, std::vector<std::string>& out)
{
    auto it = doc.find(field);
    if (it == doc.end()) return true;
    if (!it->is_array()) return false;
    for (const auto& name : *it) {
        if (!name.is_string()) return false;
        out.push_back(name.get<std::string>());
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: quill_table_packer <source folder> <bundle file> [--plain]\n";
        return 2;
    }
    const fs::path source = argv[1];
    const fs::path output = argv[2];
    // Only this exact word in third place turns encryption off; any other third argument leaves it
    // on.
    const bool encrypt = !(argc > 3 && std::string_view(argv[3]) == "--plain");

    TableJsonConfig config;
    const auto lists = Engine::Json::ReadDocument(ReadFile(source / "tables.json"));
    if (!lists.is_object() || !ReadList(lists, "PreLoadTableConfig", config.PreLoadTableConfig) ||
        !ReadList(lists, "DelayLoadTableConfig", config.DelayLoadTableConfig) ||
        !ReadList(lists, "LanguageRelatedTableConfig", config.LanguageRelatedTableConfig)) {
        std::cerr << "quill_table_packer: " << (source / "tables.json") << " is not a table list file\n";
        return 1;
    }

    std::vector<fs::path> tables;
    for (const auto& entry : fs::directory_iterator(source))
        if (entry.is_regular_file() && entry.path().extension() == ".jsonl") tables.push_back(entry.path());
    // Directory iteration has no set order, so sorting keeps the order of entries and index the
    // same from run to run.
    std::sort(tables.begin(), tables.end());

    Engine::AssetBundleWriter writer;
    std::vector<std::string> paths;
    try {
        for (const fs::path& table : tables) {
            // The file name without its extension becomes the table name: Item.jsonl is stored as
            // Texts/Item.bytes under the bundle directory.
            const std::string name = table.stem().string();
            const std::string plain = ReadFile(table);
            const std::string path = std::string(TableConfigHelper::TableBundleDirectory) + "/Texts/" + name + ".bytes";
            // The body is encoded before the header goes on, so the header stays outside the
            // encoding, and plain tables carry one too.
            if (!writer.AddBytes(path, TableText::AddHeader(encrypt ? TableText::EncodeBody(plain) : plain, name))) {
                std::cerr << "quill_table_packer: " << writer.lastError() << "\n";
                return 1;
            }
            paths.push_back(path);
        }
    } catch (const std::exception& e) {
        std::cerr << "quill_table_packer: " << e.what() << "\n";
        return 1;
    }
    const std::string indexPath = std::string(TableConfigHelper::TableBundleDirectory) + "/table_json_config.asset";
    // The short circuit keeps Write from running when the index could not be added.
    if (!writer.AddText(indexPath, config.IndexJson(paths), Engine::AssetType::Config) || !writer.Write(output)) {
        std::cerr << "quill_table_packer: " << writer.lastError() << "\n";
        return 1;
    }
    std::cout << "packed " << paths.size() << " tables into " << output << "\n";
    return 0;
}
