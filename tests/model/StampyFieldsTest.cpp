// The field table of a preset drives its every form: each field survives the
// row of table Stamps, the export record and the Pref_ mirror exactly as the
// table declares, and is lost exactly where the table says it is not kept.

#include "../storage/StorageFixture.h"

#include "common/Prefs.h"
#include "common/Strings.h"
#include "model/StampyFields.h"

namespace {

// A value for field number `i`: distinct from every other field's and from
// the type's zero. Booleans cannot be distinct: all are true, or only field
// `on`, so that a sweep over `on` tells every Boolean field apart.
void Distinct(qint64& v, int i, int) {
    v = 1000 + i;
}
void Distinct(double& v, int i, int) {
    v = i + 0.25;
}
void Distinct(bool& v, int i, int on) {
    v = on < 0 || i == on;
}
void Distinct(QString& v, int i, int) {
    v = QStringLiteral("value %1").arg(i);
}

Stampy EveryFieldSet(int on = -1) {
    Stampy s;
    int i = 0;
#define MQ_SET(member, type, column, role, position, form, pref) Distinct(s.member, i++, on);
    MQ_STAMPY_FIELDS(MQ_SET)
#undef MQ_SET
    return s;
}

int FieldCount() {
    int n = 0;
#define MQ_COUNT(member, type, column, role, position, form, pref) ++n;
    MQ_STAMPY_FIELDS(MQ_COUNT)
#undef MQ_COUNT
    return n;
}

class StampyFieldsTest : public StorageFixture {
protected:
    void SetUp() override {
        StorageFixture::SetUp();
        StartNew();
        ASSERT_TRUE(db().SQLExecute(QStringLiteral("delete from Stamps")));
    }
};

TEST_F(StampyFieldsTest, EveryFieldWithAColumnComesBackFromTheRow) {
    Stampy s = EveryFieldSet();
    s.ID = 0;
    ASSERT_EQ(s.SaveToStampTable(app, false), 0); // insert
    ASSERT_EQ(s.SaveToStampTable(app, false), 0); // update: the order goes in too
    Stampy back;
    ASSERT_EQ(back.SearchFromStampTable(app, s.ID), 0);
#define MQ_EXPECT_Stored(member) EXPECT_EQ(back.member, s.member) << #member;
#define MQ_EXPECT_Key(member) EXPECT_EQ(back.member, s.member) << #member;
#define MQ_EXPECT_Order(member) EXPECT_EQ(back.member, s.member) << #member;
#define MQ_EXPECT_NoColumn(member) EXPECT_EQ(back.member, decltype(back.member){}) << #member;
#define MQ_EXPECT_FIELD(member, type, column, role, position, form, pref) MQ_EXPECT_##role(member)
    MQ_STAMPY_FIELDS(MQ_EXPECT_FIELD)
#undef MQ_EXPECT_FIELD
#undef MQ_EXPECT_NoColumn
#undef MQ_EXPECT_Order
#undef MQ_EXPECT_Key
#undef MQ_EXPECT_Stored
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
}

TEST_F(StampyFieldsTest, EveryExportedFieldComesBackFromTheRecord) {
    Stampy s = EveryFieldSet();
    s.PicturePath = QStringLiteral("ORLIVE"); // a reference that means something here
    const auto fields = StampyModule::CheckPresetFile(StampyModule::ExportFileText(s).toUtf8());
    ASSERT_TRUE(fields.has_value());

    Stampy imported;
    imported.OrdreTri = 7;
    ASSERT_TRUE(imported.ImportStampyFromString(app, *fields))
        << messages().join('\n').toStdString();
    Stampy stored;
    ASSERT_EQ(stored.SearchFromStampTable(app, imported.ID), 0);
#define MQ_EXPECT_Value(member) EXPECT_EQ(imported.member, s.member) << #member;
#define MQ_EXPECT_Base64(member) EXPECT_EQ(imported.member, s.member) << #member;
#define MQ_EXPECT_Plain(member) EXPECT_EQ(imported.member, s.member) << #member;
#define MQ_EXPECT_KeyValue(member) EXPECT_NE(imported.member, s.member) << #member;
#define MQ_EXPECT_Reference(member) EXPECT_EQ(stored.member, s.member) << #member;
#define MQ_EXPECT_NotExported(member) EXPECT_EQ(imported.member, 7) << #member;
#define MQ_EXPECT_FIELD(member, type, column, role, position, form, pref) MQ_EXPECT_##form(member)
    MQ_STAMPY_FIELDS(MQ_EXPECT_FIELD)
#undef MQ_EXPECT_FIELD
#undef MQ_EXPECT_NotExported
#undef MQ_EXPECT_Reference
#undef MQ_EXPECT_KeyValue
#undef MQ_EXPECT_Plain
#undef MQ_EXPECT_Base64
#undef MQ_EXPECT_Value
}

// Swept once per field, so that two fields sharing one preference could not
// go unnoticed even where their values cannot be distinct.
TEST_F(StampyFieldsTest, EveryMirroredFieldComesBackFromItsOwnPreference) {
    int mirrored = 0;
#define MQ_COUNT_MIRRORED(member, type, column, role, position, form, pref)                        \
    mirrored += QByteArray(#pref) != "NoPref";
    MQ_STAMPY_FIELDS(MQ_COUNT_MIRRORED)
#undef MQ_COUNT_MIRRORED
    EXPECT_EQ(mirrored, 30);

    for (int on = 0; on < FieldCount(); ++on) {
        SCOPED_TRACE(on);
        const Stampy s = EveryFieldSet(on);
        Prefs prefs;
        s.CopyToAppPref(prefs);
        Stampy back;
        back.LoadFromAppPref(prefs);
#define MQ_EXPECT_MIRROR(member, type, column, role, position, form, pref)                         \
    if (QByteArray(#pref) != "NoPref") {                                                           \
        EXPECT_EQ(back.member, s.member) << #member;                                               \
    } else if (QByteArray(#member) != "StampyName") {                                              \
        EXPECT_EQ(back.member, decltype(back.member){}) << #member;                                \
    }
        MQ_STAMPY_FIELDS(MQ_EXPECT_MIRROR)
#undef MQ_EXPECT_MIRROR
        EXPECT_EQ(back.StampyName, Strings::kDefault());
    }
}

} // namespace
