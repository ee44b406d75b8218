#include "model/Stampy.h"

#include "common/Prefs.h"
#include "common/Strings.h"
#include "model/CustomPic.h"
#include "model/StampDateTime.h"

#include <QLocale>

namespace {

// The mirror column of StampyFields.h names a Pref_ member or NoPref; both
// are looked up in this scope, so that a field without a preference copies
// nothing.
struct NoPrefTag {};
struct Mirror : Prefs {
    static constexpr NoPrefTag NoPref{};
};

template <class Member, class Value>
void ToPref(Prefs& prefs, Member Prefs::*pref, const Value& v) {
    prefs.*pref = v;
}
template <class Value> void ToPref(Prefs&, const NoPrefTag*, const Value&) {}

template <class Member, class Value>
void FromPref(const Prefs& prefs, Member Prefs::*pref, Value& v) {
    v = prefs.*pref;
}
template <class Value> void FromPref(const Prefs&, const NoPrefTag*, Value&) {}

} // namespace

void Stampy::CopyToAppPref(Prefs& prefs) const {
#define MQ_TO_PREF(member, type, column, role, position, form, pref)                               \
    ToPref(prefs, &Mirror::pref, member);
    MQ_STAMPY_FIELDS(MQ_TO_PREF)
#undef MQ_TO_PREF
}

void Stampy::LoadFromAppPref(const Prefs& prefs) {
#define MQ_FROM_PREF(member, type, column, role, position, form, pref)                             \
    FromPref(prefs, &Mirror::pref, member);
    MQ_STAMPY_FIELDS(MQ_FROM_PREF)
#undef MQ_FROM_PREF
    StampyName = Strings::kDefault();
}

QString Stampy::StampyPicName() const {
    return QStringLiteral("Stampy_") + QString::number(ID) + QStringLiteral(".png");
}

// The preset's counter and the counter preference advance each from its own
// value, so a difference between them stays as it was.
void Stampy::IncrementCounter(Prefs& prefs) {
    if (!CounterAutoIncrement)
        return;
    ++Counter;
    ++prefs.Pref_Counter;
}

// Stamps print the moment the program holds, not the clock's.
QString Stampy::GetFormattedDate(const QDateTime& d) const {
    return StampDateTime::Date(d, DateSetting);
}

QString Stampy::GetFormattedTime(const QDateTime& d) const {
    return StampDateTime::Time(d, TimeSetting);
}

void Stampy::WriteInto(CustomPic& stamp, const QDateTime& d) const {
    stamp.StampyId = ID;
    stamp.TheText = TheText;
    stamp.ThePrefix = CounterPrefix;
    stamp.TheSuffix = CounterSuffix;
    stamp.TheDate = GetFormattedDate(d);
    stamp.TheTime = GetFormattedTime(d);
}
