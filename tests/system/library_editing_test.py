"""The library editing and the information and prompt windows, through the real program on a
desktop of its own: pictures added to an own category, own categories added and removed, a
built-in category refused, the favourites page, the closing question, the web page window
and the removal survey.

Usage (inside xsession.sh and dbus-run-session): library_editing_test.py PATH_OF_ZELKO
"""

import os
import struct
import sys
import time
import unittest
import zlib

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
    35: "einstellungen",
    37: "beenden",
    31: "information",
    39: "Bildquellen",
    43: "weiter",
    44: "Zur Taskleiste senden",
    45: "Mailprogramm ",
    48: "Weitere Einstellungen ",
    51: "Willkommensschirm anzeigen",
    59: "Diesen Schirm beim nächsten Start wieder anzeigen",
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



def png_pixel():
    """A PNG file of one yellow pixel."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data)))
    header = struct.pack(">IIBBBBB", 1, 1, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(b"\x00\xff\xd9\x3d")) + chunk(b"IEND", b""))


PNG_PIXEL = png_pixel()


def prepare(run, texts=None, welcome=False):
    """The data folder of a user who has used the program before: a language chosen, the
    welcome window off unless asked for, the small catalogue."""
    language = desk.language_file({**TEXTS, **(texts or {})})
    run.write("Zelko.def", language)
    run.write("Zelko.t00", language)
    run.write("Zelko.cho", "3.5")
    run.write("Zelko.ini", "[Zelko]\nWelcomeScreen=%d\nlanguage=0\n" % (1 if welcome else 0))
    for name, content in CATEGORY_FILES.items():
        run.write("ZelkoData/%s.def" % name, content)
        run.write("ZelkoData/%s.t00" % name, content)
    run.write("ZelkoData/owncats.dat", b"")


def write_page(folder, name, colour, body):
    path = os.path.join(folder, name)
    with open(path, "w") as out:
        out.write('<html><body style="margin:0;background:%s">%s</body></html>' % (colour, body))
    return path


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
        cls.pictures = os.path.join(cls.run_.root, "pictures")
        os.makedirs(cls.pictures)
        # The picture-sources page: green, one link over all of it to a red page.
        cls.second_page = "file://" + write_page(cls.pictures, "second.html", "red", "")
        sources = write_page(cls.pictures, "sources.html", "green",
                             '<a href="%s" style="display:block;width:100%%;height:100vh">'
                             "sources</a>" % cls.second_page)
        prepare(cls.run_, {25: "file://" + sources})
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
        chosen = ["Mein Bild (2).png", "b b.gif", "a&b c!.jpg"]
        for name in chosen + ["notes.txt"]:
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

        # Another category is shown before: afterwards it is the initial one again.
        desk.click(run.tree_cell(self.main, "Pets"))
        desk.wait_for(lambda: "/animals/pets/" in page_text(run), what="the page of Pets")

        run.press(self.main, "Bild hinzufügen")
        dialog = run.window("dialog", lambda w: desk.name_of(w) == TEXTS[75],
                            what="the file dialog")
        desk.type_text(self.pictures + "/")
        desk.key("Return")
        # The first filter entry, as it stands, shows the pictures only.
        self.assertIsNotNone(desk.find(dialog, "combo box", "All (*.gif;*.jpg;*.jpeg;*.png)"))
        desk.wait_for(lambda: desk.find(dialog, "table cell", "b b.gif"), what="the pictures")
        self.assertIsNone(desk.find(dialog, "table cell", "notes.txt"))
        desk.type_text(" ".join('"%s"' % name for name in chosen))
        desk.key("Return")
        add_image = run.dialog_with_label(TEXTS[76])
        desk.click(run.tree_cell(add_image, "Fotos: Urlaub"))
        run.answer_message(TEXTS[63])
        listener.deregister("object:property-change:accessible-value")

        folder = os.path.join(run.zelko_data, "owncats", numbers["Fotos: Urlaub"])
        self.assertEqual(sorted(os.listdir(folder)), ["MeinBild2.png", "abc.jpg", "bb.gif"])
        self.assertEqual(positions, [(1, 4), (2, 4), (3, 4), (4, 4)])
        self.assertEqual(run.selected_cells(self.main), ["Happy"])
        self.assertIn("/smilies/happy/", page_text(run))

    def test_3_built_in_categories_stay_and_own_ones_go_with_their_folder(self):
        run = self.run_
        numbers = dict((name, number) for number, name in own_categories(run))
        run.press(self.main, "Bild / Kategorie entfernen")
        run.answer_message(TEXTS[82])
        desk.click(run.tree_cell(self.main, "Sad"))
        run.answer_message(TEXTS[85])
        # The delete mode is still on: a click on an own category asks at once.
        desk.click(run.tree_cell(self.main, " "))
        run.answer_message(TEXTS[84], "Yes")
        desk.wait_for(lambda: desk.find(self.main, "table cell", " ") is None,
                      what="the category to leave the tree")
        self.assertEqual([name for _, name in own_categories(run)], ["Fotos: Urlaub"])
        self.assertFalse(os.path.exists(os.path.join(run.zelko_data, "owncats", numbers[" "])))
        self.assertTrue(os.path.isdir(
            os.path.join(run.zelko_data, "owncats", numbers["Fotos: Urlaub"])))
        # The removal ended the delete mode: a built-in category is simply shown.
        desk.click(run.tree_cell(self.main, "Sad"))
        desk.wait_for(lambda: "/smilies/sad/" in page_text(run), what="the page of Sad")
        self.assertNotIn(TEXTS[85], sum((desk.label_texts(w) for w in
                                         desk.children(run.application())), []))

    def test_4_favourites_page_or_the_message_that_there_are_none(self):
        run = self.run_
        before = page_text(run)
        run.press(self.main, "Favorite Smilies")
        run.answer_message(TEXTS[64])
        self.assertEqual(page_text(run), before)
        run.write("ZelkoData/favorites/heart.png", PNG_PIXEL)
        run.press(self.main, "Favorite Smilies")
        desk.wait_for(lambda: "/ZelkoData/favorites/heart.png" in page_text(run),
                      what="the favourites page")

    def test_5_web_page_window_keeps_its_page_and_sends_links_to_the_browser(self):
        run = self.run_
        run.press(self.main, "information")
        about = run.dialog_with_label("Quendel")
        run.press(about, "Bildquellen")
        browser = run.window_with(
            lambda w: desk.find(w, "push button", "weiter") is not None and
            "Quendel" not in desk.label_texts(w), "the web page window")
        x, y, width, height = desk.settled_extents(browser)
        centre = (x + width // 2, y + (height - 31) // 2)
        green = (0, 128, 0)
        desk.wait_for(lambda: desk.pixel(*centre) == green, what="the picture-sources page")
        desk.click_at(*centre)
        desk.wait_for(lambda: run.opened(), what="the link to reach the browser")
        self.assertEqual(run.opened(), [self.second_page])
        time.sleep(1)
        self.assertEqual(desk.pixel(*centre), green)
        run.press(browser, "weiter")
        run.press(about, "weiter")

    def test_6_exit_sends_to_the_taskbar_or_ends(self):
        run = self.run_
        run.press(self.main, "beenden")
        question = run.dialog_with_label(TEXTS[8])
        for name in ("Ja", "nein"):
            run.button(question, name)
        run.press(question, "Zur Taskleiste senden")
        desk.wait_for(lambda: not run.main_window_shown(), what="the main window to hide")
        time.sleep(1)
        self.assertTrue(run.running())
        desk.key("ctrl+alt+s")
        main = run.main_window()
        run.press(main, "beenden")
        run.press(run.dialog_with_label(TEXTS[8]), "Ja")
        self.assertEqual(run.wait_ended(), 0)


def ticked(check_box):
    return check_box.get_state_set().contains(Atspi.StateType.CHECKED)


class WelcomeTest(unittest.TestCase):
    """The welcome window at start leads on to the first-run settings; opened from the
    settings it only closes. Its check box decides whether it comes at the next start."""

    def test_welcome_window_at_start_and_from_the_settings(self):
        run = desk.ZelkoRun(PROGRAM)
        self.addCleanup(run.stop)
        prepare(run, welcome=True)
        run.start()
        welcome = run.dialog_with_label(TEXTS[59])
        check_box = desk.find(welcome, "check box")
        self.assertFalse(ticked(check_box), "never preset from the setting")
        desk.click(desk.find(welcome, "label", TEXTS[59]))
        desk.wait_for(lambda: ticked(check_box), what="the label to tick the check box")
        run.press(welcome, "weiter")

        settings = run.window_with(lambda w: desk.find(w, "panel", TEXTS[45]) is not None,
                                   "the first-run settings")
        self.assertIsNone(desk.find(settings, "panel", TEXTS[48]))
        self.assertIsNone(desk.find(settings, "push button", TEXTS[51]))
        run.press(settings, "weiter")
        main = run.main_window()
        self.assertIn("WelcomeScreen=1", run.read("Zelko.ini"))

        run.press(main, "einstellungen")
        settings = run.window_with(lambda w: desk.find(w, "panel", TEXTS[48]) is not None,
                                   "the settings dialog")
        run.press(settings, TEXTS[51])
        welcome = run.dialog_with_label(TEXTS[59])
        check_box = desk.find(welcome, "check box")
        self.assertTrue(ticked(check_box), "the check box keeps what the user set")
        desk.click(check_box)
        desk.wait_for(lambda: not ticked(check_box), what="the check box to be unticked")
        run.press(welcome, "weiter")
        desk.wait_for(lambda: not desk.showing(welcome), what="the welcome window to close")
        # Only the settings dialog that was open before is shown, in its full form.
        dialogs = [w for w in desk.children(run.application())
                   if desk.showing(w) and desk.find(w, "panel", TEXTS[45]) is not None]
        self.assertEqual(len(dialogs), 1)
        self.assertIsNotNone(desk.find(dialogs[0], "panel", TEXTS[48]))
        run.press(dialogs[0], "weiter")
        self.assertIn("WelcomeScreen=0", run.read("Zelko.ini"))


class SurveyTest(unittest.TestCase):
    """The removal survey: its page loads in the survey window, and an address with "CLOSE"
    ends the program."""

    def test_survey_closes_on_close_in_capitals(self):
        run = desk.ZelkoRun(PROGRAM)
        self.addCleanup(run.stop)
        pages = os.path.join(run.root, "pages")
        os.makedirs(pages)
        leave = "file://" + write_page(pages, "thanks.html", "white", "") + "?leave=CLOSE"
        survey = write_page(pages, "survey.html", "blue",
                            "<script>setTimeout(function () { location.href = '%s'; }, 1500)"
                            "</script>" % leave)
        prepare(run, {89: "file://" + survey})
        run.start("/uninstall")
        run.answer_message(TEXTS[88], "Yes")
        window = run.window("filler", what="the survey window")
        self.assertEqual(desk.name_of(window), TEXTS[1])
        x, y, width, height = desk.settled_extents(window)
        desk.wait_for(lambda: desk.pixel(x + width // 2, y + height // 2) == (0, 0, 255),
                      what="the survey page")
        self.assertEqual(run.wait_ended(), 0)


def main():
    global PROGRAM
    PROGRAM = sys.argv.pop(1)
    unittest.main(verbosity=2)


if __name__ == "__main__":
    main()
