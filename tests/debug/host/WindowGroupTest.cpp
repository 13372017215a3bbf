// The page tree: paths, duplicates, type errors, lookups, selection and the forwarded calls.
#include "debug/host/WindowGroup.h"

#include "tests/debug/host/ProbeWindow.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Quillborne::DebugConsole::IWindow;
using Quillborne::DebugConsole::WindowGroup;
using Quillborne::DebugConsole::WindowGroupTypeError;
using Quillborne::DebugConsole::Testing::ProbeWindow;
using Names = std::vector<std::string>;

// GoogleTest builds a new fixture for each test, so `root` starts without members and the journal
// starts empty; no test relies on pages another one registered.
class WindowGroupTest : public EngineTest {
protected:
    // Hands ownership of the page to the tree and returns a plain pointer for later identity
    // checks, or null when the tree refuses the page. A refused page is already destroyed by then,
    // which is why its address is not handed out.
    IWindow* Add(std::string_view path, std::vector<std::string>* journal = nullptr, std::string name = {})
    {
        auto page = std::make_unique<ProbeWindow>(journal, std::move(name));
        // Taken before the move, because `page` is null once it has been passed on.
        IWindow* raw = page.get();
        return root.RegisterWindow(path, std::move(page)) ? raw : nullptr;
    }
    // Gives null both for a missing path and for a plain page, and throws where the path runs
    // through a plain page. Callers dereference the result at once, so they must have registered
    // something below that group first.
    WindowGroup* Group(std::string_view path) { return dynamic_cast<WindowGroup*>(root.GetWindow(path)); }

    // Before the tree: the pages note their end in it.
    std::vector<std::string> journal;
    WindowGroup root;
};

TEST_F(WindowGroupTest, PathsMakeGroupsOnDemandAndKeepOddNamesAsTheyAre)
{
    struct Case {
        std::vector<std::string> paths;
        Names rootNames;
        std::string groupPath;  // a group to look into, or empty
        Names groupNames;
    };
    const Case cases[] = {
        {{"Console"}, {"Console"}, "", {}},
        {{"Debug/Button", "Debug/Code"}, {"Debug"}, "Debug", {"Button", "Code"}},
        {{"A/B/C"}, {"A"}, "A/B", {"C"}},
        // The slash last is part of the page's name.
        {{"Debug/"}, {"Debug/"}, "", {}},
        // A leading slash files the page under a group with an empty name.
        {{"/X"}, {""}, "", {}},
        // Names compare exactly: these are two pages.
        {{"Console", "console"}, {"Console", "console"}, "", {}},
        {{"Console", "Debug/Button", "Billboard", "Debug/Code"}, {"Console", "Debug", "Billboard"}, "Debug", {"Button", "Code"}},
    };
    for (const Case& c : cases) {
        // A new tree for each row: "Console" stands in several rows and would be refused as a
        // duplicate in a shared one.
        WindowGroup tree;
        for (const std::string& path : c.paths) EXPECT_TRUE(tree.RegisterWindow(path, std::make_unique<ProbeWindow>())) << path;
        EXPECT_EQ(tree.GetWindowNames(), c.rootNames) << c.paths.front();
        // Only direct members count. The last row registers four pages but expects 3, since Button
        // and Code sit together inside Debug.
        EXPECT_EQ(tree.WindowCount(), static_cast<int>(c.rootNames.size()));
        for (const std::string& path : c.paths) EXPECT_NE(tree.GetWindow(path), nullptr) << path;
        // The "/X" row stops here too: its group's name is the empty text, which this table
        // already uses for "no group to look into".
        if (c.groupPath.empty()) continue;
        auto* group = dynamic_cast<WindowGroup*>(tree.GetWindow(c.groupPath));
        ASSERT_NE(group, nullptr) << c.groupPath;
        EXPECT_EQ(group->GetWindowNames(), c.groupNames);
    }
}

