"""Drives the real Zelko program on a desktop session of its own (xsession.sh), as a person
would: it finds the program's windows and controls through the accessibility bus (AT-SPI, the
desktop's own way of reading windows), clicks and types with real input events (xdotool), and
looks at the screen. Each ZelkoRun starts the program with a fresh home, data folder and
runtime folder, and a stub 'xdg-open' that records what the program asks the user's browser
to open.

Run inside 'dbus-run-session' so that the accessibility bus belongs to the session.
"""

import os
import shutil
import subprocess
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

TIMEOUT = 30.0


class TimeoutError_(AssertionError):
    pass


def wait_for(condition, timeout=TIMEOUT, what="condition", interval=0.05):
    """The condition's first true value, polled while the accessibility events flow."""
    deadline = time.monotonic() + timeout
    while True:
        pump_events()
        try:
            value = condition()
        except GLib.Error:
            value = None  # an object went away while it was looked at
        if value:
            return value
        if time.monotonic() > deadline:
            shot = os.environ.get("ZELKO_TEST_SCREENSHOT")
            if shot:
                subprocess.run(["import", "-window", "root", shot], check=False)
            raise TimeoutError_("timed out waiting for " + what)
        time.sleep(interval)


def pump_events():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def ansi(text):
    """Text as the program's data files hold it: Windows-1252 with CR LF line ends."""
    return text.replace("\n", "\r\n").encode("cp1252")


def language_file(texts):
    """A language file holding the texts {number: text}."""
    lines = []
    for number in sorted(texts):
        lines.append("[%d]" % number)
        lines.append(texts[number])
    lines.append("[END]")
    return ansi("\n".join(lines) + "\n")


# --- Accessibility tree

def name_of(accessible):
    try:
        return accessible.get_name()
    except GLib.Error:
        return None


def role_of(accessible):
    try:
        return accessible.get_role_name()
    except GLib.Error:
        return None


def children(accessible):
    try:
        count = accessible.get_child_count()
    except GLib.Error:
        return []
    found = []
    for index in range(count):
        try:
            child = accessible.get_child_at_index(index)
        except GLib.Error:
            continue
        if child is not None:
            found.append(child)
    return found


def showing(accessible):
    try:
        return accessible.get_state_set().contains(Atspi.StateType.SHOWING)
    except GLib.Error:
        return False


def find_all(root, role=None, name=None, only_showing=True):
    """Every descendant (depth first) with the role and name given, shown ones only."""
    found = []
    stack = [root]
    while stack:
        node = stack.pop()
        if node is not root:
            if only_showing and not showing(node):
                continue
            if (role is None or role_of(node) == role) and (name is None or name_of(node) == name):
                found.append(node)
        stack.extend(reversed(children(node)))
    return found


def find(root, role=None, name=None):
    matches = find_all(root, role, name)
    return matches[0] if matches else None


def extents(accessible):
    box = accessible.get_extents(Atspi.CoordType.SCREEN)
    return box.x, box.y, box.width, box.height


def label_texts(window):
    return [name_of(label) for label in find_all(window, role="label")]


# --- Input and screen

def xdotool(*arguments):
    subprocess.run(["xdotool"] + [str(a) for a in arguments], check=True)


def settled_extents(accessible):
    """The extents once they stay the same for a moment: a window that was just shown may
    still be moved into its frame by the window manager."""
    last = None
    steady = 0
    deadline = time.monotonic() + TIMEOUT
    while steady < 3 and time.monotonic() < deadline:
        pump_events()
        box = extents(accessible)
        steady = steady + 1 if box == last else 0
        last = box
        time.sleep(0.05)
    return last


