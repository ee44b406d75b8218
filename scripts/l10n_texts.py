"""Finds every text of src/ that the program looks up in its translations.

Shared by scripts/update-translations (which adds the texts to the .ts files)
and tests/translations.py (which fails on a text without its French). The
texts are found by reading the C++ sources as tokens, so a text written as
several string literals is read whole, as the compiler joins it:

- the constant tables: MQ_TEXT(name, "English") rows of <Owner>_Table.inc (the
  owner is the one its including source gives MQ_DEFINE_TEXT, else the file's
  name without "_Table.inc");
- constants defined directly: MQ_DEFINE_TEXT("Owner", name, "English") and
  L10n::Text("Owner", "name", "English");
- texts looked up by their English: QCoreApplication::translate("Context",
  "English"), tr("English") inside a Q_OBJECT class (its context is the class,
  with its namespaces), Class::tr("English"), the file-local helpers of the
  form QString helper(const char* text) { return
  QCoreApplication::translate("Context", text); }, and the texts of a table
  marked QT_TRANSLATE_NOOP("Context", "English") for a later lookup.

A constant's key in a .ts file is its name (the English is shown to the
translator as the comment); a text looked up by its English is its own key.
Lookups whose text is not a literal are listed apart (`unread`), so that a new
kind of lookup cannot go unnoticed.
"""
import glob
import os
import re
from dataclasses import dataclass

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

ESCAPES = {"n": "\n", "r": "\r", "t": "\t", '"': '"', "'": "'", "\\": "\\", "?": "?",
           "a": "\a", "b": "\b", "f": "\f", "v": "\v", "0": "\0"}


@dataclass(frozen=True)
class Text:
    context: str
    source: str  # the key of the .ts file: a constant's name, or the English itself
    english: str
    constant: bool
    where: str  # path:line of its first use

    @property
    def key(self):
        return (self.context, self.source)


@dataclass(frozen=True)
class Token:
    kind: str  # "id", "str", "num", "punct", "pp" (the # of a preprocessor line)
    value: str
    line: int
    directive: bool = False  # on a preprocessor line


def unescape(body):
    def one(match):
        code = match.group(1)
        if code[0] == "x":
            return chr(int(code[1:], 16))
        if code[0] in "uU":
            return chr(int(code[1:], 16))
        if code[0].isdigit() and code != "0":
            return chr(int(code, 8))
        return ESCAPES[code]

    return re.sub(r"\\(x[0-9A-Fa-f]+|u[0-9A-Fa-f]{4}|U[0-9A-Fa-f]{8}|[0-7]{1,3}|.)", one, body)


STRING = re.compile(r'(?:u8|u|U|L)?"((?:[^"\\\n]|\\.)*)"')
RAW = re.compile(r'(?:u8|u|U|L)?R"([^(\s]*)\(')
IDENT = re.compile(r"[A-Za-z_]\w*")
NUMBER = re.compile(r"\.?[0-9](?:[\w.']|[eEpP][+-])*")
CHAR = re.compile(r"(?:u8|u|U|L)?'(?:[^'\\\n]|\\.)+'")


