"""The settings dialog through the real program on a desktop of its own: the mail-program
choice is saved by "weiter" and at the end but not by the close box, the autostart entry
follows the check box and its label at once, and the mail-program list is refreshed from a
download server on this machine, taking only a usable list.

Usage (inside xsession.sh and dbus-run-session): settings_dialog_test.py PATH_OF_ZELKO
"""

import http.server
import os
import socket
import sys
import threading
import unittest

import zelko_desktop as desk
from gi.repository import Atspi

PROGRAM = None

# Captions the dialog is designed with get the same text here, so the controls have these
# names whether or not the window texts are applied from the language file.
TEXTS = {
    0: "Testsprache",
    1: "Zelko",
    8: "T8 Really quit?",
    11: "Ja",
    12: "nein",
    30: "T30 the list has been updated",
    35: "einstellungen",
    37: "beenden",
    43: "weiter",
    47: "Die Liste jetzt aktualisieren",
    49: "Zelko beim Windowsstart automatisch mitstarten",
    51: "Willkommensschirm anzeigen",
    59: "Diesen Schirm beim nächsten Start wieder anzeigen",
}

OLD_LIST = desk.ansi(
    "[Zelko]\nmaildef_version=1\nvalid_for_Version_1=1\n"
    "[0]\nname=Beta Mail\nlanguage=de\nwindowclass=BetaCompose\ninsert=|STRG|v|ESTRG|\n"
    "[1]\nname=Alpha Mail\nlanguage=en\nwindowclass=AlphaCompose\n"
    "[2]\nname=other / copy to clipboard\n")
OLD_ENTRIES = ["Alpha Mail (en)", "Beta Mail (de)", "other / copy to clipboard ()"]

# Unsorted on purpose; byte order puts capitals first.
NEW_LIST = desk.ansi(
    "[Zelko]\nmaildef_version=2\nvalid_for_Version_1=1\n"
    "[0]\nname=alpha mail\n[1]\nname=Zeta Mail\nlanguage=int\n[4]\nname=Delta\n"
    "[9]\nname=Beta Mail\nlanguage=de\n")
NEW_ENTRIES = ["Beta Mail (de)", "Delta ()", "Zeta Mail (int)", "alpha mail ()"]

NOT_FOR_THIS_PROGRAM = desk.ansi("[Zelko]\nvalid_for_Version_1=0\n[0]\nname=Evil Mail\n")


class ListServer:
    """A download server on this machine that answers the list's path with the bytes set."""

    def __init__(self):
        self.answer = b""
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                body = server.answer if self.path == "/updatedata/zelko.maildef.ini" else b""
                self.send_response(200 if body else 404)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *arguments):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def address(self):
        return "http://127.0.0.1:%d" % self.httpd.server_address[1]

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def click(accessible):
    """A click on the control. The pointer leaves its spot first: xdotool's synchronous move
    to where the pointer already is takes some 15 seconds."""
    desk.xdotool("mousemove", 0, 0)
    desk.click(accessible)


def press(run, window, name):
    click(run.button(window, name))


def unused_address():
    """A loopback address where nobody listens."""
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return "http://127.0.0.1:%d" % probe.getsockname()[1]


def settings_file(server, welcome=0):
    return ("[Zelko]\nWelcomeScreen=%d\nchosenMailDef=1\nlanguage=0\nupdateserver=%s\n"
            % (welcome, server))


