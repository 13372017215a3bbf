/*
 * Checks the text names built from C++ types and the registry that finds and creates types by
 * those names, using a small class hierarchy declared here. Names flow from the type through
 * FullName into registration, and the same text then serves as the lookup key. The registry test
 * depends on its order: the lookup that expects null must run before Concrete is registered.
 */
#include "platform/reflect/TypeName.h"
#include "platform/reflect/TypeRegistry.h"

#include <gtest/gtest.h>

namespace Quillborne::Framework::Event {
struct Sample {
    // Makes Sample polymorphic, which the dynamic_cast from the created base pointer needs.
    virtual ~Sample() = default;
};
template <typename T>
struct Box : Sample {};
struct Concrete : Sample {};
struct Abstract : Sample {
    virtual void Run() = 0;
};
}  // namespace Quillborne::Framework::Event

using namespace Engine::Reflect;
namespace Q = Quillborne::Framework::Event;

TEST(TypeNameTest, FullNamesUsePointsAndSplitAtTheLastTopLevelPoint)
{
    EXPECT_EQ(FullName<Q::Sample>(), "Quillborne.Framework.Event.Sample");
    EXPECT_EQ(FullName<Q::Box<Q::Sample>>(), "Quillborne.Framework.Event.Box<Quillborne.Framework.Event.Sample>");
    // Points inside angle brackets do not count as the split; otherwise the short name would be
    // just "Sample>".
    EXPECT_EQ(NamespaceOf(FullName<Q::Box<Q::Sample>>()), "Quillborne.Framework.Event");
    EXPECT_EQ(ShortName<Q::Box<Q::Sample>>(), "Box<Quillborne.Framework.Event.Sample>");
    EXPECT_EQ(FullName<int>(), "int");
    EXPECT_EQ(NamespaceOf("int"), "");
    EXPECT_EQ(ShortNameOf("int"), "int");
}

TEST(TypeRegistryTest, OnlyRegisteredNamesCreateAndAbstractTypesHaveNoFactory)
{
    auto& registry = TypeRegistry<Q::Sample>::Instance();
    EXPECT_EQ(registry.Find("Quillborne.Framework.Event.Concrete"), nullptr);
    const auto& entry = registry.Register<Q::Concrete>();
    EXPECT_EQ(&registry.Register<Q::Concrete>(), &entry) << "registering twice keeps the first entry";
    const auto* found = registry.Find("Quillborne.Framework.Event.Concrete");
    ASSERT_EQ(found, &entry);
    auto made = found->create();
    EXPECT_NE(dynamic_cast<Q::Concrete*>(made.get()), nullptr);
    EXPECT_EQ(registry.Find(std::type_index(typeid(Q::Concrete))), &entry);

    const auto& abstract = registry.Register<Q::Abstract>();
    // An abstract class cannot be built, so its entry is kept with an empty create; test it before
    // calling.
    EXPECT_FALSE(abstract.create);
    EXPECT_EQ(registry.Find("Quillborne.Framework.Event.concrete"), nullptr) << "names match exactly";
}