def tokens(code):
    """The C++ tokens of `code`: comments dropped, string literals unescaped."""
    out = []
    i, line, at_line_start, directive = 0, 1, True, False

    def add(kind, value, at):
        out.append(Token(kind, value, at, directive))

    while i < len(code):
        c = code[i]
        if c == "\n":
            line, at_line_start, directive = line + 1, True, False
            i += 1
            continue
        if c in " \t\r\f\v":
            i += 1
            continue
        if c == "\\" and code.startswith("\n", i + 1):
            line += 1
            i += 2
            continue
        if code.startswith("//", i):
            end = code.find("\n", i)
            i = len(code) if end < 0 else end
            continue
        if code.startswith("/*", i):
            end = code.find("*/", i + 2)
            end = len(code) if end < 0 else end + 2
            line += code.count("\n", i, end)
            i = end
            continue
        if c == "#" and at_line_start:
            directive, at_line_start = True, False
            add("pp", "#", line)
            i += 1
            continue
        at_line_start = False
        raw = RAW.match(code, i)
        if raw:
            close = ")" + raw.group(1) + '"'
            end = code.find(close, raw.end())
            end = len(code) if end < 0 else end
            add("str", code[raw.end():end], line)
            line += code.count("\n", i, end)
            i = end + len(close)
            continue
        string = STRING.match(code, i)
        if string:
            add("str", unescape(string.group(1)), line)
            i = string.end()
            continue
        char = CHAR.match(code, i)
        if char:
            add("num", char.group(0), line)
            i = char.end()
            continue
        ident = IDENT.match(code, i)
        if ident:
            add("id", ident.group(0), line)
            i = ident.end()
            continue
        number = NUMBER.match(code, i)
        if number:
            add("num", number.group(0), line)
            i = number.end()
            continue
        if code.startswith("::", i) or code.startswith("->", i):
            add("punct", code[i:i + 2], line)
            i += 2
            continue
        add("punct", c, line)
        i += 1
    return out


def literal(toks, i):
    """The text of the string literals that start at toks[i], joined, and the
    index after them; None when toks[i] is not a string literal."""
    if i >= len(toks) or toks[i].kind != "str":
        return None, i
    parts = []
    while i < len(toks) and toks[i].kind == "str":
        parts.append(toks[i].value)
        i += 1
    return "".join(parts), i


def is_(toks, i, *values):
    return all(i + k < len(toks) and toks[i + k].value == v for k, v in enumerate(values))


class Scope:
    """What the braces of a source open: namespaces, classes, other blocks."""

    def __init__(self):
        self.stack = []  # ("namespace" | "class" | "block", name)
        self.function_class = None  # the class of the function being defined
        self.candidate = None  # the qualifier of the function head being read

    def names(self):
        return [name for kind, name in self.stack if kind in ("namespace", "class") and name]

    def in_block(self):
        return any(kind == "block" for kind, _ in self.stack)

    def tr_context(self):
        """The context of a bare tr() here: the innermost class, or the class
        of the member function being defined."""
        for depth in range(len(self.stack) - 1, -1, -1):
            if self.stack[depth][0] == "class":
                return "::".join(n for k, n in self.stack[:depth + 1] if k != "block" and n)
        if self.function_class:
            return "::".join(self.names() + [self.function_class])
        return None

    def open(self, toks, i, statement_start):
        head = [t for t in toks[statement_start:i] if not t.directive]
        values = [t.value for t in head]
        if values[:1] == ["namespace"] or values[:2] == ["inline", "namespace"]:
            name = "::".join(t.value for t in head if t.kind == "id" and t.value not in
                             ("namespace", "inline"))
            self.stack.append(("namespace", name))
        elif values and values[0] in ("class", "struct") and "(" not in values:
            names = [t.value for t in head[1:] if t.kind == "id"]
            self.stack.append(("class", names[0] if names else ""))
        else:
            if not self.in_block() and self.candidate is not None:
                self.function_class = self.candidate
            self.stack.append(("block", ""))
        self.candidate = None

    def close(self):
        if self.stack:
            kind, _ = self.stack.pop()
            if kind == "block" and not self.in_block():
                self.function_class = None
        self.candidate = None


