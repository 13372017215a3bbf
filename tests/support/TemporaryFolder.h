// A folder of its own for one test run: the plain and the sanitizer runs, and other engineers'
// runs on the same machine, never meet in the system's temporary folder.
#pragma once

#include <filesystem>
#include <string>

namespace Quillborne::Testing {

class TemporaryFolder {
public:
    // "<system temporary folder>/<prefix>-<process id>-<random>", made empty.
    explicit TemporaryFolder(const std::string& prefix = "quill-test");
    // Removed with everything in it.
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::filesystem::path& leaf) const { return m_path / leaf; }

    // A new unique folder that nothing removes by itself (for fixtures that own its removal).
    static std::filesystem::path MakeUnique(const std::string& prefix);

private:
    std::filesystem::path m_path;
};

}  // namespace Quillborne::Testing
