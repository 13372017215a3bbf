// The attribute registry: classes listed under their first attribute, once each, and created
// only as the base their attribute names.
#include "services/records/AttributeManager.h"

#include "services/records/AObjectDataRecord.h"
#include "services/records/AppDataAttribute.h"
#include "tests/services/records/RecordsFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Quillborne::Framework::Testing {
namespace {

// Checks how marked classes are listed by attribute and created by base. A library keeps its
// classes in the order they were marked, and a class's first attribute decides both the list it
// appears in and the base it may be created as. Tests fill a library of their own and add it to
// the shared AttributeManager, then query either the manager's lists or the library's classes. The
// attribute declared here names no base, so classes under it can be listed but not created.
class TableMark final : public Attribute<TableMark> {};

struct Table {};
struct Other {};
// Overrides the members with trivial bodies so that Create can make an instance; no test here
// loads or saves one.
class Record final : public AObjectDataRecord {
public:
    std::type_index DataType() const override { return typeid(int); }
    std::string KeyName() const override { return "k"; }
    void LoadData() override {}
    void SaveData() override {}
    void ResetData() override {}
    void DeleteData() override {}
};

std::vector<std::string> Names(const AttributeManager::TypeList& types)
{
    std::vector<std::string> names;
    // Keeps the order of the list, because the tests check order as well as content.
    for (const auto& type : types) names.emplace_back(type->Name());
    return names;
}

using AttributeManagerTest = RecordsTest;

TEST_F(AttributeManagerTest, AnAttributeKnowsItsOwnClass)
{
    EXPECT_EQ(AppDataAttribute().AttributeType(), std::type_index(typeid(AppDataAttribute)));
    // Binding to a const reference keeps the temporary alive to the end of the test, so the call
    // through the base class is valid.
    const BaseAttribute& base = TableMark();
    EXPECT_EQ(base.AttributeType(), std::type_index(typeid(TableMark)));
}

TEST_F(AttributeManagerTest, AClassIsListedUnderItsFirstAttributeOnlyInLibraryOrder)
{
    AttributeLibrary library("Quillborne.Tests");
    // Record carries both attributes with AppDataAttribute first, so it is listed there and is
    // absent from the TableMark list, which becomes Table, Other.
    library.Mark<Table>(TableMark()).Mark<Record>(AppDataAttribute(), TableMark()).Mark<Other>(TableMark());
    AttributeManager::Instance().Add(library);
    EXPECT_THAT(Names(AttributeManager::Instance().GetTypes<TableMark>()), ::testing::ElementsAre("Table", "Other"));
    EXPECT_THAT(Names(AttributeManager::Instance().GetTypes<AppDataAttribute>()), ::testing::ElementsAre("Record"));
    // An attribute type that nobody used gives an empty list, not an error.
    EXPECT_TRUE(AttributeManager::Instance().GetTypes(typeid(int)).empty());
}

TEST_F(AttributeManagerTest, AddingALibraryAgainListsNoClassTwice)
{
    AttributeLibrary library("Quillborne.Tests");
    library.Mark<Record>(AppDataAttribute());
    AttributeManager::Instance().Add(library);
    // The same library a second time must not double its entries, so adding it repeatedly does no
    // harm.
    AttributeManager::Instance().Add(library);
    EXPECT_EQ(AttributeManager::Instance().GetTypes<AppDataAttribute>().size(), 1u);
}

TEST_F(AttributeManagerTest, AClassIsCreatedOnlyAsTheBaseItsFirstAttributeNames)
{
    AttributeLibrary library("Quillborne.Tests");
    library.Mark<Record>(AppDataAttribute()).Mark<Other>(AppDataAttribute()).Mark<Table>(TableMark());
    // Indexes follow the marking order: 0 is Record, 1 is Other and 2 is Table.
    const auto& classes = library.Classes();
    EXPECT_NE(classes[0]->Create<AObjectDataRecord>(), nullptr);
    EXPECT_EQ(classes[0]->FullName(), "Quillborne.Framework.Testing.(anonymous namespace).Record");
    // The attribute names the right base, but Other does not derive from it, so creation answers
    // null instead of throwing.
    EXPECT_EQ(classes[1]->Create<AObjectDataRecord>(), nullptr) << "not a data record";
    EXPECT_EQ(classes[2]->Create<AObjectDataRecord>(), nullptr) << "its attribute creates nothing";
    EXPECT_TRUE(classes[0]->Carries<AppDataAttribute>());
    EXPECT_FALSE(classes[0]->Carries<TableMark>());
}

TEST_F(AttributeManagerTest, ANewRegistryHoldsOnlyTheFrameworkLibrary)
{
    AttributeLibrary library("Quillborne.Tests");
    library.Mark<Record>(AppDataAttribute());
    AttributeManager::Instance().Add(library);
    // Drops the registry that holds Record; the next Instance call works on a new one.
    AttributeManager::ResetInstance();
    // The two sizes agree only while every class of the framework library is listed under
    // AppDataAttribute. Marking a framework class with another first attribute would break this
    // check.
    EXPECT_EQ(AttributeManager::Instance().GetTypes<AppDataAttribute>().size(),
              AttributeLibrary::Framework().Classes().size());
}

}  // namespace
}  // namespace Quillborne::Framework::Testing
