"""The real program under load, as an impatient person would use it: a hundred quick clicks
on a picture (every insertion is queued and none is lost, the program keeps answering),
fifty starts in a row on the same data folder (every hand-over completes, one instance is
left, the settings file stays whole), and starts with a read-only data folder, a data folder
without its picture folders or a program folder without its default files (the program runs,
makes what is missing where it can, ends cleanly and keeps what was saved).

Not part of the regular test run (it takes several minutes); scripts/load-test.sh runs it.

Usage (inside xsession.sh and dbus-run-session):
    load_test.py PATH_OF_ZELKO PATH_OF_TEST_WINDOW
"""

import os
import shutil
import subprocess
import sys
import time
import unittest

import insertion_test
import main_program_test as main_test
import zelko_desktop as desk

CLICKS = int(os.environ.get('CLICKS', 100))
STARTS = 50
SETTINGS_KEYS = ["xpos", "ypos", "width", "height", "version", "WelcomeScreen", "chosenMailDef"]
# The test compose window pastes without HTML keys, so each insertion adds one image.
MAIL_LIST = insertion_test.MAIL_LIST.replace("tohtmlkeys=html:", "tohtmlkeys=")


class LoadTest(unittest.TestCase):

    def setUp(self):
        self.run_ = main_test.Run()
        self.addCleanup(self.run_.stop)
        self.run_.write("Zelko.ini", insertion_test.SETTINGS % insertion_test.TEST_COMPOSE)
        self.run_.write("zelko.maildef.ini", MAIL_LIST)

    def test_quick_clicks_are_all_inserted(self):
        compose = insertion_test.TestWindow(insertion_test.COMPOSE_CLASS)
        self.addCleanup(compose.close)
        run = self.run_.start()
        main = run.main_window()
        main_test.wait_page_colour(main_test.FIRST_PICTURE, main_test.RED,
                                   "the first picture drawn")
        x, y, _, _ = main_test.geometry(main_test.browser_view())
        px, py = main_test.FIRST_PICTURE
        desk.xdotool("mousemove", "--sync", x + px, y + py)
        # All clicks arrive before the first insertion takes the focus to the compose window.
        desk.xdotool("click", "--repeat", CLICKS, "--delay", 2, "1")
        try:
            desk.wait_for(lambda: compose.content().count("[image") >= CLICKS,
                          timeout=CLICKS * 5, what="every picture pasted")
        finally:
            print("pasted:", compose.content().count("[image"), file=sys.stderr)
        time.sleep(2)
        self.assertEqual(compose.content(), insertion_test.PICTURE * CLICKS)
        # Still answering: a button press shows its message.
        run.press(main, main_test.TEXTS[74])
        run.answer_message(main_test.TEXTS[65])

    def test_starts_in_a_row_each_hand_over_completes(self):
        run = self.run_
        previous = None
        for start in range(STARTS):
            # Each start as soon as the one before has its window up, as a person starting
            # the program again and again would.
            run.start()
            if previous is not None:
                self.assertEqual(previous.wait(timeout=30), 0, "hand-over %d" % start)
            run.main_window()
            previous = run.process
        time.sleep(3)
        self.assertTrue(run.running(), "the last start runs on")
        instances = subprocess.run(["pgrep", "-f", "-x", run.program],
                                   capture_output=True, text=True).stdout.split()
        self.assertEqual(instances, [str(run.process.pid)])
        settings = run.read("Zelko.ini")
        for key in SETTINGS_KEYS:
            self.assertEqual(settings.count("\r\n%s=" % key), 1, key)
        self.assertIn("chosenMailDef=%d\r\n" % insertion_test.TEST_COMPOSE, settings)

    def test_faults_at_start_leave_a_running_program_and_the_saved_files(self):
        run = self.run_
        program = run.program
        read_only = os.path.join(run.root, "zelko-read-only")
        with open(read_only, "w") as out:
            # A private mount namespace makes the data folder read-only for this start alone,
            # also for root, who passes over permissions.
            out.write('#!/bin/sh\nexec unshare -m sh -c \'mount --bind "$0" "$0" && '
                      'mount -o remount,bind,ro "$0" && exec "$1"\' "%s" "%s"\n'
                      % (run.data, program))
        os.chmod(read_only, 0o755)
        if subprocess.run(["unshare", "-m", "true"]).returncode != 0:
            self.skipTest("no private mount namespace here")
        run.start()  # a first start makes the data folder
        run.main_window()
        run.process.terminate()
        self.assertEqual(run.wait_ended(), 0)

        def without_default_files():
            for name in ("Zelko.ini", "Zelko.def", "Zelko.t00"):
                os.remove(os.path.join(os.path.dirname(program), name))
            return program

        def without_zelko_data():
            shutil.rmtree(run.zelko_data)
            return program

        for case, prepare in (("read-only data folder", lambda: read_only),
                              ("data folder without its picture folders", without_zelko_data),
                              ("program folder without its default files",
                               without_default_files)):
            with self.subTest(case):
                run.program = prepare()
                saved = {name: open(os.path.join(run.data, name), "rb").read()
                         for name in os.listdir(run.data)
                         if os.path.isfile(os.path.join(run.data, name)) and name != "Zelko.ini"}
                run.start()
                run.main_window()
                time.sleep(2)
                self.assertTrue(run.running())
                run.process.terminate()  # ends with saving, as at a log-out
                self.assertEqual(run.wait_ended(), 0)
                for folder in ("favorites", "owncats"):
                    self.assertTrue(os.path.isdir(os.path.join(run.zelko_data, folder)), folder)
                for name, content in saved.items():
                    with open(os.path.join(run.data, name), "rb") as now:
                        self.assertEqual(now.read(), content, name)
        run.program = program

def main():
    main_test.PROGRAM = os.path.abspath(sys.argv.pop(1))
    insertion_test.TEST_WINDOW = os.path.abspath(sys.argv.pop(1))
    os.environ["LSAN_OPTIONS"] = "suppressions=" + os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "lsan.supp")
    unittest.main(verbosity=2)


if __name__ == "__main__":
    main()
