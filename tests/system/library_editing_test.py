"""The library editing and the information and prompt windows, through the real program on a
desktop of its own: pictures added to an own category, own categories added and removed, a
built-in category refused, the favourites page, the closing question, the web page window
and the removal survey.

Usage (inside xsession.sh and dbus-run-session): library_editing_test.py PATH_OF_ZELKO
"""

import os
import re
import sys
import tempfile
import time
import unittest

import zelko_desktop as desk
from gi.repository import Atspi

PROGRAM = None

# The program's texts in this run. Captions that the program's windows are designed with are
# given the same text, so the controls have these names whether or not the window texts are
# applied from the language file.
TEXTS = {
    0: "Testsprache",
    1: "Zelko",
    8: "T8 Really quit?",
    11: "Ja",
    12: "nein",
    37: "beenden",
    31: "information",
    39: "Bildquellen",
    43: "weiter",
    44: "Zur Taskleiste senden",
    62: "T62 empty category",
    63: "T63 pictures added",
    64: "T64 no favourites",
    69: "Bild hinzufügen",
    73: "Favorite Smilies",
    75: "Please choose the files you would like to add...",
    76: "Please click on the category of the new image:",
    80: "Kategorie hinzufügen",
    81: "Bild / Kategorie entfernen",
    82: "T82 delete mode on",
    84: "T84 delete this?",
    85: "T85 built-in category",
    86: "T86 name of the category",
    88: "T88 take the survey?",
}

# A small catalogue of the built-in picture folders: Smilies with Happy and Sad, Animals with
# Pets. Happy is the initial category.
CATEGORY_FILES = {
    "pics.1share": "[Smilies]smilies\n-[Happy]happy\n-[Sad]sad\n",
    "pics.full": "[Animals]animals\n-[Pets]pets\n",
    "pics.fullenhanced": "",
}

PNG_PIXEL = bytes.fromhex(
    "89504e470d0a1a0a0000000d4948445200000001000000010806000000"
    "1f15c4890000000d49444154789c63f8cfc0f01f0005000201a5dd9a"
    "3b0000000049454e44ae426082")


def prepare(run, texts=None, welcome=False):
    """The data folder of a user who has used the program before: a language chosen, the
    welcome window off unless asked for, the small catalogue."""
    language = desk.language_file(dict(TEXTS, **(texts or {})))
    run.write("Zelko.def", language)
    run.write("Zelko.t00", language)
    run.write("Zelko.cho", "3.5")
    run.write("Zelko.ini", "[Zelko]\nWelcomeScreen=%d\nlanguage=0\n" % (1 if welcome else 0))
    for name, content in CATEGORY_FILES.items():
        run.write("ZelkoData/%s.def" % name, content)
        run.write("ZelkoData/%s.t00" % name, content)
    run.write("ZelkoData/owncats.dat", b"")


def own_categories(run):
    """The lines of the own-category list as (folder number, name)."""
    lines = [line for line in run.read("ZelkoData/owncats.dat").split("\r\n") if line]
    return [tuple(line.split(":", 1)) for line in lines]


def page_text(run):
    return run.read("ZelkoData/temp.htm")


class LibraryEditingTest(unittest.TestCase):
    """One run of the program, used step after step as a person would."""

    @classmethod
    def setUpClass(cls):
        cls.run_ = desk.ZelkoRun(PROGRAM)
        prepare(cls.run_)
        cls.pictures = tempfile.mkdtemp(prefix="zelko-pictures-")
        cls.run_.start()
        cls.main = cls.run_.main_window()

    @classmethod
    def tearDownClass(cls):
        cls.run_.stop()

    def setUp(self):
        self.assertTrue(self.run_.running(), "the program ended early")

    def test_1_own_categories_are_added_with_any_name(self):
        run = self.run_
        for name in ("Fotos: Urlaub", " "):
            run.press(self.main, "Kategorie hinzufügen")
            prompt = run.dialog_with_label(TEXTS[86])
            desk.type_text(name)
            run.press(prompt, "weiter")
            run.tree_cell(self.main, name)
        numbers = dict((name, number) for number, name in own_categories(run))
        self.assertEqual(sorted(numbers), [" ", "Fotos: Urlaub"])
        for number in numbers.values():
            self.assertTrue(os.path.isdir(os.path.join(run.zelko_data, "owncats", number)))

    def test_2_three_pictures_are_added_to_an_own_category(self):
        run = self.run_
        numbers = dict((name, number) for number, name in own_categories(run))
        chosen = ["Mein Bild (2).png", "b b.gif", "ü.jpg"]
        for name in chosen:
            with open(os.path.join(self.pictures, name), "wb") as out:
                out.write(PNG_PIXEL)
        # The positions the progress bar shows (the 0 is set while its window is hidden).
        positions = []

        def progress(event):
            if event.source.get_role_name() == "progress bar":
                positions.append((event.source.get_current_value(),
                                  event.source.get_maximum_value()))
        listener = Atspi.EventListener.new(progress)
        listener.register("object:property-change:accessible-value")

        run.press(self.main, "Bild hinzufügen")
        run.window("dialog", lambda w: desk.name_of(w) == TEXTS[75], what="the file dialog")
        desk.type_text(self.pictures + "/")
        desk.key("Return")
        time.sleep(0.5)
        desk.type_text(" ".join('"%s"' % name for name in chosen))
        desk.key("Return")
        add_image = run.dialog_with_label(TEXTS[76])
        desk.click(run.tree_cell(add_image, "Fotos: Urlaub"))
        run.answer_message(TEXTS[63])
        listener.deregister("object:property-change:accessible-value")

        folder = os.path.join(run.zelko_data, "owncats", numbers["Fotos: Urlaub"])
        self.assertEqual(sorted(os.listdir(folder)), [".jpg", "MeinBild2.png", "bb.gif"])
        self.assertEqual(positions, [(1, 4), (2, 4), (3, 4), (4, 4)])
        self.assertEqual(run.selected_cells(self.main), ["Happy"])
        self.assertIn("/smilies/happy/", page_text(run))


def main():
    global PROGRAM
    PROGRAM = sys.argv.pop(1)
    unittest.main(verbosity=2)


if __name__ == "__main__":
    main()