TEST_F(WindowGroupTest, ADuplicateNameWarnsWithThePathItsGroupSawAndKeepsTheFirstPage)
{
    IWindow* first = Add("Debug/Button", &journal, "first");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Add("Debug/Button", &journal, "second"), nullptr);
    EXPECT_NE(Add("Console", &journal, "c1"), nullptr);
    EXPECT_EQ(Add("Console", &journal, "c2"), nullptr);

    EXPECT_EQ(root.GetWindow("Debug/Button"), first);
    EXPECT_EQ(Group("Debug")->WindowCount(), 1);
    EXPECT_EQ(root.WindowCount(), 2);
    // The refused pages are gone; the kept ones are untouched.
    EXPECT_EQ(journal, (Names{"second.Gone", "c2.Gone"}));
    std::vector<std::string> warnings;
    // Other log lines may come in between, so only warnings are compared.
    for (const auto& line : Logged())
        if (line.type == Engine::LogType::Warning) warnings.push_back(line.text);
    // The first text says "Button", not "Debug/Button": each group passes on the path without its
    // own segment, so Debug sees only the rest.
    EXPECT_EQ(warnings, (Names{"Button Window Already Registered", "Console Window Already Registered"}));
}

TEST_F(WindowGroupTest, ASegmentNamingAPlainPageIsATypeErrorEverywhereAndAddsNothing)
{
    ASSERT_NE(Add("Console"), nullptr);
    ASSERT_NE(Add("Debug/Code"), nullptr);
    // The first path fails in the root itself, the second one level down inside Debug, so the
    // error must also come up through a nested group.
    for (const char* path : {"Console/Extra", "Debug/Code/Deeper"}) {
        try {
            (void)root.RegisterWindow(path, std::make_unique<ProbeWindow>());
            // Records a failure without leaving the test, so the other path is still tried.
            ADD_FAILURE() << path << " was accepted";
        } catch (const WindowGroupTypeError& error) {
            // The message names the segment at fault.
            const std::string segment = std::string(path).starts_with("Console") ? "Console" : "Code";
            EXPECT_NE(std::string(error.what()).find(segment), std::string::npos) << error.what();
        }
        // Lookup and selection throw as well; null and false are kept for names that are missing.
        EXPECT_THROW((void)root.GetWindow(path), WindowGroupTypeError) << path;
        EXPECT_THROW((void)root.SelectWindow(path), WindowGroupTypeError) << path;
    }
    EXPECT_EQ(root.GetWindowNames(), (Names{"Console", "Debug"}));
    EXPECT_EQ(Group("Debug")->GetWindowNames(), (Names{"Code"}));
}

