// Unique temporary folders for tests.
#include "tests/support/TemporaryFolder.h"

#include <random>
#include <system_error>

#include <unistd.h>

namespace Quillborne::Testing {

std::filesystem::path TemporaryFolder::MakeUnique(const std::string& prefix)
{
    std::random_device seed;
    std::mt19937_64 random(seed());
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto folder = base / (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
        std::error_code error;
        // A folder that already exists gives false with no error set, so a taken name leads to
        // another draw, while a real failure throws below.
        if (std::filesystem::create_directory(folder, error)) return folder;
        if (error) throw std::filesystem::filesystem_error("cannot make a test folder", folder, error);
    }
}

TemporaryFolder::TemporaryFolder(const std::string& prefix) : m_path(MakeUnique(prefix)) {}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    // The error_code overload reports a failed removal without throwing, since an exception
    // leaving a destructor would terminate the process.
    std::filesystem::remove_all(m_path, ignored);
}

}  // namespace Quillborne::Testing