def helpers_of(toks):
    """The file's helpers QString name(const char* p) { return
    QCoreApplication::translate("Context", p); }: name -> context."""
    found = {}
    for i, t in enumerate(toks):
        if t.value != "translate" or not is_(toks, i - 2, "QCoreApplication", "::"):
            continue
        if not (is_(toks, i + 1, "(") and i + 2 < len(toks) and toks[i + 2].kind == "str"):
            continue
        if not (is_(toks, i + 3, ",") and i + 4 < len(toks) and toks[i + 4].kind == "id"
                and is_(toks, i + 5, ")")):
            continue
        param = toks[i + 4].value
        # back to the head: NAME ( const char * param ) { return QCoreApplication
        j = i - 3
        if not (is_(toks, j - 1, "{", "return") and is_(toks, j - 7, "(", "const", "char", "*")
                and toks[j - 3].value == param and is_(toks, j - 2, ")")):
            continue
        found[toks[j - 8].value] = (toks[i + 2].value, j - 8)
    return found


class Reader:
    """The texts of the sources read so far."""

    def __init__(self, root=ROOT):
        self.root = root
        self.texts = {}  # key -> Text, first found kept
        self.unread = []  # "path:line: what" of lookups whose text is not a literal
        self.table_owners = {}  # table file name -> owner

    def add(self, context, source, english, constant, path, line):
        key = (context, source)
        if key not in self.texts:
            where = f"{os.path.relpath(path, self.root)}:{line}"
            self.texts[key] = Text(context, source, english, constant, where)

    def not_read(self, path, token, what):
        self.unread.append(f"{os.path.relpath(path, self.root)}:{token.line}: {what}")

    def read_source(self, path):
        with open(path, encoding="utf-8") as source:
            toks = tokens(source.read())
        helpers = helpers_of(toks)
        helper_heads = {at for _, at in helpers.values()}
        scope = Scope()
        statement_start = 0
        pending_owner = None
        for i, t in enumerate(toks):
            if t.directive and t.kind != "pp":
                continue
            if t.kind == "punct" and t.value == "{":
                scope.open(toks, i, statement_start)
                statement_start = i + 1
                continue
            if t.kind == "punct" and t.value == "}":
                scope.close()
                statement_start = i + 1
                continue
            if t.kind == "punct" and t.value == ";":
                if not scope.in_block():
                    scope.candidate = None
                statement_start = i + 1
                continue
            if t.kind == "pp":
                included, _ = literal(toks, i + 2) if is_(toks, i + 1, "include") else (None, 0)
                if included is not None:
                    name = os.path.basename(included)
                    if name.endswith("_Table.inc") and pending_owner:
                        self.table_owners.setdefault(name, pending_owner)
                elif is_(toks, i + 1, "define", "MQ_TEXT", "(") and is_(toks, i + 8,
                                                                         "MQ_DEFINE_TEXT", "("):
                    pending_owner, _ = literal(toks, i + 10)
                elif is_(toks, i + 1, "undef", "MQ_TEXT"):
                    pending_owner = None
                continue
            if t.kind != "id":
                continue
            before = toks[i - 1].value if i > 0 else ""
            if (before == "::" and i >= 2 and toks[i - 2].kind == "id" and is_(toks, i + 1, "(")
                    and not scope.in_block() and scope.candidate is None):
                # the head of a function defined out of its class: Class::name(
                quals = [toks[i - 2].value]
                k = i - 3
                while k >= 1 and toks[k].value == "::" and toks[k - 1].kind == "id":
                    quals.insert(0, toks[k - 1].value)
                    k -= 2
                scope.candidate = "::".join(quals)
            self.lookup(path, toks, i, scope, helpers, helper_heads)

    def lookup(self, path, toks, i, scope, helpers, helper_heads):
        t = toks[i]
        before = toks[i - 1].value if i > 0 else ""
        if not is_(toks, i + 1, "(") or before in (".", "->"):
            return
        if t.value == "MQ_DEFINE_TEXT":
            self.define_text(path, toks, i)
        elif t.value == "Text" and before == "::" and is_(toks, i - 2, "L10n"):
            self.l10n_text(path, toks, i)
        elif t.value == "translate" and is_(toks, i - 2, "QCoreApplication", "::"):
            self.translate(path, toks, i, helpers)
        elif t.value == "QT_TRANSLATE_NOOP":
            self.translate_noop(path, toks, i)
        elif t.value == "tr":
            if before == "::":
                context = toks[i - 2].value if i >= 2 else None
            elif "tr" in helpers:
                context = helpers["tr"][0]
            else:
                context = scope.tr_context()
            self.helper_call(path, toks, i, context, helper_heads)
        elif t.value in helpers and before != "::":
            self.helper_call(path, toks, i, helpers[t.value][0], helper_heads)

    def define_text(self, path, toks, i):
        """MQ_DEFINE_TEXT("Owner", name, "English")"""
        owner, at = literal(toks, i + 2)
        if owner is None:
            return  # the macro's own definition
        name = toks[at + 1] if is_(toks, at, ",") and at + 1 < len(toks) else None
        english, _ = literal(toks, at + 3)
        if name is None or name.kind != "id" or english is None:
            self.not_read(path, toks[i], "MQ_DEFINE_TEXT without a literal English")
        else:
            self.add(owner, name.value, english, True, path, toks[i].line)

    def l10n_text(self, path, toks, i):
        """L10n::Text("Owner", "name", "English"...)"""
        owner, name_at = literal(toks, i + 2)
        name, english_at = literal(toks, name_at + 1)
        english, _ = literal(toks, english_at + 1)
        if owner is not None and name is not None and english is not None:
            self.add(owner, name, english, True, path, toks[i].line)
        elif owner is not None:
            self.not_read(path, toks[i], "L10n::Text without literal owner, name and English")

    def translate(self, path, toks, i, helpers):
        """QCoreApplication::translate("Context", "English")"""
        context, at = literal(toks, i + 2)
        source, _ = literal(toks, at + 1)
        if context is not None and source is not None:
            self.add(context, source, source, False, path, toks[i].line)
        elif not any(head == i - 11 for _, head in helpers.values()):
            self.not_read(path, toks[i], "QCoreApplication::translate without literal texts")

    def translate_noop(self, path, toks, i):
        """QT_TRANSLATE_NOOP("Context", "English")"""
        context, at = literal(toks, i + 2)
        source, _ = literal(toks, at + 1)
        if context is not None and source is not None:
            self.add(context, source, source, False, path, toks[i].line)
        else:
            self.not_read(path, toks[i], "QT_TRANSLATE_NOOP without literal texts")

    def helper_call(self, path, toks, i, context, helper_heads):
        if i in helper_heads or (i > 0 and toks[i - 1].value in ("QString", "static")):
            return  # the helper's own definition or declaration
        source, _ = literal(toks, i + 2)
        if source is None or context is None:
            self.not_read(path, toks[i], f"{toks[i].value}() without a literal text or context")
        else:
            self.add(context, source, source, False, path, toks[i].line)

    def read_table(self, path):
        name = os.path.basename(path)
        owner = self.table_owners.get(name, name[: -len("_Table.inc")])
        with open(path, encoding="utf-8") as table:
            toks = tokens(table.read())
        for i, t in enumerate(toks):
            if t.value == "MQ_TEXT" and is_(toks, i + 1, "(") and is_(toks, i + 3, ","):
                english, _ = literal(toks, i + 4)
                if english is None:
                    self.not_read(path, t, "MQ_TEXT without a literal English")
                else:
                    self.add(owner, toks[i + 2].value, english, True, path, t.line)


def read(root=ROOT):
    """Every text of src/ (a Reader: its texts, and the lookups it could not read)."""
    reader = Reader(root)
    sources = sorted(glob.glob(os.path.join(root, "src", "**", "*.cpp"), recursive=True)
                     + glob.glob(os.path.join(root, "src", "**", "*.h"), recursive=True))
    for path in sources:
        reader.read_source(path)
    for path in sorted(glob.glob(os.path.join(root, "src", "**", "*_Table.inc"), recursive=True)):
        reader.read_table(path)
    return reader
