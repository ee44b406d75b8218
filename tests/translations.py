#!/usr/bin/env python3
"""Fails when a text the program shows has no finished translation.

Every text of src/ that the program looks up (scripts/l10n_texts.py says which)
must have, in each resources/translations/*.ts, a translation that is neither
missing, empty nor unfinished, and that keeps what the English's use relies on:
its placeholders (%1, %n, %), its line ends and the blanks at its ends. A
lookup whose text cannot be read from the source fails too, so that a new way
of looking texts up is taught to the reader rather than missed.
"""
import os
import re
import sys
import xml.etree.ElementTree as ET

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
sys.dont_write_bytecode = True  # no cache files in the source tree
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import l10n_texts  # noqa: E402

# Texts deliberately left without a translation: (context, key) -> why. Empty:
# the texts the same in every language (the copyright line, "Zoom", "Angle",
# file names) have a finished translation equal to their English, so that a
# new text is never taken for one of them.
UNTRANSLATED = {}

# Lookups whose text is not a literal, and why nothing is missed there.
UNREAD_FILES = {
    # The lookup of every constant, by the owner and name it is given.
    "src/common/L10n.cpp",
    # kQPDFOpenError by a named key; the same constant, with its English, is
    # also looked up through L10n::Text in PageExtraction, which is read.
    "src/platform/quickpdf/QuickPdf.cpp",
    # The captions of the interface settings window's control table, each
    # marked QT_TRANSLATE_NOOP there, which is read.
    "src/windows/wReglages.cpp",
}

PLACEHOLDER = re.compile(r"%(?:\d+|n%?|L\d+)?")


def finished(ts_path):
    """(context, source) -> translation, for the finished ones."""
    done = {}
    for context in ET.parse(ts_path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            translation = message.find("translation")
            if translation is None or translation.get("type") is not None:
                continue
            if translation.text:
                done[(name, message.findtext("source"))] = translation.text
    return done


def shape(text):
    """What a translation keeps of its English: placeholders, line ends, and
    the blanks it starts and ends with."""
    return (sorted(PLACEHOLDER.findall(text)), text.count("\n"), text.count("\r"),
            re.match(r"\s*", text).group(0), re.search(r"\s*$", text).group(0))


def faults(ts_path, reader):
    done = finished(ts_path)
    found = []
    for text in reader.texts.values():
        if text.key in UNTRANSLATED:
            continue
        shown = f'{text.context} "{text.source}"'
        if text.constant:
            shown += f' ("{text.english}")'
        translation = done.get(text.key)
        if translation is None:
            found.append(f"{text.where}: no translation: {shown}")
        elif shape(translation) != shape(text.english):
            found.append(f"{text.where}: placeholders, line ends or end blanks differ in "
                         f"{translation!r}: {shown}")
    for unread in reader.unread:
        if unread.split(":")[0] not in UNREAD_FILES:
            found.append(f"{unread} (the text cannot be read from the source)")
    return found


def main():
    reader = l10n_texts.read(ROOT)
    failed = False
    for ts_path in sorted(os.listdir(os.path.join(ROOT, "resources", "translations"))):
        if not ts_path.endswith(".ts"):
            continue
        path = os.path.join(ROOT, "resources", "translations", ts_path)
        found = faults(path, reader)
        for fault in found:
            print(fault)
        print(f"{ts_path}: {len(reader.texts)} texts, {len(found)} without a finished translation")
        failed = failed or bool(found)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
