#!/usr/bin/env python3
"""scripts/update-translations and the translation check, on a small source
tree: texts written as several literals are read whole, the .ts file is edited
in place (nothing re-sorted, nothing lost), and the check names each text left
without its translation."""
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
sys.dont_write_bytecode = True  # no cache files in the source tree
sys.path.insert(0, os.path.join(ROOT, "scripts"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import l10n_texts  # noqa: E402
import translations  # noqa: E402

SOURCE = """
namespace {
QString tr(const char* text) {
    return QCoreApplication::translate("Alpha", text);
}
} // namespace
QString kJoined() {
    return L10n::Text("Zeta", "kJoined",
                      "The first part, "
                      "and the second.");
}
QString kKept() { return L10n::Text("Zeta", "kKept", "Kept"); }
QString Shown() { return tr("A text " "in two pieces"); }
"""

# Zeta before Alpha, and an entry whose text the code no longer has.
BEFORE = """<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>Zeta</name>
    <message>
        <source>kKept</source>
        <extracomment>Kept</extracomment>
        <translation>Gardé</translation>
    </message>
    <message>
        <source>kGone</source>
        <extracomment>Gone</extracomment>
        <translation>Parti</translation>
    </message>
</context>
</TS>
"""

AFTER = """<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>Zeta</name>
    <message>
        <source>kKept</source>
        <extracomment>Kept</extracomment>
        <translation>Gardé</translation>
    </message>
    <message>
        <source>kGone</source>
        <extracomment>Gone</extracomment>
        <translation>Parti</translation>
    </message>
    <message>
        <source>kJoined</source>
        <extracomment>The first part, and the second.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Alpha</name>
    <message>
        <source>A text in two pieces</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
"""


class UpdateTranslations(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        root = self.root = self.folder.name
        os.makedirs(os.path.join(root, "src", "a"))
        os.makedirs(os.path.join(root, "resources", "translations"))
        with open(os.path.join(root, "src", "a", "Thing.cpp"), "w", encoding="utf-8") as f:
            f.write(SOURCE)
        self.ts = os.path.join(root, "resources", "translations", "x_fr.ts")
        with open(self.ts, "w", encoding="utf-8") as f:
            f.write(BEFORE)

    def tearDown(self):
        self.folder.cleanup()

    def update(self):
        subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "update-translations"),
                        "--root", self.root], check=True, capture_output=True)
        with open(self.ts, encoding="utf-8") as f:
            return f.read()

    def test_adds_whole_texts_in_place_and_keeps_the_rest(self):
        self.assertEqual(self.update(), AFTER)
        self.assertEqual(self.update(), AFTER)

    def test_check_names_each_text_without_translation(self):
        self.update()
        faults = translations.faults(self.ts, l10n_texts.read(self.root))
        self.assertEqual(len(faults), 2, faults)
        self.assertIn('Zeta "kJoined" ("The first part, and the second.")', faults[0])
        self.assertIn('Alpha "A text in two pieces"', faults[1])


if __name__ == "__main__":
    unittest.main()
