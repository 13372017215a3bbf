// Reference counts and scene-object requirers.
#include "assets/requests/Reference.h"

#include "platform/engine/SceneObject.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Quillborne::Framework::Assets::Reference;

// The tests play the part of the callers: they take references by Retain or Hold, hand them to
// scene objects by Require, and call UpdateRequires themselves where the list is to be gathered.
class ReferenceTest : public EngineTest {
protected:
    // A reference as a caller holds it after `loads` loads.
    static void Hold(Reference& reference, int loads)
    {
        for (int i = 0; i < loads; ++i) reference.Retain();
    }

    bool LoggedText(const std::string& text) const
    {
        // The whole line has to match, not a part of it. Both calls of Logged must refer to the
        // same list.
        return std::any_of(Logged().begin(), Logged().end(), [&](const LogLine& line) { return line.text == text; });
    }
};

TEST_F(ReferenceTest, RetainAndReleaseCountHolders)
{
    Reference reference;
    EXPECT_TRUE(reference.IsUnused());
    Hold(reference, 2);
    EXPECT_EQ(reference.refCount(), 2);
    reference.Release();
    EXPECT_FALSE(reference.IsUnused());
    reference.Release();
    EXPECT_TRUE(reference.IsUnused());
}

TEST_F(ReferenceTest, ReleasingBelowZeroIsLoggedAndALaterHolderStillCounts)
{
    Reference reference;
    // The name is set first because the logged line is built from it.
    reference.name = "Assets/Res/UI/Main.vorplat";
    reference.Release();
    EXPECT_TRUE(LoggedText("Release: Assets/Res/UI/Main.vorplat refCount < 0"));
    // The count stays at 0 instead of going to -1, where the next Retain would only bring it back
    // to 0.
    EXPECT_EQ(reference.refCount(), 0);
    // The stray release must not eat the reference of the next holder.
    reference.Retain();
    EXPECT_FALSE(reference.IsUnused());
}

TEST_F(ReferenceTest, RequireHandsTheCallersReferenceToTheObject)
{
    Reference reference;
    Hold(reference, 1);
    Engine::SceneObject* holder = world().CreateObject("Holder");
    reference.Require(holder);
    // Still 1, not 2: the caller's reference becomes the list's, so the caller must not release it
    // any more.
    EXPECT_EQ(reference.refCount(), 1);
    EXPECT_EQ(reference.RequireCount(), 1u);

    // While the holder lives, gathering changes nothing.
    reference.UpdateRequires();
    EXPECT_EQ(reference.refCount(), 1);
    world().Destroy(holder);
    // Destroy is followed by a frame so that the object is really gone before the list looks at
    // it.
    Step();
    reference.UpdateRequires();
    EXPECT_TRUE(reference.IsUnused());
    EXPECT_FALSE(reference.HasRequires());
}

TEST_F(ReferenceTest, RequireOnAnUnheldReferenceTakesOneForTheList)
{
    Reference reference;
    reference.Require(world().CreateObject("Holder"));
    // There was no reference to hand over, so the count goes from 0 to 1 and the object still
    // keeps the asset.
    EXPECT_EQ(reference.refCount(), 1);
}

TEST_F(ReferenceTest, TwoHoldersKeepOneReferenceUntilBothAreGone)
{
    Reference reference;
    Hold(reference, 2);
    Engine::SceneObject* first = world().CreateObject("First");
    Engine::SceneObject* second = world().CreateObject("Second");
    reference.Require(first);
    reference.Require(second);
    // Two references went in and one is left: it stands for the whole list, however many objects
    // are on it, and the other was given back.
    EXPECT_EQ(reference.refCount(), 1);
    EXPECT_EQ(reference.RequireCount(), 2u);

    world().Destroy(first);
    Step();
    reference.UpdateRequires();
    // The list shrinks from 2 to 1, but its single reference stays until the last object is gone.
    EXPECT_EQ(reference.refCount(), 1);
    EXPECT_EQ(reference.RequireCount(), 1u);

    world().Destroy(second);
    Step();
    reference.UpdateRequires();
    EXPECT_TRUE(reference.IsUnused());
}

TEST_F(ReferenceTest, RequiringAgainWithoutAReferenceOfOneselfGivesNothingBack)
{
    Reference reference;
    Hold(reference, 1);
    reference.Require(world().CreateObject("First"));
    // The caller handed its only reference over already; the list's one must stay.
    reference.Require(world().CreateObject("Second"));
    EXPECT_EQ(reference.refCount(), 1);
    EXPECT_EQ(reference.RequireCount(), 2u);
}

TEST_F(ReferenceTest, ADestroyedRequirerBehindALiveHeadStaysUntilTheHeadGoes)
{
    Reference reference;
    Engine::SceneObject* head = world().CreateObject("Head");
    Engine::SceneObject* behind = world().CreateObject("Behind");
    reference.Require(head);
    reference.Require(behind);
    world().Destroy(behind);
    Step();
    reference.UpdateRequires();
    // The destroyed object still counts, because the live head in front of it keeps the gathering
    // from reaching it. RequireCount can therefore be higher than the number of living objects.
    EXPECT_EQ(reference.RequireCount(), 2u);

    world().Destroy(head);
    Step();
    // With the head gone, one call clears both entries and gives the list's reference back.
    reference.UpdateRequires();
    EXPECT_FALSE(reference.HasRequires());
    EXPECT_TRUE(reference.IsUnused());
}

TEST_F(ReferenceTest, DequireTakesTheObjectOffWithoutTouchingTheCount)
{
    Reference reference;
    Engine::SceneObject* holder = world().CreateObject("Holder");
    reference.Require(holder);
    reference.Dequire(holder);
    // The list is empty but its reference is still held, so the asset does not become unused in
    // the middle of a frame's work.
    EXPECT_EQ(reference.refCount(), 1);
    EXPECT_EQ(reference.RequireCount(), 0u);
    // The emptied list gives its reference back at the next gathering.
    reference.UpdateRequires();
    EXPECT_TRUE(reference.IsUnused());
}

TEST_F(ReferenceTest, RequireWithNoObjectChangesNothing)
{
    Reference reference;
    Hold(reference, 1);
    reference.Require(nullptr);
    // The caller's reference was not handed over, so the caller still has to release it.
    EXPECT_EQ(reference.refCount(), 1);
    EXPECT_FALSE(reference.HasRequires());
}

}  // namespace
