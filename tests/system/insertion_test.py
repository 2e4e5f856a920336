"""Putting a picture into the mail being written, through the real program and a compose
window of the test's own (a rich-text field that takes pasted pictures, see TestWindow.cpp),
as a person would: a click on a picture in Zelko's page puts it into the compose window, also
when that window was minimised or behind another one; the definition's HTML-switch keys come
first; "other / copy to clipboard" only copies; the settings dialog's choice counts at the
next click without being saved; a picture that cannot be loaded gives a message naming it;
the balloon designer's picture arrives the same way.

Usage (inside xsession.sh and dbus-run-session):
    insertion_test.py PATH_OF_ZELKO PATH_OF_TEST_WINDOW
"""

import os
import subprocess
import sys
import tempfile
import time
import unittest

import main_program_test as main_test
import zelko_desktop as desk

TEST_WINDOW = None

COMPOSE_CLASS = "zelkocompose"
# Sorted by bytes (capitals first), the test program is entry 0, the clipboard entry 1.
MAIL_LIST = (
    "[Zelko]\nmaildef_version=1\nvalid_for_Version_1=1\n"
    "[0]\nname=other / copy to clipboard\nlanguage=all\nwindowclass=\ninsert=\ntohtmlkeys=\n"
    "[1]\nname=Test compose\nlanguage=test\nwindowclass=" + COMPOSE_CLASS + "\n"
    "insert=|STRG|v|ESTRG|\ntohtmlkeys=html:\n")
TEST_COMPOSE, CLIPBOARD_ONLY = 0, 1
TEST_COMPOSE_ENTRY = "Test compose (test)"

PICTURE = "[image 200x150]"
SETTINGS = ("[Zelko]\nxpos=100\nypos=80\nwidth=700\nheight=480\nWelcomeScreen=0\nlanguage=0\n"
            "chosenMailDef=%d\n")


class TestWindow:
    """A window of the test window program with its log of what its field holds."""

    def __init__(self, name, compose=True):
        self.folder = tempfile.mkdtemp(prefix="zelko-compose-")
        self.log = os.path.join(self.folder, "log")
        arguments = [TEST_WINDOW, name, self.log] + (["compose"] if compose else [])
        self.process = subprocess.Popen(arguments, stderr=subprocess.DEVNULL)
        desk.wait_for(lambda: os.path.exists(self.log), what="the test window " + name)
        self.window = desk.wait_for(self.x_window, what="the test window on the screen")

    def x_window(self):
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                              str(self.process.pid)], capture_output=True, text=True).stdout
        windows = [int(w) for w in out.split()]
        return windows[0] if windows else None

    def content(self):
        with open(self.log, encoding="utf-8") as log:
            return log.read()

    def wait_content(self, text, what):
        desk.wait_for(lambda: self.content() == text, what=what)

    def minimised(self):
        out = subprocess.run(["xprop", "-id", str(self.window), "WM_STATE"],
                             capture_output=True, text=True).stdout
        return "Iconic" in out

    def move(self, x, y):
        desk.xdotool("windowmove", "--sync", self.window, x, y)

    def close(self):
        self.process.kill()
        self.process.wait()


