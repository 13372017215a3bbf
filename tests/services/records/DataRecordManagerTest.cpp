// The settings module: found through the registry, forwarding to its helper, and its checks
// of the setting name and the helper.
#include "services/records/DataRecordManager.h"

#include "kernel/module/FrameworkBoot.h"
#include "services/records/DataRecordHelperBase.h"
#include "services/records/FileBasedPrefs.h"
#include "tests/services/records/RecordsFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Quillborne::Framework::Testing {
namespace {

using DataRecord::IDataRecordHelper;
using ::testing::ElementsAre;

// Records each call as "<operation>(<name>)" and answers with marker values.
class RecordingHelper final : public DataRecord::DataRecordHelperBase {
public:
    // The record belongs to the fixture and is held by reference, so a test can still read it
    // after the manager has dropped this helper.
    explicit RecordingHelper(std::vector<std::string>& calls) : m_calls(calls) {}

    bool Load() override
    {
        Note("Load");
        return true;
    }
    bool Save() override
    {
        Note("Save");
        return true;
    }
    bool HasKey(std::string_view n) override
    {
        Note("HasKey", n);
        return true;
    }
    void DeleteKey(std::string_view n) override { Note("DeleteKey", n); }
    void DeleteAll() override { Note("DeleteAll"); }
    bool GetBool(std::string_view n) override
    {
        Note("GetBool", n);
        return true;
    }
    bool GetBool(std::string_view n, bool d) override
    {
        Note("GetBool", n, d ? "true" : "false");
        // The answer is the opposite of the default, so a manager that returned the default by
        // itself would be caught. The int and float reads with a default do the same with d + 1
        // and d * 2.
        return !d;
    }
    void SetBool(std::string_view n, bool v) override { Note("SetBool", n, v ? "true" : "false"); }
    int GetInt(std::string_view n) override
    {
        Note("GetInt", n);
        return 41;
    }
    int GetInt(std::string_view n, int d) override
    {
        Note("GetInt", n, std::to_string(d));
        return d + 1;
    }
    void SetInt(std::string_view n, int v) override { Note("SetInt", n, std::to_string(v)); }
    float GetFloat(std::string_view n) override
    {
        Note("GetFloat", n);
        return 0.5f;
    }
    float GetFloat(std::string_view n, float d) override
    {
        // The default is left out of the note, so both float reads are recorded alike. Their
        // results tell them apart: 0.5 without a default, twice the default with one.
        Note("GetFloat", n);
        return d * 2;
    }
    void SetFloat(std::string_view n, float) override { Note("SetFloat", n); }
    std::string GetString(std::string_view n) override
    {
        Note("GetString", n);
        return "s";
    }
    std::string GetString(std::string_view n, std::string_view d) override
    {
        Note("GetString", n, d);
        return "t";
    }
    void SetString(std::string_view n, std::string_view v) override { Note("SetString", n, v); }
    std::optional<std::string> GetObjectText(std::string_view n) override
    {
        Note("GetObjectText", n);
        // There is a single slot for object text, whatever the name: empty until the first
        // SetObjectText, then holding the latest text.
        return m_object;
    }
    void SetObjectText(std::string_view n, std::string json) override
    {
        // The note has to come before the move, which leaves json without a dependable value.
        Note("SetObjectText", n, json);
        m_object = std::move(json);
    }

private:
    // Builds the text of one call. An empty name still leaves its place, as in "GetInt(, 5)", but
    // an empty argument is dropped together with its comma.
    void Note(std::string_view op, std::string_view name = {}, std::string_view arg = {})
    {
        std::string call = std::string(op) + "(" + std::string(name);
        if (!arg.empty()) call += ", " + std::string(arg);
        m_calls.push_back(call + ")");
    }

    std::vector<std::string>& m_calls;
    std::optional<std::string> m_object;
};

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
    static constexpr auto JsonFields = Json::Fields(Json::Field("x", &Point::x), Json::Field("y", &Point::y));
};

