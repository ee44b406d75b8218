#include "core/TheCommandLine.h"

#include "common/NumberText.h"

namespace {

const QString kOptionStart = QStringLiteral("--");

bool IsOption(const QString& argument) {
    return argument.startsWith(kOptionStart);
}

bool StartsWithLetter(const QString& piece, QChar letter) {
    return !piece.isEmpty() && piece.at(0).toLower() == letter;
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

TheCommandLine TheCommandLine::FromText(const QString& launchingCommand) {
    return TheCommandLine(launchingCommand.split(QLatin1Char(' ')));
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
        if (IsOption(argument))
            TheTabLaunchingCommand << argument.mid(kOptionStart.size());
        else if (!TheTabLaunchingCommand.isEmpty())
            TheTabLaunchingCommand.last() += QLatin1Char(' ') + argument;
    }
    if (TheTabLaunchingCommand.isEmpty()) {
        return;
    }
    WithSelector = true;
    SilentMode = true;
    for (const QString& piece : std::as_const(TheTabLaunchingCommand)) {
        ApplyPiece(piece);
    }
}

void TheCommandLine::ApplyPiece(const QString& piece) {
    if (piece.compare(QLatin1String("p"), Qt::CaseInsensitive) == 0) {
        PrintDoc = true;
    }
    const QString value = piece.mid(2);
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
        TheNewCounter = LeadingNumber(value);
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
    if (StampEveryPage) {
        return;
    }
    const qsizetype dash = value.indexOf(QLatin1Char('-'));
    if (dash < 0) {
        FirstPageToStamp = LastPageToStamp = LeadingNumber(value);
        return;
    }
    FirstPageToStamp = LeadingNumber(value.left(dash));
    LastPageToStamp = LeadingNumber(value.mid(dash + 1));
}

qint64 TheCommandLine::LeadingNumber(const QString& text) {
    return NumberText::LeadingInteger(text);
}
