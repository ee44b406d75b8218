/*
 * Fills placeholders in an RTF document while leaving the rest of its bytes as they were. Parse
 * cuts the bytes into tokens and builds the visible text, and for each visible character it
 * records the tokens that produced it and its style. ReplaceAll searches that visible text, so a
 * placeholder is found even when formatting words split it. It then drops the tokens of the
 * matched characters, puts the escaped value in their place and parses again, because each
 * replacement moves the offsets that the next search relies on.
 */
#include "common/RtfTemplate.h"

#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>

#include <optional>

namespace {

// Groups whose text is never shown.
bool IsHiddenDestination(const QByteArray& word) {
    // The names are compared with case, as control words are case-sensitive. Parse asks only about
    // the first word of a group.
    static const QSet<QByteArray> hidden = {"fonttbl",
                                            "colortbl",
                                            "stylesheet",
                                            "info",
                                            "pict",
                                            "object",
                                            "NeXTGraphic",
                                            "header",
                                            "footer",
                                            "headerl",
                                            "headerr",
                                            "footerl",
                                            "footerr",
                                            "listtable",
                                            "listoverridetable",
                                            "rsidtbl",
                                            "generator",
                                            "xmlnstbl",
                                            "themedata",
                                            "colorschememapping",
                                            "datastore",
                                            "latentstyles",
                                            "filetbl",
                                            "revtbl",
                                            "pgdsctbl",
                                            "field_result_never_used"};
    return hidden.contains(word);
}

// What a group inherits and gives back: Parse copies the top state at '{' and drops the copy at
// '}', so a change inside a group ends with it.
struct State {
    bool hidden = false;
    int uc = 1; // fallback characters after \uN
    RtfTemplate::TextStyle style;
};

// Applies a character-formatting word to the group's style.
void ApplyStyleWord(const QByteArray& word, bool hasParam, long long param,
                    RtfTemplate::TextStyle& style) {
    // A bare \b and \b1 switch the style on, \b0 switches it off.
    const bool on = !hasParam || param != 0;
    if (word == "b")
        style.bold = on;
    else if (word == "i")
        style.italic = on;
    else if (word == "ul")
        style.underline = on;
    else if (word == "ulnone")
        style.underline = false;
    else if (word == "plain")
        style = RtfTemplate::TextStyle{};
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Gives -1 for a character that is no hex digit, which Parse uses to tell a real \'hh from other
// text.
int HexValue(char c) {
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A byte of the document's code page as a character.
class CodePage {
public:
    void Set(const QByteArray& name) { decoder_.emplace(name.constData()); }
    // Bytes below 0x80 skip the decoder. A higher byte becomes the character of the same number
    // when no code page is set, its name is unknown to Qt, or the decoder does not return exactly
    // one character.
    QChar Decode(unsigned char byte) {
        if (byte < 0x80 || !decoder_ || !decoder_->isValid())
            return QChar(byte);
        const QString text = (*decoder_)(QByteArray(1, static_cast<char>(byte)));
        return text.size() == 1 ? text.front() : QChar(byte);
    }

private:
    std::optional<QStringDecoder> decoder_;
};

} // namespace

// True for \b or \fs24, whose end is marked only by the byte that follows. False for "\b ", which
// carries its own blank, and for symbols such as \{ or \'e9.
bool RtfTemplate::EndsInBareWord(const QByteArray& bytes, const Token& token) {
    return token.length >= 2 && bytes[token.start] == '\\' && IsLetter(bytes[token.start + 1]) &&
           bytes[token.start + token.length - 1] != ' ';
}

RtfTemplate::RtfTemplate(QByteArray bytes) : bytes_(std::move(bytes)) {
    Parse();
}

void RtfTemplate::Parse() {
    tokens_.clear();
    plain_.clear();
    chars_.clear();
    // The bottom state stands for text outside all groups and is never popped, so stack.back() is
    // valid throughout.
    std::vector<State> stack{State{}};
    CodePage codePage;
    bool groupStart = false; // the token follows a '{'
    int pendingFallback = 0;
    // Grows plain_ and chars_ together, so an index found in one is valid in the other. Hidden
    // text enters neither and can therefore never match a placeholder.
    const auto show = [&](QChar c, int token) {
        if (!stack.back().hidden) {
            plain_.append(c);
            chars_.push_back({token, token, stack.back().style});
        }
    };
    const auto fallback = [&](int token) {
        if (pendingFallback <= 0)
            return false;
        --pendingFallback;
        if (!stack.back().hidden && !chars_.empty())
            chars_.back().lastToken = token;
        return true;
    };
    const int n = static_cast<int>(bytes_.size());
    int i = 0;
    while (i < n) {
        const int start = i;
        // The index this token gets when it is stored. Every pass stores exactly one token, so the
        // tokens cover bytes_ without gaps and ReplaceAll can rebuild the document from them.
        const int token = static_cast<int>(tokens_.size());
        const char c = bytes_[i];
        bool startsGroup = false;
        if (c == '{') {
            ++i;
            stack.push_back(stack.back());
            startsGroup = true;
            // A brace ends the wait for substitutes. A character's token range thus never spans a
            // brace, and dropping it keeps the groups balanced.
            pendingFallback = 0;
        } else if (c == '}') {
            ++i;
            // A surplus '}' is kept as a token but leaves the bottom state in place.
            if (stack.size() > 1)
                stack.pop_back();
            pendingFallback = 0;
        } else if (c == '\\' && i + 1 < n && IsLetter(bytes_[i + 1])) {
            int j = i + 1;
            while (j < n && IsLetter(bytes_[j]))
                ++j;
            const QByteArray word = bytes_.mid(i + 1, j - i - 1);
            int k = j;
            if (k < n && bytes_[k] == '-')
                ++k;
            while (k < n && IsDigit(bytes_[k]))
                ++k;
            // A '-' without digits is no parameter: in \par-x the word is par and the hyphen is
            // read again as text.
            const bool hasParam = k > j && IsDigit(bytes_[k - 1]);
            const long long param = hasParam ? bytes_.mid(j, k - j).toLongLong() : 0;
            if (!hasParam)
                k = j;
            // One blank after a word belongs to the word and is not shown; a second one is text.
            if (k < n && bytes_[k] == ' ')
                ++k;
            i = k;
            // The bytes after \binN are raw data that may contain braces or backslashes, so they
            // are skipped unread, at most to the end of the document.
            if (word == "bin" && hasParam && param > 0)
                i = static_cast<int>(std::min<long long>(n, i + param));
            if (groupStart && IsHiddenDestination(word))
                stack.back().hidden = true;
            ApplyStyleWord(word, hasParam, param, stack.back().style);
            if (word == "par" || word == "line")
                show(QLatin1Char('\n'), token);
            else if (word == "tab")
                show(QLatin1Char('\t'), token);
            else if (word == "uc" && hasParam)
                stack.back().uc = static_cast<int>(std::clamp<long long>(param, 0, 10));
            else if (word == "u" && hasParam) {
                long long unit = param < 0 ? param + 65536 : param;
                show(QChar(static_cast<char16_t>(unit & 0xFFFF)), token);
                tokens_.push_back({start, i - start});
                pendingFallback = stack.back().uc;
                groupStart = false;
                continue;
            } else if (word == "ansi" || word == "pc" || word == "pca")
                codePage.Set("windows-1252");
            else if (word == "mac")
                codePage.Set("macintosh");
            else if (word == "ansicpg" && hasParam)
                codePage.Set(param == 10000 ? "macintosh"
                                            : QByteArray("windows-") + QByteArray::number(param));
        } else if (c == '\\' && i + 3 < n && bytes_[i + 1] == '\'' &&
                   HexValue(bytes_[i + 2]) >= 0 && HexValue(bytes_[i + 3]) >= 0) {
            i += 4;
            if (!fallback(token))
                show(codePage.Decode(static_cast<unsigned char>(HexValue(bytes_[start + 2]) * 16 +
                                                                HexValue(bytes_[start + 3]))),
                     token);
        } else if (c == '\\' && i + 1 < n) {
            const char symbol = bytes_[i + 1];
            i += 2;
            // \* hides the rest of its group, whatever word follows, including the groups nested
            // in it.
            if (symbol == '*')
                stack.back().hidden = true;
            else if (symbol == '\\' || symbol == '{' || symbol == '}') {
                if (!fallback(token))
                    show(QLatin1Char(symbol), token);
            } else if (symbol == '~')
                show(QChar(0x00A0), token);
            else if (symbol == '\n' || symbol == '\r')
                show(QLatin1Char('\n'), token);
            groupStart = startsGroup;
            tokens_.push_back({start, i - start});
            continue;
        } else if (c == '\r' || c == '\n') {
            ++i; // line ends of the file are not text
        } else {
            // Plain text gets one token per byte, so a placeholder can be cut out exactly. A
            // backslash that is the last byte of the document also ends up here.
            ++i;
            if (!fallback(token))
                show(codePage.Decode(static_cast<unsigned char>(c)), token);
        }
        groupStart = startsGroup;
        tokens_.push_back({start, i - start});
    }
}

// The result reads back through Parse as the value, with CR LF, CR or LF turned into one paragraph
// break each. The blank after \par and \tab ends the word, so that following letters do not join
// it.
QByteArray RtfTemplate::Escape(const QString& value) {
    QByteArray out;
    out.reserve(value.size());
    for (int i = 0; i < value.size(); ++i) {
        const char16_t u = value[i].unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u == '\r' || u == '\n') {
            if (u == '\r' && i + 1 < value.size() && value[i + 1] == QLatin1Char('\n'))
                ++i;
            out += "\\par ";
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u < 0x20 || u == 0x7F) {
            continue; // no other control character has a meaning in a value
        } else if (u < 0x80) {
            out += static_cast<char>(u);
        } else {
            // The fallback a reader without Unicode shows: the character in
            // the usual code page when it has it, else '?'.
            QStringEncoder ansi("windows-1252");
            // The encoder is new for each character, so an error or half a surrogate pair from an
            // earlier one cannot affect this answer.
            const QByteArray fallback = ansi.isValid() ? ansi(QString(QChar(u))) : QByteArray();
            out += "\\u" + QByteArray::number(static_cast<int>(static_cast<int16_t>(u)));
            if (fallback.size() == 1 && !ansi.hasError())
                out += "\\'" + fallback.toHex();
            else
                out += '?';
        }
    }
    return out;
}

RtfTemplate::TextStyle RtfTemplate::StyleAt(int index) const {
    // An index outside the visible text gives the default style.
    if (index < 0 || index >= static_cast<int>(chars_.size()))
        return {};
    return chars_[static_cast<size_t>(index)].style;
}

// Matches without regard to case and returns the number of replacements. The value appears in the
// style of the placeholder's first character.
int RtfTemplate::ReplaceAll(const QString& placeholder, const QString& value) {
    if (placeholder.isEmpty())
        return 0;
    const QByteArray escaped = Escape(value);
    // Counts the value as it will appear in plain_, which can differ from its own length: CR LF is
    // two characters in the value but one here.
    const int shown = static_cast<int>(RtfTemplate(escaped).PlainText().size());
    int replaced = 0;
    int from = 0;
    for (;;) {
        const int at = static_cast<int>(plain_.indexOf(placeholder, from, Qt::CaseInsensitive));
        if (at < 0)
            break;
        // Rebuilt from the end, so that earlier offsets stay true: every
        // token of the placeholder's characters goes, the value takes the
        // place of the first one.
        const Char& first = chars_[static_cast<size_t>(at)];
        QByteArray bytes;
        std::vector<std::pair<int, int>> drops; // token ranges to drop
        for (int k = at; k < at + placeholder.size(); ++k)
            drops.push_back({chars_[static_cast<size_t>(k)].firstToken,
                             chars_[static_cast<size_t>(k)].lastToken});
        bytes.reserve(bytes_.size() + escaped.size());
        // The ranges and the tokens both run in ascending order, so one index moves through the
        // ranges once. In <{\b n}> the tokens of "<", "n" and ">" go while the braces and \b stay;
        // the value 7 gives 7{\b }.
        size_t d = 0;
        for (int t = 0; t < static_cast<int>(tokens_.size()); ++t) {
            while (d < drops.size() && drops[d].second < t)
                ++d;
            const bool dropped = d < drops.size() && drops[d].first <= t && t <= drops[d].second;
            if (t == first.firstToken) {
                // A control word that ends without its blank would run into
                // the value ("\\b" and "abc"): the blank ends it.
                if (t > 0 && EndsInBareWord(bytes_, tokens_[static_cast<size_t>(t - 1)]))
                    bytes += ' ';
                bytes += escaped;
            }
            if (!dropped)
                bytes.append(bytes_.constData() + tokens_[static_cast<size_t>(t)].start,
                             tokens_[static_cast<size_t>(t)].length);
        }
        bytes_ = bytes;
        // Rebuilds tokens_, plain_ and chars_ for the new bytes. The reference `first` points into
        // chars_ and must not be used after this.
        Parse();
        ++replaced;
        // Continues behind the inserted value, so a value that contains the placeholder is not
        // replaced again and the loop ends.
        from = at + shown;
    }
    return replaced;
}
