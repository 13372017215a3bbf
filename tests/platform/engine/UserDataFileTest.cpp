// User data files: atomic writes, the temporaries an interrupted write leaves, moving aside.
#include "platform/engine/UserDataFile.h"

#include "tests/support/EngineFixture.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using Engine::UserDataFile;

// Plays the part of an interrupted writer by putting leftover files straight into the folder that
// the calls under test work on.
class UserDataFileTest : public EngineTest {
protected:
    fs::path Folder() const { return dataRoot() / "user"; }

    void Put(const std::string& leaf, const std::string& bytes = "partial")
    {
        fs::create_directories(Folder());
        std::ofstream(Folder() / leaf, std::ios::binary) << bytes;
    }

    // A set, because directory iteration has no defined order. The folder must exist, or the
    // iterator throws.
    std::set<std::string> Leaves() const
    {
        std::set<std::string> leaves;
        for (const auto& entry : fs::directory_iterator(Folder())) leaves.insert(entry.path().filename().string());
        return leaves;
    }

    static std::string Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
};

TEST_F(UserDataFileTest, AWriteRemovesTheTemporariesThatCutOffWritesOfItsTargetLeft)
{
    // These two have the shape that gets removed: a dot, the target's name, a dot and six letters
    // or digits. The files below miss it by a five or seven character ending, a dash, the missing
    // first dot or another target's name.
    Put(".save.json.AbC123");
    Put(".save.json.zz0099");
    // Not temporaries of this target: another target's, other shapes, the target's own name.
    Put(".other.json.AbC123");
    Put(".save.json.AbC12");
    Put(".save.json.AbC1234");
    Put(".save.json.AbC-23");
    Put("save.json.AbC123");
    ASSERT_TRUE(UserDataFile::WriteAtomically(Folder() / "save.json", "whole"));
    EXPECT_EQ(Read(Folder() / "save.json"), "whole");
    EXPECT_EQ(Leaves(), (std::set<std::string>{"save.json", ".other.json.AbC123", ".save.json.AbC12", ".save.json.AbC1234",
                                               ".save.json.AbC-23", "save.json.AbC123"}));
}

TEST_F(UserDataFileTest, ATemporaryWhoseWriteIsStillRunningIsLeftAlone)
{
    Put(".save.json.Live01");
    Put(".save.json.Dead01");
    // The lock a running write holds on its temporary file.
    const int live = ::open((Folder() / ".save.json.Live01").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(live, 0);
    // An flock lock belongs to the open file description, so a separate open of the same file
    // conflicts with it even inside one process. That lets the test stand in for another writer.
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    // The result counts the files removed, here only Dead01.
    EXPECT_EQ(UserDataFile::RemoveStaleTemporaries(Folder() / "save.json"), 1);
    EXPECT_EQ(Leaves(), std::set<std::string>{".save.json.Live01"});
    ::close(live);
    // Closing the descriptor released the lock, so the same file now counts as stale.
    EXPECT_EQ(UserDataFile::RemoveStaleTemporaries(Folder() / "save.json"), 1);
    EXPECT_TRUE(Leaves().empty());
}

TEST_F(UserDataFileTest, AStaleTemporaryThatIsASymlinkOrFolderIsNotTouched)
{
    Put("victim", "keep");
    fs::create_symlink(Folder() / "victim", Folder() / ".save.json.Link01");
    fs::create_directory(Folder() / ".save.json.Fold01");
    // Both names fit the pattern, so it is the kind of entry that spares them; neither the link
    // nor the file it points to may go.
    EXPECT_EQ(UserDataFile::RemoveStaleTemporaries(Folder() / "save.json"), 0);
    EXPECT_EQ(Read(Folder() / "victim"), "keep");
    EXPECT_TRUE(fs::is_directory(Folder() / ".save.json.Fold01"));
}

TEST_F(UserDataFileTest, AFolderWithoutTemporariesAndAMissingFolderRemoveNothing)
{
    EXPECT_EQ(UserDataFile::RemoveStaleTemporaries(Folder() / "save.json"), 0);
    ASSERT_TRUE(UserDataFile::WriteAtomically(Folder() / "save.json", "a"));
    // The second write replaces an existing target, and neither write may leave its own temporary
    // behind.
    ASSERT_TRUE(UserDataFile::WriteAtomically(Folder() / "save.json", "b"));
    EXPECT_EQ(Leaves(), std::set<std::string>{"save.json"});
}

}  // namespace
