#include "core/TheCommandLine.h"

#include "common/NumberText.h"

namespace {

const QString kSeparator = QStringLiteral("--");

bool StartsWithLetter(const QString& piece, QChar letter) {
    return !piece.isEmpty() && piece.at(0).toLower() == letter;
}

} // namespace

TheCommandLine::TheCommandLine(const QStringList& arguments) {
    // arguments[0] is the program; documents run up to the first "--" option.
    qsizetype i = 1;
    for (; i < arguments.size() && !arguments.at(i).startsWith(kSeparator); ++i) {
        Documents << arguments.at(i);
    }
    for (; i < arguments.size(); ++i) {
        if (!TheLaunchingCommand.isEmpty()) {
            JoinBlanks << TheLaunchingCommand.size();
            TheLaunchingCommand += QLatin1Char(' ');
        }
        TheLaunchingCommand += arguments.at(i);
    }
}

TheCommandLine TheCommandLine::FromText(const QString& launchingCommand) {
    TheCommandLine line;
    line.TheLaunchingCommand = launchingCommand;
    return line;
}

void TheCommandLine::Reset() {
    TheTabLaunchingCommand.clear();
    TheLaunchingCommand.clear();
    JoinBlanks.clear();
    CurrentLine = -1;
}

void TheCommandLine::TheLaunchingCommandAnalyse() {
    TheTabLaunchingCommand.clear();
    const qsizetype first = TheLaunchingCommand.indexOf(kSeparator);
    if (first < 0) {
        return;
    }
    qsizetype start = first + kSeparator.size();
    while (true) {
        const qsizetype next = TheLaunchingCommand.indexOf(kSeparator, start);
        qsizetype end = next < 0 ? TheLaunchingCommand.size() : next;
        // Only the one blank that the joining put before the next argument
        // goes; blanks the caller typed stay.
        if (end > start && JoinBlanks.contains(end - 1)) {
            --end;
        }
        TheTabLaunchingCommand << TheLaunchingCommand.mid(start, end - start);
        if (next < 0) {
            break;
        }
        start = next + kSeparator.size();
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
