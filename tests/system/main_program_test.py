"""The main program through its real windows on a desktop of its own, as a person would use
it: the start with its data folder and default files, the tray icon, the window placed from
the settings or kept hidden, the hot key, the close box, the hand-over to a new start, a
stale close request, the clean-up switch, clicks on pictures (insert, favourites, delete), a
web link inside the page, and the browser helper ending while the window is hidden.

Most runs use a small program folder of the test's own (the real programs, a category of
two plain pictures and a page head with a web link), so that what the page shows is known.

Usage (inside xsession.sh and dbus-run-session): main_program_test.py PATH_OF_ZELKO
"""

import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

import zelko_desktop as desk

PROGRAM = None
TRAYER = None

TEXTS = {
    0: "Testsprache",
    1: "Zelko",
    2: "Zelko",
    8: "T8 Really quit?",
    11: "Ja",
    12: "nein",
    35: "einstellungen",
    44: "Zur Taskleiste senden",
    65: "T65 favourites mode on",
    66: "T66 added to the favourites",
    67: "T67 already a favourite",
    73: "Favorite Smilies",
    68: "T68 balloon mode on",
    71: "Design a baloon-Smiley",
    74: "Add",
    77: "T77 your text:",
    78: "T78 back",
    79: "T79 insert",
    81: "Bild / Kategorie entfernen",
    82: "T82 delete mode on",
    84: "T84 delete this?",
}

DEFAULT_FILES = ["Zelko.chm", "Zelko.ini", "zelko.maildef.ini", "Zelko.cho",
                 "ZelkoData/owncats.dat", "ZelkoData/pics.1share.def", "ZelkoData/pics.full.def",
                 "ZelkoData/pics.fullenhanced.def"]

RED = (255, 0, 0)
BLUE = (0, 0, 255)
GREEN = (0, 255, 0)
YELLOW = (255, 255, 0)
# The first picture of the test page lies inside its 10-pixel link border at the page's top
# left; the web link is a green square in the page's bottom right corner.
FIRST_PICTURE = (110, 85)
WEB_LINK_FROM_CORNER = (40, 40)

SETTINGS = "[Zelko]\nxpos=%d\nypos=%d\nwidth=%d\nheight=%d\nWelcomeScreen=0\nlanguage=0\n"


# --- The desktop

def windows_of_class(name):
    out = subprocess.run(["xdotool", "search", "--class", name], capture_output=True, text=True)
    return [int(w) for w in out.stdout.split()]


def window_info(window):
    out = subprocess.run(["xwininfo", "-id", str(window)], capture_output=True, text=True).stdout
    info = {}
    for line in out.splitlines():
        key, _, value = line.strip().partition(":")
        info[key] = value.strip()
    return info


def viewable(window):
    return window_info(window).get("Map State") == "IsViewable"


def geometry(window):
    """(x, y, width, height) on the screen; None for a window that is gone."""
    info = window_info(window)
    if "Width" not in info:
        return None
    return (int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"]),
            int(info["Width"]), int(info["Height"]))


def frame_extents(window):
    """(left, right, top, bottom) of the window manager's frame around the window."""
    out = subprocess.run(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"],
                         capture_output=True, text=True).stdout
    return tuple(int(v) for v in out.split("=")[1].split(","))


def tray_icon():
    """The program's icon inside the tray, once it is shown there."""
    def lookup():
        for tray in windows_of_class("trayer"):
            tree = subprocess.run(["xwininfo", "-tree", "-id", str(tray)],
                                  capture_output=True, text=True).stdout
            for line in tree.splitlines():
                if '("Zelko" "Zelko")' in line:
                    icon = int(line.split()[0], 16)
                    if viewable(icon):
                        return icon
        return None
    return desk.wait_for(lookup, what="the icon in the tray")


