/*
 * Tests how FrameworkBoot finds, orders, updates and shuts down modules, using small probe classes
 * in place of real ones. A test asks for an interface, FrameworkBoot derives the class name from
 * it and creates the registered class on first request, and the probes then write their Update and
 * Shutdown calls to g_journal for an order check. Types are registered once for the suite, while
 * the live modules are static state that TearDown shuts down after each test. Lookup mistakes are
 * checked through the log recorder instead.
 */
#include "kernel/event/IEventManager.h"
#include "kernel/module/FrameworkBoot.h"
#include "kernel/reference/ReferencePool.h"
#include "tests/support/LogRecorder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Quillborne::Framework::Testing {

std::vector<std::string> g_journal;

class IProbe {
public:
    virtual ~IProbe() = default;
    virtual std::string Name() const = 0;
};

// A module that notes its updates and shutdown in the journal.
template <int P, bool PerFrame, const char* N>
class ProbeModule : public QuillborneFrameworkModule {
public:
    ProbeModule() { ++s_made; }
    int Priority() const override { return P; }
    bool NeedUpdate() const override { return PerFrame; }
    // std::to_string prints six decimals, so 0.5f is written as "0.500000"; the tests pass binary
    // fractions, which keeps that text exact.
    void Update(float elapse, float real) override { g_journal.push_back(std::string(N) + ".Update " + std::to_string(elapse) + " " + std::to_string(real)); }
    void Shutdown() override { g_journal.push_back(std::string(N) + ".Shutdown"); }
    // Each set of template arguments gets its own counter, and nothing resets it, so tests compare
    // with a value read beforehand.
    static inline int s_made = 0;
};

inline constexpr char kScene[] = "Scene", kShare[] = "Share", kVibration[] = "Vibration", kReview[] = "Review",
                      kHigh[] = "High", kDefault[] = "Default", kTimer[] = "Timer";

// The names matter: the lookup drops the leading I, so ISceneProbeManager leads to
// SceneProbeManager. Renaming one without the other breaks the pair.
class ISceneProbeManager : public IProbe {};
class SceneProbeManager final : public ProbeModule<9, false, kScene>, public ISceneProbeManager {
public:
    std::string Name() const override { return kScene; }
};
class IShareProbeManager : public IProbe {};
// Shares priority 9 with Scene, Vibration and Review, which lets the ordering test see how ties
// are settled.
class ShareProbeManager final : public ProbeModule<9, false, kShare>, public IShareProbeManager {
public:
    std::string Name() const override { return kShare; }
};
class IVibrationProbeManager : public IProbe {};
class VibrationProbeManager final : public ProbeModule<9, false, kVibration>, public IVibrationProbeManager {
public:
    std::string Name() const override { return kVibration; }
};
class IReviewProbeManager : public IProbe {};
class ReviewProbeManager final : public ProbeModule<9, true, kReview>, public IReviewProbeManager {
public:
    std::string Name() const override { return kReview; }
};
class IHighProbeManager : public IProbe {};
class HighProbeManager final : public ProbeModule<100, true, kHigh>, public IHighProbeManager {
public:
    std::string Name() const override { return kHigh; }
};
class IDefaultProbeManager : public IProbe {};
// The -888 is never reported, because Priority() is overridden below; the ordering test expects
// the base value to sort after 9.
class DefaultProbeManager final : public ProbeModule<-888, false, kDefault>, public IDefaultProbeManager {
public:
    int Priority() const override { return QuillborneFrameworkModule::Priority(); }  // keeps the base default
    std::string Name() const override { return kDefault; }
};
class ITimerProbeManager : public IProbe {};
class TimerProbeManager final : public ProbeModule<30, true, kTimer>, public ITimerProbeManager {
public:
    std::string Name() const override { return kTimer; }
};

