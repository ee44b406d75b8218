#include "core/TheCommandLine.h"

#include "common/CounterRange.h"
#include "common/NumberText.h"

#include <QRegularExpression>

namespace {

const QString kOptionStart = QStringLiteral("--");
const QString kLetters = QStringLiteral("tdpsc");
constexpr QChar kValueSign = QLatin1Char('=');

bool IsOption(const QString& argument) {
    return argument.startsWith(kOptionStart);
}

bool StartsWithLetter(const QString& piece, QChar letter) {
    return !piece.isEmpty() && piece.at(0).toLower() == letter;
}

// "--" and one option letter, then the end of the argument, "=" or the
// blank that separates the letter from its value when a caller hands an
// option and its value as one argument ("--s 3"): anything glued to the
// letter would otherwise be read from its third character on, a path the
// caller never named ("--dout.pdf" as "ut.pdf").
bool IsKnownOption(const QString& argument) {
    const QString name = argument.mid(kOptionStart.size());
    if (name.isEmpty())
        return true; // "--" alone
    return kLetters.contains(name.at(0).toLower()) &&
           (name.size() == 1 || name.at(1) == kValueSign || name.at(1) == QLatin1Char(' '));
}

// The piece's value: from its third character on (the letter and the blank
// or "=" that follows it are skipped).
QString ValueOf(const QString& piece) {
    return piece.mid(2);
}

// Whether the piece of an option that takes no value ("p", or "--" alone)
// carries one.
bool HasValueItTakesNot(const QString& argument, const QString& piece) {
    if (argument == kOptionStart)
        return !piece.isEmpty();
    return StartsWithLetter(piece, QLatin1Char('p')) && !ValueOf(piece).isEmpty();
}

} // namespace

TheCommandLine::TheCommandLine(const QStringList& arguments) {
    // arguments[0] is the program; documents run up to the first option.
    qsizetype i = 1;
    for (; i < arguments.size() && !IsOption(arguments.at(i)); ++i) {
        Documents << arguments.at(i);
    }
    OptionArguments = arguments.mid(i);
    TheLaunchingCommand = OptionArguments.join(QLatin1Char(' '));
}

void TheCommandLine::Reset() {
    TheTabLaunchingCommand.clear();
    TheLaunchingCommand.clear();
    OptionArguments.clear();
    CurrentLine = -1;
}

void TheCommandLine::TheLaunchingCommandAnalyse() {
    TheTabLaunchingCommand.clear();
    // Each option takes the arguments after it as its value; a "--" inside an
    // argument is part of that argument, so a path such as
    // "report--final.pdf" is never cut into a shorter path and an option.
    for (const QString& argument : std::as_const(OptionArguments)) {
        if (IsOption(argument)) {
            TheTabLaunchingCommand << argument.mid(kOptionStart.size());
        } else if (!TheTabLaunchingCommand.isEmpty()) {
            QString& piece = TheTabLaunchingCommand.last();
            // "--d=" then "out.pdf": the value starts after the "=".
            const bool valueStarts = piece.size() == 2 && piece.at(1) == kValueSign;
            piece += valueStarts ? argument : QLatin1Char(' ') + argument;
        }
    }
    if (TheTabLaunchingCommand.isEmpty()) {
        return;
    }
    WithSelector = true;
    SilentMode = true;
    CheckOptions();
    if (!BadArgument.isEmpty())
        return; // a run that is refused sets no option
    for (const QString& piece : std::as_const(TheTabLaunchingCommand)) {
        ApplyPiece(piece);
    }
}

void TheCommandLine::CheckOptions() {
    // Every "--" argument starts a piece, in order.
    qsizetype piece = 0;
    for (const QString& argument : std::as_const(OptionArguments)) {
        if (!IsOption(argument))
            continue;
        if (!IsKnownOption(argument)) {
            BadArgument = argument;
            return;
        }
        const QString& read = TheTabLaunchingCommand.at(piece++);
        if (HasValueItTakesNot(argument, read)) {
            BadArgument = kOptionStart + read;
            return;
        }
    }
}

void TheCommandLine::ApplyPiece(const QString& piece) {
    if (StartsWithLetter(piece, QLatin1Char('p'))) {
        PrintDoc = true;
    }
    const QString value = ValueOf(piece);
    if (StartsWithLetter(piece, QLatin1Char('t'))) {
        ApplyPages(value);
    }
    if (StartsWithLetter(piece, QLatin1Char('d'))) {
        TheDestiPath = value;
        DestinationGiven = true;
    }
    if (StartsWithLetter(piece, QLatin1Char('s'))) {
        ChangeStamp = true;
        TheNewStampId = LeadingNumber(value);
    }
    if (StartsWithLetter(piece, QLatin1Char('c'))) {
        ChangeCounter = true;
        TheNewCounter = CounterRange::FromPlainDecimal(value).value_or(0);
        TheNewCounterText = value;
    }
}

void TheCommandLine::ApplyPages(const QString& value) {
    StampDoc = true;
    FirstPageToStamp = 0;
    LastPageToStamp = 0;
    // Only "t" alone (or followed by blanks) asks for every page; a value,
    // even one that reads as page 0, is a range of pages.
    StampEveryPage = value.trimmed().isEmpty();
    BadPages.clear();
    if (StampEveryPage) {
        return;
    }
    if (!IsPageRange(value))
        BadPages = value;
    const qsizetype dash = value.indexOf(QLatin1Char('-'));
    if (dash < 0) {
        FirstPageToStamp = LastPageToStamp = LeadingNumber(value.trimmed());
        return;
    }
    FirstPageToStamp = LeadingNumber(value.left(dash).trimmed());
    LastPageToStamp = LeadingNumber(value.mid(dash + 1).trimmed());
}

bool TheCommandLine::IsPageRange(const QString& value) {
    static const QRegularExpression range(QStringLiteral("^ *[0-9]+ *(- *[0-9]+ *)?$"));
    return range.match(value).hasMatch();
}

qint64 TheCommandLine::LeadingNumber(const QString& text) {
    return NumberText::LeadingInteger(text);
}