def browser_view():
    """The shown page view of the browser helper, once its page is in the window."""
    def lookup():
        for window in windows_of_class("zelko-browser"):
            box = geometry(window)  # on the screen, not a view kept far outside it
            if box and viewable(window) and box[0] >= 0 and box[2] > 100:
                return window
        return None
    return desk.wait_for(lookup, what="the page in the main window")


def page_pixel(point):
    x, y, width, height = geometry(browser_view())
    px, py = point
    return desk.pixel(x + (px if px >= 0 else width + px), y + (py if py >= 0 else height + py))


def wait_page_colour(point, colour, what):
    desk.wait_for(lambda: page_pixel(point) == colour, what=what)


def click_page(point):
    x, y, width, height = geometry(browser_view())
    px, py = point
    desk.click_at(x + (px if px >= 0 else width + px), y + (py if py >= 0 else height + py))


def clipboard_targets():
    out = subprocess.run(["xclip", "-selection", "clipboard", "-t", "TARGETS", "-o"],
                         capture_output=True, text=True, timeout=10)
    return out.stdout.split()


def file_identity(path):
    """What tells one file from a later one of the same name; None when there is none."""
    try:
        status = os.stat(path)
    except FileNotFoundError:
        return None
    return status.st_ino, status.st_mtime_ns


def helper_processes(parent):
    out = subprocess.run(["pgrep", "-P", str(parent), "-f", "zelko-browser"],
                         capture_output=True, text=True)
    return out.stdout.split()


class WebServer:
    """A local web server with one yellow page; it notes what was asked for."""

    def __init__(self):
        requested = self.requested = []

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                requested.append(self.path)
                body = b'<html><body style="margin:0;background:#ffff00"></body></html>'
                self.send_response(200)
                self.send_header("Content-Type", "text/html")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *arguments):
                pass

        self.server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.url = "http://127.0.0.1:%d/web.html" % self.server.server_port

    def close(self):
        self.server.shutdown()


def test_program_folder(root, web_url):
    """A program folder with the real programs and data of the test's own."""
    folder = os.path.join(root, "program")
    pictures = os.path.join(folder, "ZelkoData", "test")
    os.makedirs(pictures)
    source = os.path.dirname(PROGRAM)
    for name in ("Zelko", "zelko-browser", "uninstall"):
        try:
            os.link(os.path.join(source, name), os.path.join(folder, name))
        except OSError:
            shutil.copy2(os.path.join(source, name), os.path.join(folder, name))
    for name, colour in (("a-red.png", "#ff0000"), ("b-blue.png", "#0000ff")):
        subprocess.run(["convert", "-size", "200x150", "xc:" + colour,
                        os.path.join(pictures, name)], check=True)

    def write(relative, text):
        with open(os.path.join(folder, relative), "wb") as out:
            out.write(text if isinstance(text, bytes) else desk.ansi(text))

    write("ZelkoData/base.dat",
          '<html><head><style>body { margin: 0; background: #ffffff; }</style></head>\n'
          '<body ><a href="%s" style="position: fixed; right: 0; bottom: 0; width: 80px; '
          'height: 80px; background: #00ff00"></a>\n<p style="margin: 0">' % web_url)
    write("ZelkoData/pics.1share.def", "[Test]test\n")
    write("ZelkoData/owncats.dat", "")
    language = desk.language_file(TEXTS)
    write("Zelko.def", language)
    write("Zelko.t00", language)
    write("Zelko.cho", "3.5")
    write("Zelko.ini", SETTINGS % (100, 80, 700, 480))
    return os.path.join(folder, "Zelko")


class Run(desk.ZelkoRun):
    """A run of the program in the test's program folder."""

    def __init__(self, web_url="http://127.0.0.1:9/", program=None):
        root = tempfile.mkdtemp(prefix="zelko-main-")
        super().__init__(program or test_program_folder(root, web_url))
        self.program_root = root

    def data_file(self, relative):
        return os.path.join(self.data, relative)

    def stop(self):
        super().stop()
        shutil.rmtree(self.program_root, ignore_errors=True)

    def main_x_window(self):
        """The main window on the X server, once it is shown (and the start's splash window
        has gone)."""
        self.main_window()

        def lookup():
            out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                                  str(self.process.pid), "--name", "^Zelko$"],
                                 capture_output=True, text=True).stdout
            for window in (int(w) for w in out.split()):
                box = geometry(window)
                if box and box[2] > 300:
                    return window
            return None
        return desk.wait_for(lookup, what="the main window on the screen")

    def wait_hidden(self):
        desk.wait_for(lambda: not self.main_window_shown(), what="the main window hidden")


