// Registering pages through the manager: argument checks, and the wake-up only for pages the
// tree took.
#include "debug/host/DebuggerManager.h"

#include "tests/debug/host/ProbeWindow.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Quillborne::DebugConsole::DebuggerManager;
using Quillborne::DebugConsole::IWindow;
using Quillborne::DebugConsole::WindowGroup;
using Quillborne::DebugConsole::WindowGroupTypeError;
using Quillborne::DebugConsole::Testing::ProbeWindow;
using Names = std::vector<std::string>;

using DebuggerManagerTest = EngineTest;

// The path is checked before the page: with both wrong, the second case still gets the path's
// message.
TEST_F(DebuggerManagerTest, AnEmptyPathOrAMissingPageIsRefusedWithItsMessageAndRegistersNothing)
{
    std::vector<std::string> journal;  // outlives the pages, which note their end in it
    DebuggerManager manager;
    struct Case {
        std::string path;
        bool withPage;
        std::string message;
    };
    const Case cases[] = {
        {"", true, "Path is invalid."},
        {"", false, "Path is invalid."},
        {"Console", false, "Debugger window is invalid."},
    };
    for (const Case& c : cases) {
        auto page = c.withPage ? std::make_unique<ProbeWindow>(&journal, "page") : nullptr;
        // The page has been moved into the call, so the throw destroys it. One case passes a page,
        // hence the single "page.Gone" in the journal at the end.
        try {
            (void)manager.RegisterDebuggerWindow(c.path, std::move(page));
            ADD_FAILURE() << "accepted '" << c.path << "'";
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
    // Refused calls must not leave a half-built entry in the tree.
    EXPECT_EQ(manager.DebuggerWindowRoot().WindowCount(), 0);
    EXPECT_EQ(journal, (Names{"page.Gone"}));  // never woken
}

// A duplicate path is no exception: the call returns null, logs a warning and destroys the page it
// was given. The page registered first stays in place.
TEST_F(DebuggerManagerTest, OnlyAnAcceptedPageIsWokenAndARefusedDuplicateIsDestroyedUnwoken)
{
    std::vector<std::string> journal;  // outlives the pages, which note their end in it
    DebuggerManager manager;
    const std::any args[] = {1, std::string("two")};

    auto first = std::make_unique<ProbeWindow>(&journal, "first");
    // The raw pointer is taken before the move empties first; it stays valid because the manager
    // keeps the accepted page.
    ProbeWindow* kept = first.get();
    EXPECT_EQ(manager.RegisterDebuggerWindow("Debug/Button", std::move(first), args), kept);
    EXPECT_EQ(kept->awakes, 1);
    EXPECT_EQ(kept->awakeArgs, 2u);

    EXPECT_EQ(manager.RegisterDebuggerWindow("Debug/Button", std::make_unique<ProbeWindow>(&journal, "second")), nullptr);
    // "second.Gone" is already noted here, so the refused page ended inside the call, and no
    // "second.Awake" comes before it.
    EXPECT_EQ(journal, (Names{"first.Awake", "second.Gone"}));
    EXPECT_EQ(manager.GetDebuggerWindow("Debug/Button"), kept);
    EXPECT_EQ(CountLogged(Engine::LogType::Warning), 1);
    // Calling back() on an empty log would be undefined, so the test stops here if nothing was
    // logged.
    ASSERT_FALSE(Logged().empty());
    // The warning names the last part of the path, "Button", not the whole "Debug/Button".
    EXPECT_EQ(Logged().back().text, "Button Window Already Registered");
}

// "Console" is a page and not a group, so nothing can be placed beneath it. The throw destroys the
// extra page unwoken and leaves the tree with its one entry.
TEST_F(DebuggerManagerTest, ATypeErrorEndsTheRegistrationBeforeTheWakeUp)
{
    std::vector<std::string> journal;  // outlives the pages, which note their end in it
    DebuggerManager manager;
    (void)manager.RegisterDebuggerWindow("Console", std::make_unique<ProbeWindow>(&journal, "console"));
    EXPECT_THROW((void)manager.RegisterDebuggerWindow("Console/Extra", std::make_unique<ProbeWindow>(&journal, "extra")),
                 WindowGroupTypeError);
    EXPECT_EQ(journal, (Names{"console.Awake", "extra.Gone"}));
    EXPECT_EQ(manager.DebuggerWindowRoot().GetWindowNames(), (Names{"Console"}));
}

TEST_F(DebuggerManagerTest, GetAndSelectGoThroughTheRootByPath)
{
    DebuggerManager manager;
    (void)manager.RegisterDebuggerWindow("Console", std::make_unique<ProbeWindow>());
    IWindow* button = manager.RegisterDebuggerWindow("Debug/Button", std::make_unique<ProbeWindow>());
    IWindow* code = manager.RegisterDebuggerWindow("Debug/Code", std::make_unique<ProbeWindow>());
    // Select is the third page of its group, so a group still showing its first page would fail
    // the check below.
    IWindow* select = manager.RegisterDebuggerWindow("Debug/Select", std::make_unique<ProbeWindow>());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(manager.GetDebuggerWindow("Debug/Code"), code);
    EXPECT_EQ(manager.GetDebuggerWindow("Debug/Nothing"), nullptr);
    EXPECT_EQ(manager.GetDebuggerWindow(""), nullptr);

    // Selecting by path sets the selection at both levels: the root moves to index 1, since
    // Console is 0 and Debug 1, and Debug moves to its Select page.
    EXPECT_TRUE(manager.SelectDebuggerWindow("Debug/Select"));
    WindowGroup& root = manager.DebuggerWindowRoot();
    EXPECT_EQ(root.SelectedIndex, 1);
    // SelectedWindow returns a general page, so the cast is what shows that the selected entry is
    // itself a group.
    auto* debug = dynamic_cast<WindowGroup*>(root.SelectedWindow());
    ASSERT_NE(debug, nullptr);
    EXPECT_EQ(debug->SelectedWindow(), select);
    EXPECT_FALSE(manager.SelectDebuggerWindow("Debug/Nothing"));
}

}  // namespace
