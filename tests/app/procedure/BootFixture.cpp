/*
 * Loads the boot scene against the built sample bundles and gives procedure tests their tools:
 * machines started on chosen procedures, frames stepped until a condition holds, and readers for
 * errors, the current procedure and the shown box. Set-up prepares the scene fields, and a case
 * then picks one of the two loaders; machines need the boot object's components, so they come
 * after it. Tear-down clears the process-wide hooks, clock overrides and modules before the engine
 * itself goes. One helper also prepares a bundle set that lacks a given scene.
 */
#include "tests/app/procedure/BootFixture.h"

#include "app/component/FsmComponent.h"
#include "app/component/ProcedureComponent.h"
#include "kernel/module/FrameworkBoot.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Resources.h"
#include "platform/reflect/TypeName.h"
#include "services/analytics/SDKConfig.h"
#include "tests/support/BootScene.h"
#include "ui/messages/MessageBox.h"

#include <zip.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace Quillborne::App::Testing {

namespace fs = std::filesystem;
using AppComponent::AppBoot;

void BootTest::SetUp()
{
    EngineTest::SetUp();
    Engine::Resources::SetRoot(QUILL_SAMPLE_RESOURCES);
    const fs::path built = BuiltBundles();
    // Stops here with the folder in the message, rather than letting a case fail later on a
    // missing bundle.
    ASSERT_TRUE(fs::exists(built / "versions.bundle")) << "the sample bundles are not built under " << built;
    // The folder ends in a slash, the same form BundlesWithoutScene returns, so a case can pass
    // either as buildInBundlesPath.
    m_fields = {{"buildInBundlesPath", built.string() + "/"}, {"assetsPlatform", "Linux"}, {"m_needCheckVersion", false}};
}

void BootTest::TearDown()
{
    AppBoot::InitializeAssets = nullptr;
    Framework::UI::MessageBox::Dispose();
    // An empty value drops the time a case may have fixed; the UTC clock is overridden separately
    // and needs its own call.
    Engine::Clock::SetNowForTesting(std::nullopt);
    Engine::Clock::SetUtcNowForTesting(std::nullopt);
    Framework::SDKConfig::SetInstance(nullptr);
    // The modules are shut down while the engine still stands; the base tear-down comes last.
    Framework::FrameworkBoot::Shutdown();
    Engine::Resources::SetRoot({});
    EngineTest::TearDown();
}

AppBoot* BootTest::LoadFirstScene(const nlohmann::json& extra)
{
    nlohmann::json fields = m_fields;
    // Works on a copy and replaces by key: {"m_needCheckVersion": true} turns the check on and
    // keeps the bundle path and platform, while m_fields stays unchanged for the next load.
    fields.update(extra);
    return LoadBootScene(world(), fields);
}

std::string BootTest::BuiltBundles() { return (fs::path(QUILL_BUILT_DATA_DIR) / "streaming" / "Bundles").string(); }

namespace {

// Reads a whole entry into memory, sized by the uncompressed size in the archive's directory. A
// missing, unopenable or short entry throws, so the caller never parses partial text.
std::string ReadEntry(zip_t* archive, const char* name)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive, name, 0, &stat) != 0) throw std::runtime_error(std::string("no entry ") + name);
    zip_file_t* file = zip_fopen(archive, name, 0);
    if (file == nullptr) throw std::runtime_error(std::string("cannot open ") + name);
    std::string text(static_cast<std::size_t>(stat.size), '\0');
    const zip_int64_t read = zip_fread(file, text.data(), stat.size);
    zip_fclose(file);
    // zip_fread gives -1 on failure, so the signed comparison catches an error as well as a short
    // read.
    if (read != static_cast<zip_int64_t>(stat.size)) throw std::runtime_error(std::string("cannot read ") + name);
    return text;
}

}  // namespace

