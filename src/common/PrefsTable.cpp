/*
 * Turns the MQ_STORED_PREFS list into a constant array of entries and into typed access to the
 * matching Prefs members. Callers get an entry by walking the array or by find, then hand it to
 * get or set. Both go through WithMember, which compares the property name with every row until
 * one fits and passes that member to a visitor in its own type.
 */
#include "common/PrefsTable.h"

#include "common/Prefs.h"

#include <array>
#include <cstring>
#include <type_traits>

namespace PrefsTable {
namespace {

// Group A has no case and gets 0, so its columns count as present in a row of any width. A new
// group letter needs a case here, or it is treated the same way.
constexpr int MinColumns(char group) {
    switch (group) {
    case 'B':
        return 42;
    case 'C':
        return 44;
    case 'D':
        return 45;
    case 'E':
        return 54;
    case 'F':
        return 55;
    case 'G':
        return 58;
    case 'H':
        return 77;
    default:
        return 0;
    }
}

// #group[0] is the first character of the group's name as text, so B gives 'B' and a minimum of
// 42. Position 57 is still addressed by position, 58 by name.
#define MQ_PREF_ENTRY(name, type, initial, position, column, kind, group)                          \
    Entry{#name, column, position, position >= 58, Kind::kind, MinColumns(#group[0])},
constexpr std::array kEntries{MQ_STORED_PREFS(MQ_PREF_ENTRY)};
#undef MQ_PREF_ENTRY

// Typed access to the member that an entry names, generated from the same
// list so that the property name alone picks the member.
template <typename PrefsValue, typename Visitor>
void WithMember(const Entry& entry, PrefsValue& prefs, Visitor&& visit) {
// Expands to one comparison per preference. An entry whose property matches none of them leaves
// the visitor uncalled.
#define MQ_PREF_VISIT(name, type, initial, position, column, kind, group)                          \
    if (std::strcmp(entry.property, #name) == 0) {                                                 \
        visit(prefs.name);                                                                         \
        return;                                                                                    \
    }
    MQ_STORED_PREFS(MQ_PREF_VISIT)
#undef MQ_PREF_VISIT
}

} // namespace

const Entry* begin() {
    return kEntries.data();
}

const Entry* end() {
    return kEntries.data() + kEntries.size();
}

int count() {
    return static_cast<int>(kEntries.size());
}

const Entry* find(const QString& property) {
    for (const Entry& entry : kEntries) {
        if (property == QLatin1String(entry.property)) {
            return &entry;
        }
    }
    return nullptr;
}

QVariant get(const Prefs& prefs, const Entry& entry) {
    // Stays an invalid QVariant when the entry names no member.
    QVariant result;
    WithMember(entry, prefs, [&](const auto& member) { result = QVariant::fromValue(member); });
    return result;
}

void set(Prefs& prefs, const Entry& entry, const QVariant& value) {
    WithMember(entry, prefs, [&](auto& member) {
        using T = std::decay_t<decltype(member)>;
        // A value that does not convert to the member's type still overwrites it, with that type's
        // default: the text "abc" sets a qint64 member to 0.
        member = value.value<T>();
    });
}

} // namespace PrefsTable
