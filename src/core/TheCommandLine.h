#pragma once

// The launch command line and the options it asks for. Another program starts
// Marquillo as
//     marquillo [document.pdf ...] --t 2-4 --d /path/out.pdf --p --s ID --c N
// The options begin at the first argument that starts with "--"; the
// arguments before it are the documents handed to the program. An option is
// an argument that starts with "--"; its piece is that argument without the
// "--", followed by every later argument up to the next one that starts with
// "--", each after one blank (so an unquoted path with blanks is read
// whole): "--d out.pdf --p" gives "d out.pdf" and "p", "--d my out.pdf"
// gives "d my out.pdf". A "--" anywhere else in an argument belongs to it:
// "--d report--final.pdf" is the path "report--final.pdf". The option
// arguments joined by one blank are TheLaunchingCommand, for the log.
//
// An option argument is "--" and one option letter (case ignored), followed
// by the end of the argument, or by "=" or a blank and the start of its
// value ("--d=out.pdf" and the one argument "--d out.pdf" are "--d"
// "out.pdf"); "--" alone marks command-line mode and takes no value:
//   p       print after saving; it takes no value
//   t [a[-b]] stamp pages a to b (one number: that page; none: the first page
//           and then every following page). A page outside the document,
//           page 0 included, is skipped: "--t 0" names page 0, which no
//           document has, never the whole document. Any other value ("1,3",
//           "1;3", "abc", "2-", "-4") is refused: BadPages names it
//   d path  save the document to that file
//   s id    make the preset with that ID current (the decimal number the
//           value starts with)
//   c n     set the current preset's counter: a plain decimal number, its
//           fraction cut off ("12.9" gives 12)
// Any other argument that starts with "--" ("--debug", "--dout.pdf": never
// read as "d" and the path "ut.pdf"), a value after "--p" or after "--"
// alone, is refused: BadArgument names the first such argument, and the run
// does nothing but say so. A later piece of the same letter wins.
//
// The class is plain data plus the parser, so it is tested without the
// application object.

#include <QString>
#include <QStringList>
#include <QtGlobal>

class TheCommandLine {
public:
    // From the program's arguments (argv, program path first).
    explicit TheCommandLine(const QStringList& arguments);

    // Parses the option arguments into TheTabLaunchingCommand and the option
    // fields.
    void TheLaunchingCommandAnalyse();
    // Empties the pieces, the option arguments and the command text and sets
    // CurrentLine to -1.
    void Reset();

    // The documents named before the options, in order.
    QStringList Documents;
    // The option arguments joined by one blank ("--t 2-4 --p").
    QString TheLaunchingCommand;
    // One piece per option, in order.
    QStringList TheTabLaunchingCommand;
    bool ChangeStamp = false;
    bool ChangeCounter = false;
    bool StampDoc = false;
    qint64 TheNewCounter = 0;
    // The value of the last "c" option as written; TheNewCounter is 0 when it
    // is no plain decimal number within the counter's bound.
    QString TheNewCounterText;
    qint64 TheNewStampId = 0;
    bool PrintDoc = false;
    QString TheDestiPath;
    // Option "d" was given, with a path or without one.
    bool DestinationGiven = false;
    // Command-line mode: at least one piece follows the first "--".
    bool WithSelector = false;
    // Documents received in command-line mode, minus one.
    qint64 CurrentLine = -1;
    // Read by the menu handlers and the split window; nothing sets them.
    qint64 ModeToUse = -1;
    QString ModePath;
    qint64 FirstPageToStamp = 0;
    qint64 LastPageToStamp = 0;
    // "t" without a range (both page numbers are then 0): the first page and
    // every following page. A range of 0 ("t 0", "t 0-0") is a range.
    bool StampEveryPage = false;
    // The value of the last "t" option when it is neither one page number
    // nor first-last (ASCII digits, blanks allowed around them and the
    // dash); empty when it is one of them, or when there is none. Such a
    // value is never read as some other page: the run refuses it.
    QString BadPages;
    // The command-line mode is silent: no dialog is ever shown.
    bool SilentMode = false;
    // The first option argument that is no option of the program (with the
    // value that follows it when the option takes none); empty when every
    // option is known.
    QString BadArgument;

    // The leading decimal number of `text`, fraction cut off; 0 when there is
    // none or it does not fit in 64 bits.
    static qint64 LeadingNumber(const QString& text);
    // Whether the value of "t" is one page number or first-last ("3",
    // "2-4", "2 - 4"): nothing else names the pages a caller means.
    static bool IsPageRange(const QString& value);

private:
    // The arguments from the first option on, as the program was given them.
    QStringList OptionArguments;

    void CheckOptions();
    void ApplyPiece(const QString& piece);
    void ApplyPages(const QString& value);
};
