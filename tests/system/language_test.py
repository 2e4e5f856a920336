"""The choice and the switch of the interface language through the real program and its
shipped language data, on a desktop of its own: a first start waits in the language chooser,
the language picked there labels every window and names the categories, and a switch in the
settings dialog relabels the open dialog, the main window and the tree at once and holds at
the next start.

Usage (inside xsession.sh and dbus-run-session): language_test.py PATH_OF_ZELKO
"""

import os
import re
import sys
import time
import unittest

import zelko_desktop as desk
from gi.repository import Atspi

PROGRAM = None

CHOOSER_ENGLISH = "Please select your language:"
CHOOSER_GERMAN = "Bitte wählen Sie Ihre Sprache aus:"

# The main window's buttons and section labels that carry translated captions.
MAIN_BUTTONS = [31, 32, 35, 37, 69, 71, 73, 74, 80, 81]
MAIN_LABELS = [6, 70, 72]


def shipped_texts(code):
    """The single-line texts {number: text} of the program folder's language file."""
    path = os.path.join(os.path.dirname(PROGRAM), "Zelko.t" + code)
    with open(path, "rb") as source:
        lines = source.read().decode("cp1252").split("\r\n")
    texts = {}
    number = None
    for line in lines:
        header = re.fullmatch(r"\[(\d+)\]", line)
        if header:
            number = int(header.group(1))
            texts[number] = None
        elif number is not None:
            texts[number] = line if texts[number] is None else texts[number] + "\r" + line
    return {n: t for n, t in texts.items() if t is not None}


def click(accessible):
    """A click on the control; the pointer leaves its spot first, since a synchronous move to
    where the pointer already is takes very long."""
    desk.xdotool("mousemove", 0, 0)
    desk.click(accessible)


def enabled(accessible):
    return accessible.get_state_set().contains(Atspi.StateType.ENABLED)


class LanguageTest(unittest.TestCase):

    def setUp(self):
        self.german = shipped_texts("00")
        self.english = shipped_texts("01")
        self.run_ = desk.ZelkoRun(PROGRAM)
        self.addCleanup(self.run_.stop)

    def press(self, window, name):
        click(self.run_.button(window, name))

    def assert_main_window_in(self, main, texts, initial_category):
        """The main window's captions and the tree in the language of the texts; waits for
        them, so that a relabelling that comes late fails."""
        def captions():
            buttons = {desk.name_of(b) for b in desk.find_all(main, "push button")}
            labels = set(desk.label_texts(main))
            return (all(texts[n] in buttons for n in MAIN_BUTTONS) and
                    all(texts[n] in labels for n in MAIN_LABELS) and
                    desk.name_of(main) == texts[2])
        desk.wait_for(captions, what="the main window's captions in " + texts[0])
        desk.wait_for(lambda: self.run_.selected_cells(main) == [initial_category],
                      what="the initial category " + initial_category)

    def settings_dialog(self, texts):
        return self.run_.window_with(lambda w: desk.find(w, "panel", texts[50]) is not None,
                                     "the settings dialog in " + texts[0])

    def test_first_start_asks_and_a_switch_in_the_settings_relabels_at_once_and_holds(self):
        run = self.run_
        en, de = self.english, self.german
        run.start("/firststart")

        # The chooser waits; nothing else is shown until a language is chosen.
        chooser = run.dialog_with_label(CHOOSER_ENGLISH)
        self.assertIn(CHOOSER_GERMAN, desk.label_texts(chooser))
        ok = run.button(chooser, "OK")
        time.sleep(1.5)
        self.assertTrue(desk.showing(chooser))
        self.assertFalse(enabled(ok), "OK before a pick")
        self.assertFalse(run.main_window_shown())
        self.assertFalse(os.path.exists(os.path.join(run.data, "Zelko.cho")))
        combo = desk.find(chooser, "combo box")
        entries = [desk.name_of(item)
                   for item in desk.find_all(combo, "list item", only_showing=False)]
        self.assertEqual(entries, [de[0], en[0]])

        # English, picked with the keyboard: the list has the focus.
        desk.key("Down")
        desk.key("Down")
        desk.wait_for(lambda: desk.name_of(combo) == en[0], what="English picked")
        desk.wait_for(lambda: enabled(ok), what="OK enabled by the pick")
        click(ok)
        desk.wait_for(lambda: not desk.showing(chooser), what="the chooser closed")
        self.assertEqual(run.read("Zelko.cho"), "3.5")
        self.assertIn("language=1\r\n", run.read("Zelko.ini"))

        # The first start's welcome window and settings, then the main window, in English.
        welcome = run.dialog_with_label(en[59])
        self.press(welcome, en[43])
        first_settings = run.window_with(
            lambda w: desk.find(w, "panel", en[45]) is not None, "the first-run settings")
        self.press(first_settings, en[43])
        main = run.main_window()
        self.assert_main_window_in(main, en, "Happy")

        # The full settings dialog in English; German picked in its language list.
        self.press(main, en[35])
        settings = self.settings_dialog(en)
        for number in (45, 48):
            self.assertIsNotNone(desk.find(settings, "panel", en[number]), en[number])
        for number in (43, 47, 51):
            self.assertIsNotNone(desk.find(settings, "push button", en[number]), en[number])
        self.assertIn(en[49], desk.label_texts(settings))
        languages = next(c for c in desk.find_all(settings, "combo box")
                         if desk.name_of(c) == en[0])
        click(languages)  # opens the list, English highlighted
        desk.key("Up")
        desk.key("Return")

        # At once, without closing the dialog: the dialog itself, the main window, the tree.
        desk.wait_for(lambda: desk.find(settings, "panel", de[50]) is not None,
                      what="the open settings dialog in German")
        self.assertTrue(desk.showing(settings))
        for number in (45, 48):
            self.assertIsNotNone(desk.find(settings, "panel", de[number]), de[number])
        for number in (43, 47, 51):
            self.assertIsNotNone(desk.find(settings, "push button", de[number]), de[number])
        self.assertIn(de[49], desk.label_texts(settings))
        self.assert_main_window_in(main, de, "Fröhlich")
        self.assertIn("language=0\r\n", run.read("Zelko.ini"))
        self.press(settings, de[43])

        # The program ends and starts again: German, without asking.
        self.press(main, de[37])
        self.press(run.dialog_with_label(de[8]), de[11])
        self.assertEqual(run.wait_ended(), 0)
        run.start()
        main = run.main_window()
        self.assert_main_window_in(main, de, "Fröhlich")
        self.assertEqual(run.read("Zelko.cho"), "3.5")
        self.assertFalse(any(CHOOSER_ENGLISH in desk.label_texts(w)
                             for w in desk.children(run.application()) if desk.showing(w)))


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    # The browser helper's web engine keeps some memory to the end on purpose.
    os.environ["LSAN_OPTIONS"] = "suppressions=" + os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "lsan.supp")
    unittest.main(verbosity=2)