// Its derived-name class exists but does not implement it.
class IMismatchManager {
public:
    virtual ~IMismatchManager() = default;
    virtual void Nothing() = 0;
};
// Can be created and registered, but without IMismatchManager as a base the cast to the interface
// yields null.
class MismatchManager final : public QuillborneFrameworkModule {
public:
    void Update(float, float) override {}
    void Shutdown() override {}
};

// No class of the derived name exists.
class IMissingManager {
public:
    virtual ~IMissingManager() = default;
    virtual void Nothing() = 0;
};

class FailingShutdownManager;
class IFailingShutdownManager {
public:
    virtual ~IFailingShutdownManager() = default;
};
class FailingShutdownManager final : public QuillborneFrameworkModule, public IFailingShutdownManager {
public:
    // Between High at 100 and Scene at 9, so a lowest-first shutdown meets the exception with a
    // module still to go.
    int Priority() const override { return 50; }
    void Update(float, float) override {}
    void Shutdown() override { throw std::runtime_error("boom"); }
};

// Creates a per-frame module from inside its own update.
class ISpawnerManager {
public:
    virtual ~ISpawnerManager() = default;
};
class SpawnerManager final : public QuillborneFrameworkModule, public ISpawnerManager {
public:
    // Ranks below High at 100, so the module created in Update belongs ahead of the one now
    // running.
    int Priority() const override { return 1; }
    bool NeedUpdate() const override { return true; }
    void Update(float, float) override
    {
        g_journal.push_back("Spawner.Update");
        // Only the first call in a test creates the module; later frames get the existing one.
        FrameworkBoot::GetModule<IHighProbeManager>();
    }
    void Shutdown() override {}
};

}  // namespace Quillborne::Framework::Testing

namespace Outside {
class IOutsideManager {
public:
    virtual ~IOutsideManager() = default;
    virtual int Answer() = 0;
};
class OutsideManager final : public Quillborne::Framework::QuillborneFrameworkModule, public IOutsideManager {
public:
    void Update(float, float) override {}
    void Shutdown() override {}
    int Answer() override { return 42; }
};
}  // namespace Outside

using namespace Quillborne::Framework;
using namespace Quillborne::Framework::Testing;

namespace {

class FrameworkBootTest : public ::testing::Test {
protected:
    // Runs once for the suite. The registrations outlast Shutdown, since later tests create
    // modules again without repeating this step. IMissingManager has no matching entry here, which
    // its lookup case depends on.
    static void SetUpTestSuite()
    {
        FrameworkBoot::RegisterModuleType<SceneProbeManager>();
        FrameworkBoot::RegisterModuleType<ShareProbeManager>();
        FrameworkBoot::RegisterModuleType<VibrationProbeManager>();
        FrameworkBoot::RegisterModuleType<ReviewProbeManager>();
        FrameworkBoot::RegisterModuleType<HighProbeManager>();
        FrameworkBoot::RegisterModuleType<DefaultProbeManager>();
        FrameworkBoot::RegisterModuleType<TimerProbeManager>();
        FrameworkBoot::RegisterModuleType<MismatchManager>();
        FrameworkBoot::RegisterModuleType<FailingShutdownManager>();
        FrameworkBoot::RegisterModuleType<SpawnerManager>();
        FrameworkBoot::RegisterModuleType<Outside::OutsideManager>();
    }
    // The previous test's TearDown writes Shutdown entries, so the journal must be emptied here.
    void SetUp() override { g_journal.clear(); }
    // Runs even when a test has already shut down, so Shutdown gets called on an empty list too.
    void TearDown() override { FrameworkBoot::Shutdown(); }

    static std::vector<std::string> ModuleNames()
    {
        std::vector<std::string> names;
        // A cross-cast from the module base to the unrelated IProbe base; modules that are not
        // probes are skipped.
        for (auto* module : FrameworkBoot::Modules())
            if (auto* probe = dynamic_cast<IProbe*>(module)) names.push_back(probe->Name());
        return names;
    }

    Quillborne::Testing::LogRecorder m_log;
};

}  // namespace

