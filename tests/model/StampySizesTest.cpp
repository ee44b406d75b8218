// Named stamp sizes: the built-in table, name resolution, and the custom
// sizes' table written whole or not at all.

#include "../storage/StorageFixture.h"

namespace {

using namespace StampySizesModule;

using StampySizesTest = StorageFixture;

// Built-in names win over custom ones, so the custom "A4" of 1 x 2 is passed over. Case is
// ignored, and of "Label" and "label" the first created is taken. A name that is unknown or empty
// gives the size of 57mm X 21mm.
TEST_F(StampySizesTest, NamesResolveToPoints) {
    CreateCustomSize(QStringLiteral("A4"), 1, 2);
    CreateCustomSize(QStringLiteral("Label"), 200, 100);
    CreateCustomSize(QStringLiteral("label"), 300, 150);
    // Sizes are whole points, 72 to the inch: 36 mm is 36 / 25.4 * 72 = 102.05, so 102. Rounding
    // does not give every value, since 21 mm is 59.53 points and stands as 59.
    const struct {
        const char* name;
        qint64 width;
        qint64 height;
    } cases[] = {{"100 x 100", 100, 100},  {"36mm x 12mm", 102, 34}, {"43mm x 28mm", 122, 79},
                 {"57mm X 21mm", 162, 59}, {"57mm x 21mm", 162, 59}, {"a4", 595, 842},
                 {"B5", 499, 709},         {"Legal US", 612, 1008},  {"Lettre US", 612, 792},
                 {"LABEL", 200, 100},      {"nothing", 162, 59},     {"", 162, 59}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetSizeFromName(QString::fromUtf8(c.name));
        EXPECT_EQ(TamponWidth, c.width);
        EXPECT_EQ(TamponHeight, c.height);
    }
    EXPECT_EQ(FindCustomSize(QStringLiteral("LABEL")), 1);
    EXPECT_EQ(FindCustomSize(QStringLiteral("none")), -1);
}

TEST_F(StampySizesTest, BuiltInIndexOutsideTheTableChangesNothing) {
    // Index 4 is A4, which sets a known size. The loop then tries the nearest index on either side
    // of the valid range 0 to 7, and A4 must remain.
    BuiltInSize_GetSizeFrom(4);
    for (qint64 index : {-1, 8}) {
        BuiltInSize_GetSizeFrom(index);
        EXPECT_EQ(TamponWidth, 595);
        EXPECT_EQ(TamponHeight, 842);
    }
    EXPECT_EQ(BuiltInSizeArray.size(), 8);
    EXPECT_EQ(BuiltInSizeArray.at(3), QStringLiteral("57mm X 21mm"));
}

// The index counts from 0 and is the place in CustomSizesArray, so the fourth size gets 3.
TEST_F(StampySizesTest, CreateReturnsTheNewIndex) {
    EXPECT_EQ(CreateCustomSize(QStringLiteral("a"), 1, 1), 0);
    CreateCustomSize(QStringLiteral("b"), 1, 1);
    CreateCustomSize(QStringLiteral("c"), 1, 1);
    EXPECT_EQ(CreateCustomSize(QStringLiteral("d"), 1, 1), 3);
}

TEST_F(StampySizesTest, SaveAndLoadMirrorTheList) {
    StartNew();
    ASSERT_TRUE(LoadCustomSize(app));
    ASSERT_EQ(CustomSizesArray.size(), 2u);
    CreateCustomSize(QStringLiteral("Wide"), 400, 50);
    ASSERT_TRUE(SaveCustomSize(app));
    // Removes the first size from memory only; the next save has to carry the removal into the
    // table.
    CustomSizesArray.erase(CustomSizesArray.begin());
    ASSERT_TRUE(SaveCustomSize(app));
    ASSERT_TRUE(LoadCustomSize(app));
    ASSERT_EQ(CustomSizesArray.size(), 2u);
    EXPECT_EQ(CustomSizesArray[0]->TheName, QStringLiteral("5 * 5"));
    EXPECT_EQ(CustomSizesArray[1]->TheWidth, 400);
    // Saving numbers the rows afresh. Three sizes were stored before, and had the two left kept
    // their old rows, the Ids would be 2 and 3.
    auto ids = db().SQLSelect(QStringLiteral("select Id from CustomSize order by Id"));
    EXPECT_EQ(ids->IntegerValue(1), 1);
    ids->MoveNext();
    EXPECT_EQ(ids->IntegerValue(1), 2);

    // An empty list is a valid one to save: it empties the table, and loading no rows still
    // succeeds.
    CustomSizesArray.clear();
    ASSERT_TRUE(SaveCustomSize(app));
    ASSERT_TRUE(LoadCustomSize(app));
    EXPECT_TRUE(CustomSizesArray.empty());
    EXPECT_FALSE(db().InTransaction());
}

// A failed insert leaves the stored sizes as they were, with no transaction
// left open to be committed by someone else.
TEST_F(StampySizesTest, FailedSaveKeepsTheStoredSizes) {
    StartNew();
    ASSERT_TRUE(LoadCustomSize(app));
    // Only "Bad" is refused, and it stands last in the list after the two loaded sizes, so the
    // save fails after its work has begun. The count of 2 at the end shows that this work was
    // rolled back.
    ASSERT_TRUE(db().SQLExecute(QStringLiteral(
        "create trigger refuse before insert on CustomSize when new.TheName = 'Bad' begin "
        "select raise(abort, 'refused'); end")));
    CreateCustomSize(QStringLiteral("Bad"), 1, 1);
    EXPECT_FALSE(SaveCustomSize(app));
    EXPECT_EQ(messages().last(), QStringLiteral("refused"));
    EXPECT_FALSE(db().InTransaction());
    EXPECT_EQ(Count(QStringLiteral("CustomSize")), 2);
}

} // namespace

namespace {

// Every piece of the model's module state starts again from nothing.
TEST_F(StampySizesTest, ResetModuleStatePutsEveryModuleBackToItsStart) {
    auto preset = std::make_shared<Stampy>();
    StampyModule::TheStampies = {preset};
    StampyModule_Shared::TheCurrentStamp = preset;
    StampySizesModule::CreateCustomSize(QStringLiteral("wide"), 300, 20);
    // Emptied so that the reset has to fill the table again; otherwise the check for 8 entries
    // would pass without it.
    StampySizesModule::BuiltInSizeArray.clear();
    // Sets the current size to 300 x 20, so that the zeros expected below can only come from the
    // reset.
    StampySizesModule::SetSizeFromName(QStringLiteral("wide"));

    StampyModule::ResetModuleState();
    EXPECT_TRUE(StampyModule::TheStampies.empty());
    EXPECT_EQ(StampyModule_Shared::TheCurrentStamp, nullptr);
    EXPECT_TRUE(StampySizesModule::CustomSizesArray.empty());
    EXPECT_EQ(StampySizesModule::BuiltInSizeArray.size(), 8);
    EXPECT_EQ(StampySizesModule::TamponWidth, 0);
    EXPECT_EQ(StampySizesModule::TamponHeight, 0);
}

} // namespace