class MainProgramTest(unittest.TestCase):

    def setUp(self):
        self.runs = []

    def tearDown(self):
        for run in self.runs:
            run.stop()

    def start(self, *arguments, run=None, environment=None):
        run = run or Run()
        if run not in self.runs:
            self.runs.append(run)
        saved = dict(os.environ)
        os.environ.update(environment or {})
        try:
            run.start(*arguments)
        finally:
            os.environ.clear()
            os.environ.update(saved)
        return run

    def test_first_start_makes_the_data_folder_and_shows_the_product_library(self):
        run = desk.ZelkoRun(PROGRAM)
        self.runs.append(run)
        # A user who chose the language and switched the welcome window off before.
        prepared = {"Zelko.ini", "Zelko.cho"}
        run.write("Zelko.ini", SETTINGS % (40, 40, 760, 500))
        run.write("Zelko.cho", "3.5")
        self.start(run=run)
        tray_icon()
        main = run.main_window()
        program_folder = os.path.dirname(PROGRAM)
        for name in set(DEFAULT_FILES) - prepared:
            shipped = os.path.exists(os.path.join(program_folder, name))
            self.assertEqual(os.path.exists(os.path.join(run.data, name)), shipped, name)
        for folder in ("favorites", "owncats"):
            self.assertTrue(os.path.isdir(os.path.join(run.zelko_data, folder)))
        # The built-in categories in the tree, the first one's pictures on the page.
        def categories():
            tree = desk.find(main, "tree")
            return tree is not None and len(desk.find_all(tree, "table cell")) > 5
        desk.wait_for(categories, what="the categories in the tree")
        page = desk.wait_for(lambda: os.path.exists(os.path.join(run.zelko_data, "temp.htm")),
                             what="the page file")
        self.assertTrue(page)
        self.assertIn("<img", run.read("ZelkoData/temp.htm"))
        x, y, width, height = geometry(browser_view())
        desk.wait_for(lambda: desk.pixel(x + 60, y + 60) != (255, 255, 255),
                      what="a picture drawn on the page")

    def test_window_from_the_settings_close_box_hides_tray_icon_shows(self):
        run = Run()
        with open(os.path.join(run.program_root, "program", "Zelko.ini"), "wb") as out:
            out.write(desk.ansi(SETTINGS % (120, 90, 640, 430)))
        self.start(run=run)
        wait_page_colour(FIRST_PICTURE, RED, "the first picture drawn")
        window = run.main_x_window()
        left, right, top, bottom = frame_extents(window)
        self.assertEqual(geometry(window), (120 + left, 90 + top, 640, 430))

        subprocess.run(["xdotool", "windowactivate", "--sync", str(window)], check=True)
        desk.key("alt+F4")  # the window manager's close
        run.wait_hidden()
        time.sleep(1.5)
        self.assertTrue(run.running())

        icon = tray_icon()
        x, y, width, height = geometry(icon)
        desk.click_at(x + width // 2, y + height // 2)
        run.main_window()
        self.assertTrue(run.running())

    def test_minime_stays_in_the_tray_until_the_hot_key(self):
        run = self.start("/minime")
        tray_icon()
        time.sleep(2.5)  # the start placement has run
        self.assertFalse(run.main_window_shown())
        self.assertEqual(helper_processes(run.process.pid), [], "no web engine while hidden")

        desk.key("ctrl+alt+s")
        run.main_window()
        wait_page_colour(FIRST_PICTURE, RED, "the page drawn after the hot key")
        desk.key("ctrl+alt+s")
        run.wait_hidden()
        self.assertTrue(run.running())

    def test_second_start_ends_the_first_with_its_settings_saved(self):
        first = self.start()
        desk.wait_for(lambda: os.path.exists(first.data_file("ZelkoData/temp.htm")),
                      what="the page file")
        # A window found in the moment the start's splash window goes may vanish: look again.
        for _ in range(5):
            window = first.main_x_window()
            if subprocess.run(["xdotool", "windowmove", "--sync", str(window), "300", "200"],
                              stderr=subprocess.DEVNULL).returncode == 0:
                break
            time.sleep(0.5)
        else:
            self.fail("the main window could not be moved")
        time.sleep(0.5)
        left, right, top, bottom = frame_extents(window)
        x, y, width, height = geometry(window)
        old = first.process

        page = first.data_file("ZelkoData/temp.htm")
        old_page = file_identity(page)
        self.start(run=first)  # the same user and data folder: a second instance
        # The first instance ends only if it saw the close request within the new start's
        # 2-second wait: after it the request is withdrawn and both would keep running.
        self.assertEqual(old.wait(timeout=10), 0)
        # Its page file went with it (the new start may have written its own since).
        self.assertNotEqual(file_identity(page), old_page, "the old page file deleted")
        settings = first.read("Zelko.ini")
        self.assertIn("xpos=%d\r\n" % (x - left), settings)
        self.assertIn("ypos=%d\r\n" % (y - top), settings)

        first.main_window()  # the new instance carries on, at the saved place
        window = first.main_x_window()
        desk.wait_for(lambda: geometry(window)[:2] == (x, y), what="the saved place")

    def test_a_stale_close_request_does_not_close_a_new_start(self):
        run = Run()
        self.runs.append(run)
        uninstaller = os.path.join(os.path.dirname(run.program), "uninstall")
        environment = dict(os.environ, HOME=run.home, XDG_RUNTIME_DIR=run.runtime,
                           XDG_CONFIG_HOME=os.path.join(run.root, "config"))
        # Without a program to close, the uninstaller's request stays behind.
        subprocess.run([uninstaller], env=environment, check=True, timeout=30)
        self.start(run=run)
        run.main_window()
        time.sleep(3)
        self.assertTrue(run.running())

    def test_deleteitall_removes_the_data_folder_and_the_autostart_entry(self):
        run = Run()
        self.runs.append(run)
        run.write("Zelko.ini", SETTINGS % (10, 10, 700, 480))
        run.write("ZelkoData/owncats/1/own.png", b"picture")
        autostart = os.path.join(run.root, "config", "autostart", "Zelko.desktop")
        os.makedirs(os.path.dirname(autostart))
        with open(autostart, "w") as out:
            out.write("[Desktop Entry]\nType=Application\nName=Zelko\nExec=%s /minime\n"
                      % run.program)
        self.start("/deleteitall", run=run)
        self.assertEqual(run.wait_ended(timeout=30), 0)
        self.assertFalse(os.path.exists(run.data))
        self.assertFalse(os.path.exists(autostart))

    def test_clicks_on_pictures_web_links_and_the_helper_ending_while_hidden(self):
        web = WebServer()
        self.addCleanup(web.close)
        run = self.start(run=Run(web.url), environment={"ZELKO_BROWSER_IDLE_SECONDS": "1"})
        main = run.main_window()
        wait_page_colour(FIRST_PICTURE, RED, "the first picture drawn")
        pictures = os.path.join(run.program_root, "program", "ZelkoData", "test")

        with self.subTest("no mode: the picture goes to the clipboard"):
            click_page(FIRST_PICTURE)
            desk.wait_for(lambda: "image/png" in clipboard_targets(),
                          what="the picture on the clipboard")

        with self.subTest("favourites mode: copied, the mode goes off"):
            run.press(main, TEXTS[74])
            run.answer_message(TEXTS[65])
            click_page(FIRST_PICTURE)
            run.answer_message(TEXTS[66])
            self.assertTrue(os.path.exists(run.data_file("ZelkoData/favorites/a-red.png")))

        with self.subTest("balloon mode: the designer opens with the picture, the mode goes off"):
            run.press(main, TEXTS[71])
            run.answer_message(TEXTS[68])
            click_page(FIRST_PICTURE)
            designer = run.dialog_with_label(TEXTS[77])
            run.press(designer, TEXTS[78])
            desk.wait_for(lambda: not desk.showing(designer), what="the designer closed")
            self.assertFalse(os.path.exists(
                run.data_file("ZelkoData/temp2.dat.html.jpg")), "back saves no picture")

        with self.subTest("delete mode: asked, deleted, the page written anew"):
            run.press(main, TEXTS[81])
            run.answer_message(TEXTS[82])
            click_page(FIRST_PICTURE)
            question = run.dialog_with_label(TEXTS[84])
            desk.click(desk.wait_for(lambda: next(
                (button for button in desk.find_all(question, "push button")
                 if (desk.name_of(button) or "").replace("&", "") == "Yes"), None),
                what="the yes button"))
            desk.wait_for(lambda: not os.path.exists(os.path.join(pictures, "a-red.png")),
                          what="the picture deleted")
            wait_page_colour(FIRST_PICTURE, BLUE, "the page without the deleted picture")

        with self.subTest("a favourite clicked again in favourites mode"):
            run.press(main, TEXTS[74])
            run.answer_message(TEXTS[65])
            run.press(main, TEXTS[73])
            wait_page_colour(FIRST_PICTURE, RED, "the favourites page")
            click_page(FIRST_PICTURE)
            run.answer_message(TEXTS[67])

        with self.subTest("a web link opens inside the page"):
            corner = (-WEB_LINK_FROM_CORNER[0], -WEB_LINK_FROM_CORNER[1])
            self.assertEqual(page_pixel(corner), GREEN)
            click_page(corner)
            # The browser may also ask for the site's icon.
            desk.wait_for(lambda: "/web.html" in web.requested, what="the web page asked for")
            wait_page_colour((20, 20), YELLOW, "the web page shown")
            self.assertEqual(run.opened(), [], "nothing handed to the user's browser")

        with self.subTest("hidden: the helper ends, the clipboard stays, the page comes back"):
            self.assertNotEqual(helper_processes(run.process.pid), [])
            desk.key("ctrl+alt+s")
            run.wait_hidden()
            desk.wait_for(lambda: helper_processes(run.process.pid) == [],
                          what="the browser helper ended")
            self.assertIn("image/png", clipboard_targets())
            desk.key("ctrl+alt+s")
            run.main_window()
            wait_page_colour((20, 20), YELLOW, "the last page shown again")

        with self.subTest("a helper that dies is started again at the next showing"):
            for helper in helper_processes(run.process.pid):
                os.kill(int(helper), 9)
            desk.wait_for(lambda: helper_processes(run.process.pid) == [],
                          what="the helper gone")
            desk.key("ctrl+alt+s")
            run.wait_hidden()
            desk.key("ctrl+alt+s")
            run.main_window()
            wait_page_colour((20, 20), YELLOW, "the page shown by a new helper")
            self.assertTrue(run.running())


def main():
    global PROGRAM, TRAYER
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    # The desktop's message bus keeps a buffer to the end of a process; in a sanitizer build
    # that is no leak of the program's.
    os.environ["LSAN_OPTIONS"] = "suppressions=" + os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "lsan.supp")
    # A notification area for the program's icon.
    TRAYER = subprocess.Popen(["trayer", "--edge", "top", "--align", "right", "--widthtype",
                               "pixel", "--width", "100", "--height", "24"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        unittest.main(verbosity=2)
    finally:
        TRAYER.kill()
        TRAYER.wait()


if __name__ == "__main__":
    main()