TEST_F(FrameworkBootTest, TheSameInterfaceAlwaysAnswersWithTheSameInstance)
{
    int before = SceneProbeManager::s_made;
    auto* first = FrameworkBoot::GetModule<ISceneProbeManager>();
    auto* second = FrameworkBoot::GetModule<ISceneProbeManager>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(SceneProbeManager::s_made, before + 1);
    EXPECT_TRUE(m_log.Errors().empty());
}

TEST_F(FrameworkBootTest, ModulesStandInDescendingPriorityAndEqualOnesInCreationOrder)
{
    // Default, the lowest, is requested first and Timer last, so the sorted result cannot come
    // from creation order alone.
    FrameworkBoot::GetModule<IDefaultProbeManager>();
    FrameworkBoot::GetModule<ISceneProbeManager>();
    FrameworkBoot::GetModule<IShareProbeManager>();
    FrameworkBoot::GetModule<IHighProbeManager>();
    FrameworkBoot::GetModule<IVibrationProbeManager>();
    FrameworkBoot::GetModule<IReviewProbeManager>();
    FrameworkBoot::GetModule<ITimerProbeManager>();

    // High (100) and Timer (30) lead, the four at 9 keep their creation order, and Default ends
    // the list.
    EXPECT_EQ(ModuleNames(), (std::vector<std::string>{"High", "Timer", "Scene", "Share", "Vibration", "Review", "Default"}));

    FrameworkBoot::Shutdown();
    // Exact reverse of the list above, so a module shuts down before those that rank ahead of it.
    EXPECT_EQ(g_journal, (std::vector<std::string>{"Default.Shutdown", "Review.Shutdown", "Vibration.Shutdown",
                                                   "Share.Shutdown", "Scene.Shutdown", "Timer.Shutdown",
                                                   "High.Shutdown"}));
    EXPECT_TRUE(FrameworkBoot::Modules().empty());
    EXPECT_TRUE(FrameworkBoot::UpdateModules().empty());
}

TEST_F(FrameworkBootTest, UpdateStepsOnlyPerFrameModulesHighestFirstWithTheTimesUnchanged)
{
    FrameworkBoot::Update(0.5f, 0.25f);  // nothing registered yet: nothing happens
    EXPECT_TRUE(g_journal.empty());

    FrameworkBoot::GetModule<IReviewProbeManager>();
    FrameworkBoot::GetModule<ISceneProbeManager>();
    FrameworkBoot::GetModule<IHighProbeManager>();
    FrameworkBoot::GetModule<ITimerProbeManager>();
    FrameworkBoot::Update(0.5f, 0.25f);
    EXPECT_EQ(g_journal, (std::vector<std::string>{"High.Update 0.500000 0.250000", "Timer.Update 0.500000 0.250000",
                                                   "Review.Update 0.500000 0.250000"}));
}

TEST_F(FrameworkBootTest, APerFrameModuleMadeDuringUpdateJoinsFromTheNextFrame)
{
    FrameworkBoot::GetModule<ISpawnerManager>();
    FrameworkBoot::Update(0.125f, 0.125f);
    // High was created during this frame and outranks the spawner, yet it is not updated until the
    // next call.
    EXPECT_EQ(g_journal, (std::vector<std::string>{"Spawner.Update"}));
    g_journal.clear();
    FrameworkBoot::Update(0.125f, 0.125f);
    EXPECT_EQ(g_journal, (std::vector<std::string>{"High.Update 0.125000 0.125000", "Spawner.Update"}));
}