class InsertionTest(unittest.TestCase):

    def setUp(self):
        self.run_ = main_test.Run()
        self.addCleanup(self.run_.stop)
        self.compose = TestWindow(COMPOSE_CLASS)
        self.addCleanup(self.compose.close)

    def start(self, chosen):
        run = self.run_
        run.write("Zelko.ini", SETTINGS % chosen)
        run.write("zelko.maildef.ini", MAIL_LIST)
        run.start()
        self.main = run.main_window()
        main_test.wait_page_colour(main_test.FIRST_PICTURE, main_test.RED,
                                   "the first picture drawn")

    def click_picture(self):
        main_test.click_page(main_test.FIRST_PICTURE)

    def test_the_picture_arrives_after_the_html_keys_also_minimised_or_behind(self):
        self.start(TEST_COMPOSE)
        self.compose.move(600, 500)  # partly under the main window

        with self.subTest("behind the main window"):
            self.click_picture()
            self.compose.wait_content("html:" + PICTURE, "the picture in the compose window")

        with self.subTest("minimised"):
            desk.xdotool("windowminimize", "--sync", self.compose.window)
            self.click_picture()
            self.compose.wait_content(("html:" + PICTURE) * 2, "the second picture")
            self.assertFalse(self.compose.minimised())

        with self.subTest("behind a window of another program"):
            cover = TestWindow("cover", compose=False)
            self.addCleanup(cover.close)
            cover.move(600, 500)
            desk.xdotool("windowactivate", "--sync", cover.window)
            self.click_picture()
            self.compose.wait_content(("html:" + PICTURE) * 3, "the third picture")
            self.assertEqual(cover.content(), "", "nothing typed into the covering window")

        with self.subTest("quick clicks are queued, none lost"):
            for _ in range(3):
                self.click_picture()
                time.sleep(0.05)  # all within the first insertion's copy wait
            self.compose.wait_content(("html:" + PICTURE) * 6, "three more pictures")
            self.assertTrue(self.run_.running())

    def test_clipboard_only_copies_and_the_dialog_choice_counts_at_once(self):
        self.start(CLIPBOARD_ONLY)
        subprocess.run(["xclip", "-selection", "clipboard"], input=b"before", check=True)

        with self.subTest("other / copy to clipboard: copied, nothing typed"):
            self.click_picture()
            desk.wait_for(lambda: "image/png" in main_test.clipboard_targets(),
                          what="the picture on the clipboard")
            time.sleep(1.5)  # longer than an insertion's two waits
            self.assertEqual(self.compose.content(), "")

        with self.subTest("the dialog's choice, unsaved, counts at the next click"):
            self.run_.press(self.main, main_test.TEXTS[35])
            dialog = self.run_.window("dialog", lambda w: desk.find(w, "combo box"),
                                      what="the settings dialog")
            desk.key("Up")
            desk.wait_for(lambda: desk.name_of(desk.find(dialog, "combo box"))
                          == TEST_COMPOSE_ENTRY, what="the test program chosen")
            desk.key("alt+F4")
            desk.wait_for(lambda: not desk.showing(dialog), what="the dialog closed")
            self.click_picture()
            self.compose.wait_content("html:" + PICTURE, "the picture in the compose window")
            self.assertIn("chosenMailDef=%d\r\n" % CLIPBOARD_ONLY, self.run_.read("Zelko.ini"))

        with self.subTest("a picture gone from the disk: a message naming it, nothing typed"):
            os.remove(os.path.join(self.run_.program_root, "program", "ZelkoData", "test",
                                   "a-red.png"))
            self.click_picture()
            message = self.run_.window_with(
                lambda w: any("a-red.png" in text for text in desk.label_texts(w)),
                what="the message naming the picture")
            self.run_.press(message, "OK")
            time.sleep(1.5)
            self.assertEqual(self.compose.content(), "html:" + PICTURE)

    def test_the_balloon_picture_arrives_as_saved(self):
        self.start(TEST_COMPOSE)
        self.run_.press(self.main, main_test.TEXTS[71])
        self.run_.answer_message(main_test.TEXTS[68])
        self.click_picture()
        designer = self.run_.dialog_with_label(main_test.TEXTS[77])
        self.run_.press(designer, main_test.TEXTS[79])
        saved = self.run_.data_file("ZelkoData/temp2.dat.html.jpg")
        desk.wait_for(lambda: self.compose.content().startswith("html:[image"),
                      what="the balloon picture in the compose window")
        size = subprocess.run(["identify", "-format", "%wx%h", saved], capture_output=True,
                              text=True, check=True).stdout
        self.assertEqual(self.compose.content(), "html:[image %s]" % size)
        self.assertFalse(desk.showing(designer), "the designer closed")


def main():
    global TEST_WINDOW
    main_test.PROGRAM = os.path.abspath(sys.argv.pop(1))
    TEST_WINDOW = os.path.abspath(sys.argv.pop(1))
    os.environ["LSAN_OPTIONS"] = "suppressions=" + os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "lsan.supp")
    unittest.main(verbosity=2)


if __name__ == "__main__":
    main()