// Runs the real module from the registry on top of a recording helper, so a test can see what the
// manager passes on and what it answers by itself.
class DataRecordManagerTest : public RecordsTest {
protected:
    void SetUp() override
    {
        RecordsTest::SetUp();
        m_manager = FrameworkBoot::DataRecord();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so Manager() is never
        // called on a null pointer.
        ASSERT_NE(m_manager, nullptr);
        // The manager takes ownership of the helper; the fixture keeps just the list of calls.
        m_manager->SetDataRecordHelper(std::make_unique<RecordingHelper>(m_calls));
    }

    IDataRecordManager& Manager() { return *m_manager; }
    std::vector<std::string> m_calls;

private:
    IDataRecordManager* m_manager = nullptr;
};

TEST_F(DataRecordManagerTest, TheModuleIsCreatedOnRequestWithPriority70AndNoFrameStep)
{
    // The registry hands out the interface, and the cast down reaches the concrete module for its
    // priority and update flag.
    auto* module = dynamic_cast<DataRecordManager*>(FrameworkBoot::GetModule<IDataRecordManager>());
    ASSERT_NE(module, nullptr);
    // Both ways of asking must lead to one instance, or settings made through one would be missing
    // from the other.
    EXPECT_EQ(static_cast<IDataRecordManager*>(module), FrameworkBoot::DataRecord());
    EXPECT_EQ(module->Priority(), 70);
    EXPECT_FALSE(module->NeedUpdate());
}

TEST_F(DataRecordManagerTest, HotUpdateCodeFindsTheModuleByItsFullNames)
{
    // Lookup is by text, with dots between the parts, so renaming a class or its namespace breaks
    // callers that the compiler cannot check.
    EXPECT_EQ(Engine::Reflect::FullName<IDataRecordManager>(), "Quillborne.Framework.IDataRecordManager");
    EXPECT_EQ(Engine::Reflect::FullName<DataRecordManager>(), "Quillborne.Framework.DataRecordManager");
    EXPECT_NE(FrameworkBoot::ModuleRegistry::Instance().Find("Quillborne.Framework.DataRecordManager"), nullptr);
}

