#pragma once

// The date and the time that stamps print, in the forms of the user's locale:
// three date forms (0 short, 1 long, 2 abbreviated) and two time forms
// (0 short, 1 long, with seconds). Every caption and every stamp formats
// through here, so that the editor shows what the stamps print.

#include <QDateTime>
#include <QString>

namespace StampDateTime {

// The date of `d` in form 0, 1 or 2; empty for any other form.
QString Date(const QDateTime& d, qint64 form);
// The time of `d` in form 0 or 1; empty for any other form.
QString Time(const QDateTime& d, qint64 form);

} // namespace StampDateTime
