#pragma once

// Version numbers of the program as the update server announces them, and
// their order. A version is compared component by component as integers
// ("2.1.10" is above "2.1.9"; a missing component counts as 0, so "2.1.3"
// equals "2.1.3.0"). A version written without dots in exactly four digits
// is the legacy form of four one-digit components ("2130" is 2.1.3.0); any
// other undotted number is a single component.

#include <QString>

#include <optional>
#include <vector>

namespace Version {

// The components of `text` (blanks around it ignored); std::nullopt when it is
// no version: empty, a component that is not all digits, or too long.
std::optional<std::vector<long>> Parse(const QString& text);

// <0, 0 or >0 as a is below, equal to or above b.
int Compare(const std::vector<long>& a, const std::vector<long>& b);

// True only when both are versions and `candidate` is strictly above
// `current`.
bool IsNewer(const QString& candidate, const QString& current);

} // namespace Version