def click(accessible):
    x, y, width, height = settled_extents(accessible)
    click_at(x + width // 2, y + height // 2)


def click_at(x, y):
    xdotool("mousemove", "--sync", x, y)
    xdotool("click", "1")


def type_text(text):
    xdotool("type", "--delay", "20", text)


def key(*keys):
    xdotool("key", *keys)


def pixel(x, y):
    """The colour (r, g, b) of the screen at the point."""
    out = subprocess.run(
        ["import", "-window", "root", "-crop", "1x1+%d+%d" % (x, y), "-depth", "8", "txt:-"],
        check=True, capture_output=True, text=True).stdout
    rgb = out.splitlines()[-1].split("(")[1].split(")")[0].split(",")
    return tuple(int(float(v)) for v in rgb[:3])


class ZelkoRun:
    """One run of the program with a data folder prepared by the test."""

    def __init__(self, program):
        self.program = program
        self.root = tempfile.mkdtemp(prefix="zelko-desktop-")
        self.home = os.path.join(self.root, "home")
        self.data = os.path.join(self.root, "data", "Quendel", "Zelko")
        self.zelko_data = os.path.join(self.data, "ZelkoData")
        self.runtime = os.path.join(self.root, "run")
        self.bin = os.path.join(self.root, "bin")
        self.opened_log = os.path.join(self.root, "opened.log")
        for folder in (self.home, self.runtime, self.bin, os.path.join(self.zelko_data, "favorites"),
                       os.path.join(self.zelko_data, "owncats")):
            os.makedirs(folder, exist_ok=True)
        os.chmod(self.runtime, 0o700)
        stub = os.path.join(self.bin, "xdg-open")
        with open(stub, "w") as out:
            out.write('#!/bin/sh\nprintf "%%s\\n" "$*" >> "%s"\n' % self.opened_log)
        os.chmod(stub, 0o755)
        self.process = None

    def write(self, relative, data):
        """Writes bytes (or text, as the data files hold it) below the data folder."""
        path = os.path.join(self.data, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(data if isinstance(data, bytes) else ansi(data))
        return path

    def read(self, relative):
        with open(os.path.join(self.data, relative), "rb") as source:
            return source.read().decode("cp1252")

    def opened(self):
        """What the program asked the user's browser to open, one entry per request."""
        if not os.path.exists(self.opened_log):
            return []
        with open(self.opened_log) as log:
            return log.read().splitlines()

    def start(self, *arguments):
        environment = dict(os.environ)
        environment.update({
            "HOME": self.home,
            "XDG_DATA_HOME": os.path.join(self.root, "data"),
            "XDG_CONFIG_HOME": os.path.join(self.root, "config"),
            "XDG_RUNTIME_DIR": self.runtime,
            "PATH": self.bin + os.pathsep + environment.get("PATH", ""),
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
        })
        self.process = subprocess.Popen([self.program] + list(arguments), env=environment,
                                        stdout=subprocess.DEVNULL)
        return self

    def application(self):
        """The program's entry on the accessibility bus, once it is there."""
        def lookup():
            desktop = Atspi.get_desktop(0)
            for app in children(desktop):
                if name_of(app) == "Zelko":
                    try:
                        if app.get_process_id() == self.process.pid:
                            return app
                    except GLib.Error:
                        continue
            return None
        return wait_for(lookup, what="the program on the accessibility bus")

    def window(self, role, predicate=lambda w: True, what="a window"):
        """A shown top-level window of the program with the role that fulfils the predicate."""
        def lookup():
            for window in children(self.application()):
                if role_of(window) == role and showing(window) and predicate(window):
                    return window
            return None
        return wait_for(lookup, what=what)

    def main_window(self):
        # The start's splash window is a plain window too; only the main window has the tree.
        return self.window("filler", lambda w: find(w, "tree") is not None,
                           what="the main window")

    def main_window_shown(self):
        for window in children(self.application()):
            if role_of(window) == "filler" and showing(window):
                return True
        return False

    def dialog_with_label(self, text):
        """A shown dialog or message box whose labels include the text."""
        return self.window_with(lambda w: text in label_texts(w), "a window saying " + repr(text))

    def window_with(self, predicate, what):
        def lookup():
            for window in children(self.application()):
                if showing(window) and role_of(window) != "filler" and predicate(window):
                    return window
            return None
        return wait_for(lookup, what=what)

    def button(self, window, name):
        return wait_for(lambda: find(window, "push button", name), what="the button " + repr(name))

    def press(self, window, name):
        click(self.button(window, name))

    def answer_message(self, text, button="OK"):
        """Waits for the message with the text and closes it with the button."""
        self.press(self.dialog_with_label(text), button)

    def tree_cell(self, window, name):
        return wait_for(lambda: find(window, "table cell", name), what="the tree node " + repr(name))

    def selected_cells(self, window):
        tree = find(window, "tree")
        return [name_of(cell) for cell in find_all(tree, "table cell")
                if cell.get_state_set().contains(Atspi.StateType.SELECTED)]

    def wait_ended(self, timeout=TIMEOUT):
        return self.process.wait(timeout=timeout)

    def running(self):
        return self.process.poll() is None

    def stop(self):
        if self.process is not None and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.root, ignore_errors=True)