TEST_F(FrameworkBootTest, LookupMistakesAreLoggedAndAnswerNull)
{
    struct Case {
        const char* name;
        std::function<bool()> call;  // true when the call returned a module
        std::vector<std::string> errors;
    };
    // In the first case the lookup logs the mistake and carries on, cutting the first character
    // whatever it is: SceneProbeManager becomes ceneProbeManager, which gives the second error.
    const std::vector<Case> cases = {
        {"a class, not an interface",
         [] { return FrameworkBoot::GetModule<SceneProbeManager>() != nullptr; },
         {"You must get module by interface, but 'Quillborne.Framework.Testing.SceneProbeManager' is not.",
          "Can not find Quillborne Framework module type 'Quillborne.Framework.Testing.ceneProbeManager'."}},
        {"no class of the derived name",
         [] { return FrameworkBoot::GetModule<IMissingManager>() != nullptr; },
         {"Can not find Quillborne Framework module type 'Quillborne.Framework.Testing.MissingManager'."}},
        {"outside the framework namespace",
         [] {
             // A wrong namespace is reported but does not stop the lookup, so this case still gets
             // its module and can call it.
             auto* module = FrameworkBoot::GetModule<Outside::IOutsideManager>();
             return module != nullptr && module->Answer() == 42;
         },
         {"You must get a Quillborne Framework module, but 'Outside.IOutsideManager' is not."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.Clear();
        bool found = c.call();
        EXPECT_EQ(found, std::string(c.name) == "outside the framework namespace");
        EXPECT_EQ(m_log.Errors(), c.errors);
    }
}

TEST_F(FrameworkBootTest, AModuleThatDoesNotImplementTheInterfaceIsKeptButNotReturned)
{
    EXPECT_EQ(FrameworkBoot::GetModule<IMismatchManager>(), nullptr);
    ASSERT_EQ(FrameworkBoot::Modules().size(), 1u);
    EXPECT_NE(dynamic_cast<MismatchManager*>(FrameworkBoot::Modules()[0]), nullptr);
    EXPECT_EQ(FrameworkBoot::GetModule<IMismatchManager>(), nullptr);
    EXPECT_EQ(FrameworkBoot::Modules().size(), 1u) << "the second request finds the registered module";
}

TEST_F(FrameworkBootTest, AFailingShutdownDoesNotKeepTheOtherModulesRunning)
{
    FrameworkBoot::GetModule<IHighProbeManager>();
    FrameworkBoot::GetModule<IFailingShutdownManager>();
    FrameworkBoot::GetModule<ISceneProbeManager>();
    FrameworkBoot::Shutdown();
    // Shutdown runs Scene (9), the failing module (50), then High (100); the High entry proves
    // that the exception did not end the loop.
    EXPECT_EQ(g_journal, (std::vector<std::string>{"Scene.Shutdown", "High.Shutdown"}));
    EXPECT_TRUE(m_log.Contains("boom"));
    EXPECT_TRUE(FrameworkBoot::Modules().empty());
}

TEST_F(FrameworkBootTest, ShutdownForgetsCachedModulesAndEmptiesTheReferencePool)
{
    struct Pooled : IReference {
        void Clear() override {}
    };
    // Leaves an object in the pool, so the zero count after Shutdown means something.
    ReferencePool::Release(ReferencePool::Acquire<Pooled>());
    int before = TimerProbeManager::s_made;
    auto* cached = FrameworkBoot::Cached<ITimerProbeManager>();
    EXPECT_EQ(FrameworkBoot::Cached<ITimerProbeManager>(), cached);
    EXPECT_NE(FrameworkBoot::Event(), nullptr);

    FrameworkBoot::Shutdown();
    EXPECT_EQ(ReferencePool::Count(), 0);
    ASSERT_NE(FrameworkBoot::Cached<ITimerProbeManager>(), nullptr);
    // One module came from the two Cached calls before Shutdown and one from the call after it. A
    // stale cached pointer would leave the count at before + 1.
    EXPECT_EQ(TimerProbeManager::s_made, before + 2) << "a fresh module, not the shut-down one";
    EXPECT_NE(FrameworkBoot::Event(), nullptr);
    // The timer and event modules, both created again after Shutdown.
    EXPECT_EQ(FrameworkBoot::Modules().size(), 2u);
}
