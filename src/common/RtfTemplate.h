#pragma once

// An RTF document taken as a template: its text can be searched and
// placeholders replaced by values, while every byte that is not replaced
// stays as it was (an unfilled template is written back byte for byte).
//
// The bytes are read as RTF tokens (groups, control words with their
// parameter, control symbols, \'hh, \uN with its fallback characters, text).
// The plain text is what a reader sees: destinations (\*, font and colour
// tables, style sheet, information, pictures, objects) are left out, \par and
// \line are line ends, \tab a tab, \'hh decoded by the document's code page.
// Each character of it knows the token it comes from, so a placeholder is
// found ignoring case even when it spans several runs of formatting (a
// placeholder half in bold), and its value goes in at the place of its first
// character, taking that character's formatting; the other characters of
// the placeholder are removed.
//
// Values are outside text: they always go in escaped (\\ \{ \}, \par for a
// line end, \tab, \uN for anything beyond ASCII followed by its code-page
// byte or '?' for readers without Unicode, other control characters dropped), so that no value can
// add RTF of its own.
//
// The work area of the documents list (TheTA) is a value of this type.

#include <QByteArray>
#include <QString>

#include <vector>

class RtfTemplate {
public:
    RtfTemplate() = default;
    explicit RtfTemplate(QByteArray bytes);

    const QByteArray& Bytes() const { return bytes_; }
    QString PlainText() const { return plain_; }

    // The character formatting (\b, \i, \ul, ended by their 0 forms,
    // \ulnone and \plain) of the plain text's character at `index`.
    struct TextStyle {
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool operator==(const TextStyle&) const = default;
    };
    TextStyle StyleAt(int index) const;

    // Replaces every occurrence of `placeholder` (case ignored) by `value`,
    // searching on after each inserted value; the number replaced.
    int ReplaceAll(const QString& placeholder, const QString& value);

    // `value` as RTF text that reads as `value` and nothing else.
    static QByteArray Escape(const QString& value);

private:
    struct Char {
        int firstToken = 0; // the token that shows it
        int lastToken = 0;  // with its fallback characters
        TextStyle style;
    };
    struct Token {
        int start = 0;
        int length = 0;
    };

    void Parse();
    static bool EndsInBareWord(const QByteArray& bytes, const Token& token);

    QByteArray bytes_;
    std::vector<Token> tokens_;
    QString plain_;
    std::vector<Char> chars_;
};