class SettingsDialogTest(unittest.TestCase):
    """One run of the program, used step after step as a person would."""

    @classmethod
    def setUpClass(cls):
        cls.server = ListServer()
        cls.run_ = desk.ZelkoRun(PROGRAM)
        run = cls.run_
        language = desk.language_file(TEXTS)
        run.write("Zelko.def", language)
        run.write("Zelko.t00", language)
        run.write("Zelko.cho", "3.5")
        # The welcome window opens at start and leads on to the first-run settings.
        run.write("Zelko.ini", settings_file(cls.server.address(), welcome=1))
        run.write("zelko.maildef.ini", OLD_LIST)
        cls.autostart = os.path.join(run.root, "config", "autostart", "Zelko.desktop")
        os.environ["no_proxy"] = os.environ["NO_PROXY"] = "127.0.0.1"
        run.start()

    @classmethod
    def tearDownClass(cls):
        cls.run_.stop()
        cls.server.stop()

    def setUp(self):
        self.assertTrue(self.run_.running(), "the program ended early")

    # --- Steps

    def open_dialog(self):
        press(self.run_, self.main, TEXTS[35])
        return self.settings_dialog()

    def settings_dialog(self):
        return self.run_.window("dialog", lambda w: desk.find(w, "combo box"),
                                what="the settings dialog")

    def close_with_close_box(self, dialog):
        desk.key("alt+F4")
        desk.wait_for(lambda: not desk.showing(dialog), what="the dialog to close")

    def mail_program(self, dialog):
        return desk.name_of(desk.find(dialog, "combo box"))

    def entries(self, dialog):
        combo = desk.find(dialog, "combo box")
        return [desk.name_of(item)
                for item in desk.find_all(combo, "list item", only_showing=False)]

    def update_list(self, dialog):
        press(self.run_, dialog, TEXTS[47])
        press(self.run_, self.run_.dialog_with_label(TEXTS[30]), "OK")

    def shown(self, dialog, role, name=None):
        return len(desk.find_all(dialog, role, name))

    def checked(self, dialog):
        box = desk.find(dialog, "check box")
        return box.get_state_set().contains(Atspi.StateType.CHECKED)

    # --- Tests

    def test_0_the_first_run_form_shows_only_the_mail_program_choice(self):
        run = self.run_
        settings_before = run.read("Zelko.ini")
        press(run, run.dialog_with_label(TEXTS[59]), TEXTS[43])
        dialog = self.settings_dialog()
        self.assertEqual(self.mail_program(dialog), OLD_ENTRIES[1])
        self.assertEqual(self.shown(dialog, "push button", TEXTS[47]), 1)
        self.assertEqual(self.shown(dialog, "push button", TEXTS[43]), 1)
        self.assertEqual(self.shown(dialog, "combo box"), 1)  # the languages' is hidden
        self.assertEqual(self.shown(dialog, "check box"), 0)
        self.assertEqual(self.shown(dialog, "label", TEXTS[49]), 0)
        self.assertEqual(self.shown(dialog, "push button", TEXTS[51]), 0)
        self.close_with_close_box(dialog)
        type(self).main = run.main_window()
        self.assertEqual(run.read("Zelko.ini"), settings_before)

    def test_1_autostart_follows_the_check_box_and_its_label_at_once(self):
        run = self.run_
        settings_before = run.read("Zelko.ini")
        dialog = self.open_dialog()
        # The full form again, after the first-run form was closed with the close box.
        self.assertEqual(self.shown(dialog, "combo box"), 2)
        self.assertEqual(self.shown(dialog, "push button", TEXTS[51]), 1)
        self.assertFalse(self.checked(dialog))
        self.assertFalse(os.path.exists(self.autostart))

        click(desk.find(dialog, "check box"))
        desk.wait_for(lambda: os.path.exists(self.autostart), what="the autostart entry")
        with open(self.autostart) as entry:
            exec_line = [line for line in entry.read().splitlines() if line.startswith("Exec=")]
        self.assertEqual(len(exec_line), 1)
        self.assertIn(os.path.realpath(PROGRAM), exec_line[0])
        self.assertTrue(exec_line[0].endswith(" /minime"), exec_line[0])

        label = desk.find(dialog, "label", TEXTS[49])
        click(label)
        desk.wait_for(lambda: not os.path.exists(self.autostart), what="the entry to go")
        self.assertFalse(self.checked(dialog))
        click(label)
        desk.wait_for(lambda: os.path.exists(self.autostart), what="the entry again")
        self.assertTrue(self.checked(dialog))

        # The close box keeps the entry and writes no settings.
        self.close_with_close_box(dialog)
        self.assertTrue(os.path.exists(self.autostart))
        self.assertEqual(run.read("Zelko.ini"), settings_before)

    def test_2_only_a_usable_list_is_installed(self):
        run = self.run_
        dialog = self.open_dialog()
        self.assertEqual(self.entries(dialog), OLD_ENTRIES)
        self.assertEqual(self.mail_program(dialog), OLD_ENTRIES[1])
        # Another choice; every update selects the position stored at start again.
        desk.key("Up")
        desk.wait_for(lambda: self.mail_program(dialog) == OLD_ENTRIES[0], what="the choice")

        for what, answer in (("8 bytes", b"[Zelko]\n"),
                             ("a list for another program", NOT_FOR_THIS_PROGRAM)):
            with self.subTest(what):
                self.server.answer = answer
                self.update_list(dialog)
                self.assertEqual(run.read("zelko.maildef.ini"), OLD_LIST.decode("cp1252"))
                self.assertEqual(self.entries(dialog), OLD_ENTRIES)
                self.assertEqual(self.mail_program(dialog), OLD_ENTRIES[1])

        with self.subTest("no server"):
            run.write("Zelko.ini", settings_file(unused_address()))
            self.update_list(dialog)
            self.assertEqual(run.read("zelko.maildef.ini"), OLD_LIST.decode("cp1252"))
            run.write("Zelko.ini", settings_file(self.server.address()))

        # A usable list replaces the local one and is listed sorted, with the position stored
        # at start selected.
        self.server.answer = NEW_LIST
        self.update_list(dialog)
        self.assertEqual(run.read("zelko.maildef.ini"), NEW_LIST.decode("cp1252"))
        self.assertEqual(self.entries(dialog), NEW_ENTRIES)
        self.assertEqual(self.mail_program(dialog), NEW_ENTRIES[1])
        self.assertEqual(os.listdir(run.data).count("temp.tmp"), 0)
        self.close_with_close_box(dialog)

    def test_3_the_choice_is_saved_by_weiter_and_at_the_end_not_by_the_close_box(self):
        run = self.run_
        dialog = self.open_dialog()
        desk.key("Down")  # from "Delta ()" to "Zeta Mail (int)"
        desk.wait_for(lambda: self.mail_program(dialog) == NEW_ENTRIES[2], what="the choice")
        self.close_with_close_box(dialog)
        self.assertIn("chosenMailDef=1\r\n", run.read("Zelko.ini"))

        # The choice stays made; "weiter" writes it.
        dialog = self.open_dialog()
        self.assertEqual(self.mail_program(dialog), NEW_ENTRIES[2])
        press(run, dialog, TEXTS[43])
        desk.wait_for(lambda: "chosenMailDef=2\r\n" in run.read("Zelko.ini"),
                      what="the choice in the settings file")

        # A choice left with the close box is written when the program ends.
        dialog = self.open_dialog()
        desk.key("Down")
        desk.wait_for(lambda: self.mail_program(dialog) == NEW_ENTRIES[3], what="the choice")
        self.close_with_close_box(dialog)
        self.assertIn("chosenMailDef=2\r\n", run.read("Zelko.ini"))
        press(run, self.main, TEXTS[37])
        press(run, run.dialog_with_label(TEXTS[8]), TEXTS[11])
        self.assertEqual(run.wait_ended(), 0)
        self.assertIn("chosenMailDef=3\r\n", run.read("Zelko.ini"))
        self.assertTrue(os.path.exists(self.autostart), "the entry follows the ticked box")


def main():
    global PROGRAM
    PROGRAM = sys.argv.pop(1)
    unittest.main(verbosity=2)


if __name__ == "__main__":
    main()
