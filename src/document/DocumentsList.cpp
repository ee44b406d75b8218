/*
 * Turns the exhibit rows of a run into the documents list and puts it on disk as a text file, a
 * filled template, or both. Lines makes the labels, Text encodes them to bytes, and Write takes
 * those bytes. For the template it decodes the same bytes again, so both forms say the same, '?'
 * included. RunTargets hands out the target paths and limits what may be replaced, so one instance
 * has to serve the whole run. A failure is told to the MessageSink and otherwise shows only as a
 * path absent from the result.
 */
#include "document/DocumentsList.h"

#include "common/BordereauTemplate.h"
#include "common/MessageSink.h"
#include "common/NumberText.h"
#include "common/Prefs.h"
#include "common/RtfdPackage.h"
#include "common/SafeFileName.h"
#include "common/Strings.h"
#include "engine/Marquillo.h"
#include "platform/WriteTarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

namespace DocumentsList {

namespace {

constexpr const char* kMacRoman = "macintosh";

// Writes `bytes` to `path` completely or not at all, replacing only what
// the run may replace there; when it cannot, why not is told to `messages`
// under `name`.
bool WriteWhole(const QString& path, const QString& name, const QByteArray& bytes,
                const RunTargets& targets, MessageSink& messages) {
    platform::TargetFile file(path);
    // Set before the file is opened, so the limit on what may be replaced is in force for the
    // whole write.
    file.replaceOnly(targets.Replaceable(path));
    // The tests run left to right and stop at the first failure: an empty path is never opened,
    // and a short write never reaches commit().
    if (!path.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
        file.commit())
        return true;
    // With an empty path nothing was opened, so there is no file error to tell and the message
    // ends after the name.
    const QString why = path.isEmpty() ? QString() : file.errorString();
    messages.ShowMessage(Strings::kSaveError() + QStringLiteral("\n") + name +
                         (why.isEmpty() ? QString() : QStringLiteral(": ") + why));
    return false;
}

} // namespace

QStringList Lines(const Prefs& prefs, const std::vector<Entry>& entries, Numbers numbers) {
    QStringList lines;
    for (const Entry& entry : entries) {
        // With Numbers::Parsed, "12 bis" is labelled as 12 and "A-4" as 0; AsWritten passes both
        // through unchanged.
        const QString number = numbers == Numbers::AsWritten
                                   ? entry.number
                                   : QString::number(NumberText::LeadingInteger(entry.number));
        lines << Marquillo::GetPieceName(prefs, number, QStringLiteral(" : ")) + entry.title;
    }
    return lines;
}

QByteArray Text(const QStringList& lines) {
    QString text;
    for (const QString& line : lines)
        text += line + QLatin1Char('\r');
    QStringEncoder encoder(kMacRoman);
    if (!encoder.isValid()) { // no code-page support: ASCII only
        QByteArray ascii;
        // This loop counts UTF-16 units, so a character stored as a surrogate pair gives two '?'
        // here, but one in the loop further down.
        for (const QChar c : text)
            ascii += c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '?';
        return ascii;
    }
    QByteArray bytes;
    // One character at a time: one that does not convert becomes one '?',
    // whatever its length in UTF-16.
    for (int i = 0; i < text.size(); ++i) {
        const int length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        // A fresh encoder for each character: the error state of an encoder stays set once raised,
        // and a shared one would turn everything after the first failure into '?'.
        QStringEncoder one(kMacRoman);
        const QByteArray encoded = one(QStringView(text).mid(i, length));
        bytes += one.hasError() || encoded.isEmpty() ? QByteArray("?") : encoded;
        // The loop adds one itself, so this skips only the second half of a pair.
        i += length - 1;
    }
    return bytes;
}

QString TextAsRead(const QByteArray& text) {
    QStringDecoder decoder(kMacRoman);
    // Without Mac Roman, Text() wrote plain ASCII, which Latin-1 reads back unchanged.
    return decoder.isValid() ? decoder(text) : QString::fromLatin1(text);
}

QString TextFileName(const QString& documentName) {
    const QString base = Strings::kSplitDocResultFile().chopped(4);
    // chopped() needs at least as many characters as it drops, hence the size test; a shorter
    // document name counts as empty.
    const QString name =
        documentName.size() >= 4 ? documentName.chopped(4) : QString(); // its ".pdf"
    const QString head = base + QStringLiteral(" - ");
    const QString ext = QStringLiteral(".txt");
    // An empty name keeps the blank after the dash ("Document note - .txt").
    if (name.trimmed().isEmpty())
        return head + ext;
    // Keeps the file name near the common limit of 255 by cutting the document's name, never the
    // extension. With "Document note" as the base, the head takes 16 bytes and the extension 4,
    // which leaves 235.
    const int room = 255 - static_cast<int>((head + ext).toUtf8().size());
    return head + SafeFileName::Name(name, QString()).left(room) + ext;
}

void Fill(RtfTemplate& rtf, const Header& header, const QString& list) {
    rtf.ReplaceAll(QStringLiteral("_NomDossier"), header.affaire);
    rtf.ReplaceAll(QStringLiteral("_NumDossier"), header.numDos);
    rtf.ReplaceAll(QStringLiteral("_Juridiction"), header.juridiction);
    rtf.ReplaceAll(QStringLiteral("_ResponsableDossier"), header.responsable);
    rtf.ReplaceAll(QStringLiteral("_DateEdition"), header.date);
    rtf.ReplaceAll(QStringLiteral("_Destinataire"), header.destinataire);
    // Goes in last, so an exhibit title that happens to contain another placeholder, such as
    // "_DateEdition", is not filled in.
    rtf.ReplaceAll(QStringLiteral("_ListePieces"), list);
}

QString TemplateFileName(MessageSink& messages) {
    const QString name = Strings::kSplitDocResultFileRTF();
    return BordereauTemplate::InstalledForm(messages) == QStringLiteral("rtfd")
               ? name + QLatin1Char('d')
               : name;
}

QStringList Write(const QString& folder, const QString& textFileName, const QByteArray& text,
                  const Forms& forms, const Header& header, const QString& dataFolder,
                  RunTargets& targets, MessageSink& messages) {
    QStringList written;
    if (forms.txt) {
        const QString path = targets.Claim(folder, textFileName);
        if (WriteWhole(path, textFileName, text, targets, messages))
            written << path;
    }
    if (!forms.bcp && !forms.rtf)
        return written;
    // The list of exhibits is what the document is for: it always goes in.
    // Without personalization the header's placeholders become empty text.
    const QString list = TextAsRead(text);
    // Both template forms share one target: when bcp and rtf are asked for together, a single list
    // is written, with the header filled.
    const Header shown = forms.rtf ? header : Header{};
    // Captures by reference, so it must not be kept beyond this call. Each call builds its own
    // RtfTemplate from the bytes it is given.
    const auto fill = [&](const QByteArray& bytes) {
        RtfTemplate rtf(bytes);
        Fill(rtf, shown, list);
        return rtf.Bytes();
    };
    if (TemplateFileName(messages) != Strings::kSplitDocResultFileRTF()) {
        // The package replaces only the package that was there when the run
        // began.
        targets.Begin(folder);
        const QString path = QDir(folder).filePath(RTFD::DocumentsListName());
        if (RTFD::WriteDocumentsList(dataFolder, folder, RTFD::Filler(fill), messages,
                                     targets.ReplaceableFolder(path)))
            written << path;
        return written;
    }
    QFile source(QDir(dataFolder).filePath(Strings::kBordereauDocumentRTFName()));
    // An empty data folder would make the path relative to the current directory, where an
    // unrelated file could be picked up, so it counts as not found.
    if (dataFolder.isEmpty() || !source.open(QIODevice::ReadOnly)) {
        messages.ShowMessage(Strings::kBordereauNotFound());
        return written;
    }
    const QByteArray bytes = source.readAll();
    // Claimed only once the template has been read, so a missing template takes no name from the
    // run.
    const QString path = targets.Claim(folder, Strings::kSplitDocResultFileRTF());
    if (WriteWhole(path, Strings::kSplitDocResultFileRTF(), fill(bytes), targets, messages))
        written << path;
    return written;
}

} // namespace DocumentsList