std::string BootTest::BundlesWithoutScene(const std::string& scenePath)
{
    const fs::path copy = dataRoot() / "BundlesWithoutScene";
    // The rewrite happens in this copy; the built bundles are shared with other cases and stay
    // untouched.
    fs::copy(BuiltBundles(), copy, fs::copy_options::recursive);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(copy)) {
        // versions.bundle has the same extension as the others, so it has to be left out by name.
        if (entry.path().extension() != ".bundle" || entry.path().filename() == "versions.bundle") continue;
        int code = 0;
        zip_t* archive = zip_open(entry.path().c_str(), 0, &code);
        // A file that libzip cannot open is passed over, not treated as an error; if no other
        // bundle holds the scene, the throw at the end reports it.
        if (archive == nullptr) continue;
        const zip_int64_t scene = zip_name_locate(archive, scenePath.c_str(), 0);
        if (scene < 0) {
            // Nothing was changed, so the archive is released without being written.
            zip_discard(archive);
            continue;
        }
        nlohmann::json index = nlohmann::json::parse(ReadEntry(archive, "bundle.json"));
        auto& scenes = index["scenes"];
        // erase returns the element after the removed one, so the iterator moves on by itself just
        // when the line is kept. Repeated lines of the scene go too.
        for (auto it = scenes.begin(); it != scenes.end();)
            it = *it == scenePath ? scenes.erase(it) : it + 1;
        const std::string text = index.dump(2);
        // libzip reads the buffer at zip_close; `text` outlives it.
        zip_source_t* source = zip_source_buffer(archive, text.data(), text.size(), 0);
        const zip_int64_t at = zip_name_locate(archive, "bundle.json", 0);
        // The conditions run left to right and stop at the first failure. Deleting does not
        // renumber entries before the close, so both indexes found earlier stay valid. Nothing
        // reaches the disk until zip_close succeeds.
        if (source == nullptr || at < 0 || zip_file_replace(archive, static_cast<zip_uint64_t>(at), source, 0) != 0 ||
            zip_delete(archive, static_cast<zip_uint64_t>(scene)) != 0 || zip_close(archive) != 0) {
            // Right for a failed zip_close too, since that leaves the archive open.
            zip_discard(archive);
            throw std::runtime_error("cannot rewrite " + entry.path().string());
        }
        // Returns after the first bundle with the scene, so the directory iterator is not used
        // again once a file in the folder has been rewritten.
        return copy.string() + "/";
    }
    throw std::runtime_error("no built-in bundle holds " + scenePath);
}

AppBoot* BootTest::LoadComponentsOnly()
{
    // The replacement never calls its completion. It has to be in place before the scene loads,
    // because the boot object uses it while starting.
    AppBoot::InitializeAssets = [](Framework::Assets::Assets::Completed) {};
    return LoadFirstScene();
}

BootTest::Machine BootTest::StartMachine(std::vector<std::unique_ptr<Framework::Procedure::ProcedureBase>> procedures,
                                         const std::function<void(Framework::Procedure::ProcedureOwner&)>& data)
{
    // Counts over the whole process, giving "start1", "start2" and so on, so a new machine does
    // not meet the name of an earlier one.
    static int made = 0;
    std::vector<std::unique_ptr<Framework::Fsm::FsmState<Framework::Procedure::IProcedureManager>>> states;
    // Taken before the moves below, which leave the pointers in the list null. The list must not
    // be empty. The type information itself lasts for the whole program, so the reference stays
    // good until Start.
    const std::type_info& entry = typeid(*procedures.front());
    for (auto& procedure : procedures) states.push_back(std::move(procedure));
    auto* owner = Framework::FrameworkBoot::GetModule<Framework::Procedure::IProcedureManager>();
    Machine machine = AppBoot::Fsm->CreateFsm<Framework::Procedure::IProcedureManager>("start" + std::to_string(++made),
                                                                                       owner, std::move(states));
    // Set before Start, so that the first procedure already finds the data when it is entered.
    if (data) data(*machine);
    machine->Start(&entry);
    return machine;
}

void BootTest::DestroyMachine(Machine& machine)
{
    if (machine) (void)AppBoot::Fsm->DestroyFsm<Framework::Procedure::IProcedureManager>(machine);
    // Clears the caller's handle, so a second call with it does nothing.
    machine = {};
}

bool BootTest::FramesUntil(const std::function<bool()>& done, float dt)
{
    // The limit is real time, not the sum of dt: frames of 1/32 s pass far faster here than their
    // simulated length.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < limit) {
        Step(dt);
        // The short sleep lets other threads get on with their work between frames.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Asked once more, so a condition that came true in the last frame before the limit still
    // counts. The condition therefore has to bear being called again after it held.
    return done();
}

std::vector<std::string> BootTest::Errors() const
{
    std::vector<std::string> errors;
    // Picks lines by their error type alone and keeps their order; warnings and exceptions of
    // another log type are left out.
    for (const LogLine& line : Logged())
        if (line.type == Engine::LogType::Error) errors.push_back(line.text);
    return errors;
}

bool BootTest::ErrorLogged(const std::string& text) const
{
    for (const std::string& error : Errors())
        if (error.find(text) != std::string::npos) return true;
    return false;
}

std::string BootTest::CurrentProcedure()
{
    if (AppBoot::Procedure == nullptr) return {};
    Framework::Procedure::ProcedureBase* current = nullptr;
    try {
        // Asking may throw while no machine runs. That is turned into an empty name, so
        // FramesUntil can poll this from the first frame.
        current = AppBoot::Procedure->CurrentProcedure();
    } catch (const std::exception&) {
        return {};
    }
    if (current == nullptr) return {};
    // The type is taken from the object behind the pointer, so the name is that of the concrete
    // procedure, without its namespace.
    return std::string(Engine::Reflect::ShortNameOf(Engine::Reflect::FullNameOf(typeid(*current))));
}

std::shared_ptr<Framework::UI::MessageBox> BootTest::ShownBox()
{
    // The newest box is at the back of the list; the empty check has to come first, as back()
    // needs an element.
    return Framework::UI::MessageBox::_showed.empty() ? nullptr : Framework::UI::MessageBox::_showed.back();
}

}  // namespace Quillborne::App::Testing