TEST_F(DataRecordManagerTest, EveryOperationGoesToTheHelperWithItsArgumentsAndResult)
{
    IDataRecordManager& m = Manager();
    EXPECT_TRUE(m.Load());
    EXPECT_TRUE(m.Save());
    EXPECT_TRUE(m.HasKey("k"));
    m.DeleteKey("k");
    m.DeleteAll();
    EXPECT_TRUE(m.GetBool("b"));
    // The default is true and the helper answers its opposite, so false proves that the result
    // came from the helper.
    EXPECT_FALSE(m.GetBool("b", true));
    m.SetBool("b", true);
    EXPECT_EQ(m.GetInt("i"), 41);
    EXPECT_EQ(m.GetInt("i", 4), 5);
    m.SetInt("i", 9);
    EXPECT_EQ(m.GetFloat("f"), 0.5f);
    EXPECT_EQ(m.GetFloat("f", 2.0f), 4.0f);
    m.SetFloat("f", 1.0f);
    EXPECT_EQ(m.GetString("s"), "s");
    EXPECT_EQ(m.GetString("s", "d"), "t");
    m.SetString("s", "v");
    // ElementsAre also checks the order and that there are no extra calls. GetFloat(f) appears
    // twice because the helper does not note the float default.
    EXPECT_THAT(m_calls, ElementsAre("Load()", "Save()", "HasKey(k)", "DeleteKey(k)", "DeleteAll()", "GetBool(b)",
                                     "GetBool(b, true)", "SetBool(b, true)", "GetInt(i)", "GetInt(i, 4)", "SetInt(i, 9)",
                                     "GetFloat(f)", "GetFloat(f)", "SetFloat(f)", "GetString(s)", "GetString(s, d)",
                                     "SetString(s, v)"));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(DataRecordManagerTest, ObjectsTravelAsTheirJsonText)
{
    IDataRecordManager& m = Manager();
    EXPECT_EQ(m.GetObject<Point>("p"), std::nullopt);
    // The helper has no text yet, so the manager gives back the default object unchanged.
    EXPECT_EQ(m.GetObject<Point>("p", Point{7, 8}), (Point{7, 8}));
    m.SetObject("p", Point{1, 2});
    EXPECT_EQ(m.GetObject<Point>("p"), (Point{1, 2}));
    m.SetObject("dyn", nlohmann::ordered_json::parse(R"({"y":5})"));
    // The JSON has no x, which therefore stays 0, while y is read as 5.
    EXPECT_EQ(m.GetObject<Point>("dyn", Point{}), (Point{0, 5}));
    // The typed object reaches the helper as compact JSON with its members in the order of
    // JsonFields.
    EXPECT_THAT(m_calls, ::testing::Contains(R"(SetObjectText(p, {"x":1,"y":2}))"));
}

TEST_F(DataRecordManagerTest, AnEmptyNameIsLoggedOnceAndStillGoesToTheHelper)
{
    // The recording helper adds one to the default, so 6 shows that the call went through despite
    // the logged error.
    EXPECT_EQ(Manager().GetInt("", 5), 6);
    EXPECT_THAT(Errors(), ElementsAre("Setting name is invalid."));
    EXPECT_THAT(m_calls, ElementsAre("GetInt(, 5)"));
}

TEST_F(DataRecordManagerTest, AMissingNameIsLoggedAndNeverReachesTheHelper)
{
    IDataRecordManager& m = Manager();
    // Here the result is the default itself, 5 and not 6, because the helper is not asked.
    EXPECT_EQ(m.GetInt(nullptr, 5), 5);
    EXPECT_TRUE(m.GetBool(std::nullopt, true));
    EXPECT_EQ(m.GetString(nullptr, "d"), "d");
    EXPECT_FALSE(m.HasKey(nullptr));
    m.SetInt(nullptr, 1);
    m.SetObject(nullptr, Point{});
    m.DeleteKey(nullptr);
    EXPECT_TRUE(m_calls.empty());
    // One error for each of the seven calls above: three reads, HasKey, two writes and DeleteKey.
    EXPECT_EQ(Errors().size(), 7u);
}

TEST_F(DataRecordManagerTest, AMissingHelperIsLoggedAndLaterCallsGiveDefaults)
{
    IDataRecordManager& m = Manager();
    m.SetDataRecordHelper(nullptr);
    // Checked straight after the setter, before later calls can log errors of their own: handing
    // over a null helper is an error in itself.
    EXPECT_THAT(Errors(), ElementsAre("Setting helper is invalid."));
    EXPECT_FALSE(m.Load());
    EXPECT_FALSE(m.Save());
    EXPECT_EQ(m.GetInt("a", 3), 3);
    EXPECT_EQ(m.GetString("a"), "");
    EXPECT_EQ(m.GetObject<Point>("a"), std::nullopt);
    // Writes and deletes without a helper do nothing; they must not crash.
    m.SetInt("a", 1);
    m.DeleteAll();
    EXPECT_TRUE(m_calls.empty());
}

TEST_F(DataRecordManagerTest, ASaveFileNeverHoldsAnEntryWithoutAName)
{
    IDataRecordManager& m = UseFileBackend(false);
    m.SetInt(nullptr, 1);
    m.SetString(nullptr, "x");
    m.SetInt("", 2);
    ASSERT_TRUE(m.Save());
    // The two writes with a null name leave no trace, while the empty name is an ordinary key and
    // is stored.
    EXPECT_EQ(ReadText(PlainSaveFile()), R"({"StringData":[],"IntData":[{"Key":"","Value":2}],"FloatData":[],"BoolData":[]})");
}

TEST_F(DataRecordManagerTest, TheModuleAfterAShutdownIsANewOneWithoutAHelper)
{
    FrameworkBoot::Shutdown();
    // The module is asked for again because the pointer taken in SetUp dates from before the
    // shutdown.
    IDataRecordManager* fresh = FrameworkBoot::DataRecord();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetInt("a", 3), 3);
    // The new module starts without a helper, so its first read logs the error and falls back to
    // the caller's default.
    EXPECT_THAT(Errors(), ElementsAre("Setting helper is invalid."));
}

}  // namespace
}  // namespace Quillborne::Framework::Testing