TEST_F(WindowGroupTest, GetWindowFindsPagesByPathAndAnswersNullForWhatIsMissing)
{
    IWindow* console = Add("Console");
    IWindow* code = Add("Debug/Code");
    // Becomes a page of the root named "Debug/", next to the group "Debug" that the line before
    // created; the two names differ, so neither is a duplicate.
    IWindow* slashLast = Add("Debug/");
    IWindow* nested = Add("A/B/C");
    struct Case {
        const char* path;
        IWindow* expected;
    };
    // "A/B/C/" is a miss, not a type error: group B is asked for "C/", the last slash being part
    // of the name, and it holds only "C". A missing group, as in "Nothing/Code", also gives null.
    const Case cases[] = {
        {"Console", console}, {"Debug/Code", code}, {"Debug/", slashLast}, {"A/B/C", nested},
        {"Debug/Nothing", nullptr}, {"Nothing/Code", nullptr}, {"", nullptr}, {"console", nullptr},
        {"A/B/C/", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(root.GetWindow(c.path), c.expected) << c.path;
    // A group is a window itself, so a path that ends at one finds it.
    EXPECT_NE(dynamic_cast<WindowGroup*>(root.GetWindow("Debug")), nullptr);
}

TEST_F(WindowGroupTest, SelectWindowSelectsAlongThePathAndKeepsWhatItSelectedBeforeAMiss)
{
    Add("Console", &journal, "console");
    Add("Debug/Button", &journal, "button");
    Add("Debug/Code", &journal, "code");
    Add("Debug/Select", &journal, "select");
    WindowGroup* debug = Group("Debug");

    // Indices follow the order of registration: Console 0 and Debug 1 in the root; Button 0, Code
    // 1 and Select 2 in Debug.
    EXPECT_TRUE(root.SelectWindow("Debug/Select"));
    EXPECT_EQ(root.SelectedIndex, 1);
    EXPECT_EQ(debug->SelectedIndex, 2);
    EXPECT_EQ(debug->SelectedWindow(), root.GetWindow("Debug/Select"));

    EXPECT_TRUE(root.SelectWindow("Console"));
    EXPECT_EQ(root.SelectedIndex, 0);
    // The root finds Debug and moves from 0 to 1 before Debug fails to find "Nothing", so a false
    // result does not mean that the selection is unchanged.
    EXPECT_FALSE(root.SelectWindow("Debug/Nothing"));
    EXPECT_EQ(root.SelectedIndex, 1);  // made on the way, kept
    EXPECT_EQ(debug->SelectedIndex, 2);
    // These two miss at the first segment, so no index moves.
    EXPECT_FALSE(root.SelectWindow(""));
    EXPECT_FALSE(root.SelectWindow("Nothing"));
    EXPECT_EQ(root.SelectedIndex, 1);
    // Selecting tells no page.
    EXPECT_TRUE(journal.empty()) << journal.front();
}

TEST_F(WindowGroupTest, TheSelectedMemberReceivesEnterExitAndStayThroughNestedGroups)
{
    Add("Console", &journal, "console");
    Add("Debug/Button", &journal, "button");
    Add("Debug/Code", &journal, "code");
    // Sets both levels: the root forwards each call to Debug, which forwards it to Code. Console
    // and Button must stay silent.
    ASSERT_TRUE(root.SelectWindow("Debug/Code"));
    root.OnWindowEnter();
    root.OnWindowStay(0.125f, 0.25f);
    root.OnWindowExit();
    root.OnWindowDraw();  // a group draws nothing itself
    EXPECT_EQ(journal, (Names{"code.Enter", "code.Stay", "code.Exit"}));
}

TEST_F(WindowGroupTest, ASelectedIndexOutsideTheMembersSelectsNone)
{
    Add("Console", &journal, "console");
    Add("Billboard", &journal, "billboard");
    // The index starts at 0, so the page registered first is selected without any call to
    // SelectWindow.
    EXPECT_EQ(root.SelectedIndex, 0);
    EXPECT_EQ(root.SelectedWindow(), root.GetWindow("Console"));
    // With two members, -1 and 2 lie just outside the valid range 0 to 1. The index is a public
    // field that anyone may set, so the forwarded calls must cope with no selected page.
    for (int index : {-1, -100, 2, 7}) {
        root.SelectedIndex = index;
        EXPECT_EQ(root.SelectedWindow(), nullptr) << index;
        root.OnWindowEnter();
        root.OnWindowStay(0.125f, 0.125f);
        root.OnWindowExit();
    }
    EXPECT_TRUE(journal.empty());
    // Here even the initial index 0 is out of range.
    WindowGroup empty;
    EXPECT_EQ(empty.SelectedWindow(), nullptr);
    EXPECT_TRUE(empty.GetWindowNames().empty());
}

TEST_F(WindowGroupTest, DestroyTellsEveryMemberInOrderThenEmptiesTheListButKeepsTheNames)
{
    Add("Console", &journal, "console");
    Add("Debug/Button", &journal, "button");
    Add("Billboard", &journal, "billboard");
    // The root tells all its members before it frees its own pages, so "console.Gone" comes after
    // "billboard.Destroy".
    root.OnWindowDestroy();
    // The nested group empties itself when told, before the root goes on.
    EXPECT_EQ(journal, (Names{"console.Destroy", "button.Destroy", "button.Gone", "billboard.Destroy", "console.Gone",
                              "billboard.Gone"}));
    EXPECT_EQ(root.WindowCount(), 0);
    EXPECT_EQ(root.SelectedWindow(), nullptr);
    // After this call names and members no longer match: three names remain with no page behind
    // them, so a listed name is no proof that GetWindow finds something.
    EXPECT_EQ(root.GetWindowNames(), (Names{"Console", "Debug", "Billboard"}));
    EXPECT_EQ(root.GetWindow("Console"), nullptr);
}

}  // namespace
