/*
 * Turns raw call stack entries into lines a person can read. CleanStack filters demangled frames
 * and keeps their order. CleanMangledFunction works on the compact form: it splits an entry at the
 * percent signs, has ParseParams translate the return and parameter codes, then turns the marker
 * characters in the name into keywords before it assembles the line. The functions keep no state
 * between calls, and malformed input gives a shorter or empty result instead of an error.
 */
#include "windows/StackCleaner.h"

#include <utility>
#include <vector>

namespace StackCleaner {

namespace {

// Frames every report shares: the program's start and the event loop.
bool IsStartOrLoopFrame(const QString& frame) {
    static const QStringList exact = {QStringLiteral("_start"), QStringLiteral("main"),
                                      QStringLiteral("__libc_start_main"),
                                      QStringLiteral("__libc_start_call_main")};
    // The opening parenthesis belongs to each prefix: "main(int, char**)" matches, but
    // "mainWindow()" does not. Frames without a parameter list are covered by the exact names
    // above.
    static const QStringList prefixes = {
        QStringLiteral("main("),
        QStringLiteral("QCoreApplication::exec("),
        QStringLiteral("QGuiApplication::exec("),
        QStringLiteral("QApplication::exec("),
        QStringLiteral("QEventLoop::exec("),
        QStringLiteral("QEventLoop::processEvents("),
        QStringLiteral("App::Run("),
    };
    if (exact.contains(frame))
        return true;
    for (const QString& prefix : prefixes) {
        if (frame.startsWith(prefix))
            return true;
    }
    return false;
}

// The start frames of the compact form: the runtime module's registration
// of the application object and its run loop (whatever the module's name),
// the making of the application and the main entry in its two spellings.
bool IsDropped(const QString& entry) {
    static const QStringList dropped = {QStringLiteral("_NewAppInstance"), QStringLiteral("_Main"),
                                        QStringLiteral("% main")};
    return dropped.contains(entry) ||
           entry.endsWith(QLatin1String("._RuntimeRegisterAppObject%%o<Application>")) ||
           entry.endsWith(QLatin1String("._RuntimeRun"));
}

// A character that is not a digit counts as 0, so a malformed size such as "ix" reads "int0" and
// parsing goes on.
int DigitValue(QChar c) {
    return c.isDigit() ? c.digitValue() : 0;
}

} // namespace

QStringList CleanStack(const QStringList& frames) {
    QStringList lines;
    for (const QString& frame : frames) {
        if (!frame.isEmpty() && !IsStartOrLoopFrame(frame))
            lines << frame;
    }
    return lines;
}

// Reads one character at a time; `pending` remembers a code whose size, class name or dimension
// count is still to come. For "A1s", 'A' sets Array, '1' records one dimension for position 0, 's'
// adds "string", and the pass after the loop makes it "string()". Unrecognised codes are skipped.
QStringList ParseParams(const QString& codes) {
    enum class Pending { None, Signed, Unsigned, Object, Real, Array };
    QStringList names;
    // Array and by-reference marks come before the type they modify, so each is stored with the
    // index the next name will get and applied once the names are known.
    std::vector<std::pair<qsizetype, int>> arrays; // position, dimensions
    std::vector<qsizetype> byRef;                  // position
    Pending pending = Pending::None;
    QString className;
    for (const QChar c : codes) {
        switch (pending) {
        case Pending::None:
            if (c == u'i')
                pending = Pending::Signed;
            else if (c == u'u')
                pending = Pending::Unsigned;
            else if (c == u'o')
                pending = Pending::Object;
            else if (c == u'f')
                pending = Pending::Real;
            else if (c == u'A')
                pending = Pending::Array;
            else if (c == u'b')
                names << QStringLiteral("boolean");
            else if (c == u's')
                names << QStringLiteral("string");
            else if (c == u'c')
                names << QStringLiteral("color");
            else if (c == u'&')
                byRef.push_back(names.size());
            break;
        case Pending::Object:
            // The name between the angle brackets is collected until '>' arrives: "o<Point>" gives
            // "Point". A name that is never closed adds nothing.
            if (c == u'>') {
                names << className;
                className.clear();
                pending = Pending::None;
            } else if (c != u'<') {
                className += c;
            }
            break;
        case Pending::Signed:
        case Pending::Unsigned:
            // The digit is a size in bytes and the name shows bits: "i8" gives "int64", "u1" gives
            // "uint8".
            names << (pending == Pending::Signed ? QStringLiteral("int") : QStringLiteral("uint")) +
                         QString::number(DigitValue(c) * 8);
            pending = Pending::None;
            break;
        case Pending::Real:
            if (c == u'4')
                names << QStringLiteral("single");
            else if (c == u'8')
                names << QStringLiteral("double");
            pending = Pending::None;
            break;
        case Pending::Array:
            arrays.emplace_back(names.size(), DigitValue(c));
            pending = Pending::None;
            break;
        }
    }
    // A mark whose name never came addresses nothing: it is passed over.
    for (const auto& [position, dimensions] : arrays) {
        // One comma fewer than the dimensions: "A2i8" gives "int64(,)". The lower bound of 0 keeps
        // a count of 0 from asking for a negative number of commas.
        if (position < names.size())
            names[position] += QLatin1Char('(') +
                               QString(qMax(dimensions - 1, 0), QLatin1Char(',')) +
                               QLatin1Char(')');
    }
    for (const qsizetype position : byRef) {
        if (position < names.size())
            names[position].prepend(QStringLiteral("byref "));
    }
    return names;
}

// For "Point.Scale%f8%o<Point>f8" the return type is "double" and the parameters are "Point" and
// "double". The first equals the name's part before the dot, so it is removed, and the line reads
// "Function Point.Scale( double ) as double".
QString CleanMangledFunction(const QString& entry) {
    // This test needs the whole entry, since one of the dropped endings itself contains percent
    // signs.
    if (IsDropped(entry))
        return QString();
    const QStringList parts = entry.split(QLatin1Char('%'));
    if (parts.size() < 3)
        return QString();
    QString name = parts.at(0);
    QString returnType;
    if (!parts.at(1).isEmpty()) {
        const QStringList returned = ParseParams(parts.at(1));
        if (!returned.isEmpty())
            returnType = returned.last();
    }
    QStringList params = ParseParams(parts.at(2));
    // With this marker the first parameter is kept and labelled, even when its type equals the
    // name's first part; the removal of the instance object is the other branch.
    if (name.contains(QLatin1Char('$'))) {
        if (!params.isEmpty())
            params.first().prepend(QStringLiteral("extends "));
        name.remove(QLatin1Char('$'));
    } else if (!params.isEmpty() && name.section(QLatin1Char('.'), 0, 0) == params.first()) {
        params.removeFirst(); // the object of an instance member
    }
    // "Box.Width=%%o<Box>i4" loses its "Box" parameter above, gets "assigns int32" here and ends
    // as "Sub Box.Width( assigns int32 )".
    if (name.contains(QLatin1Char('='))) {
        if (!params.isEmpty())
            params.last().prepend(QStringLiteral("assigns "));
        name.remove(QLatin1Char('='));
    }
    if (name.contains(QLatin1Char('*'))) {
        if (!params.isEmpty())
            params.last().prepend(QStringLiteral("paramarray "));
        name.remove(QLatin1Char('*'));
    }
    QString kind;
    // The event marker takes precedence over the return type, which otherwise separates a Function
    // from a Sub.
    if (name.contains(QLatin1Char('#'))) {
        kind = QStringLiteral("Event");
        name.remove(QLatin1Char('#'));
    } else {
        kind = returnType.isEmpty() ? QStringLiteral("Sub") : QStringLiteral("Function");
    }
    QString line = kind + QLatin1Char(' ') + name;
    line += params.isEmpty()
                ? QStringLiteral("()")
                : QStringLiteral("( ") + params.join(QStringLiteral(", ")) + QStringLiteral(" )");
    if (!returnType.isEmpty())
        line += QStringLiteral(" as ") + returnType;
    return line;
}

} // namespace StackCleaner
