"""Checks the shipped mail-program definitions against the real mail programs.

For each mail program of the list, each of its editions (English, German) and each keyboard
layout (us, de), one run on a desktop of its own: the mail program starts with a throwaway
profile and opens a compose window; a few words are typed into its body; Zelko starts with that
program chosen and the shipped definition list; a picture in Zelko's page is clicked with the
mouse; the message is saved as a draft; the saved draft must hold the words and the picture as
an embedded image (an image part that the HTML part shows through its Content-ID), of the
clicked picture's size and colour. One line per run tells the result.

Each run lives in namespaces of its own (unshare): no network but its own loopback, and every
process it started ends with it. Needs root for that, and the programs installed
(scripts/verify-mail-programs.sh does both).

Usage:
    verify_mail_programs.py ZELKO [--program NAME]... [--layout LAYOUT]... [--edition ED]...
                            [--results FOLDER]
"""

import argparse
import configparser
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "system"))

import mail_programs  # noqa: E402

SHIPPED_LIST = os.path.join(ROOT, "data", "zelko.maildef.ini")
SESSION = os.path.join(ROOT, "tests", "system", "xsession.sh")
LAYOUTS = ("us", "de")
RUN_TIME_LIMIT = 360  # seconds for one run, start of the mail program included
MARKER = "Zelko test: "
SETTINGS = ("[Zelko]\nxpos=60\nypos=60\nwidth=700\nheight=480\nWelcomeScreen=0\nlanguage=0\n"
            "chosenMailDef=%d\n")


# --- The definition list

class Definition:
    def __init__(self, index, section):
        self.index = index  # position in the sorted list, as the settings store it
        self.name = section.get("name", "")
        self.language = section.get("language", "")
        self.window_class = section.get("windowclass", "")


def list_definitions(path):
    """The named entries of a definition list in the program's order: sorted by bytes."""
    parser = configparser.ConfigParser(interpolation=None, strict=False)
    # Latin-1 keeps every byte as one character, so the byte order is the character order.
    with open(path, encoding="latin-1") as source:
        parser.read_file(source)
    sections = [parser[str(n)] for n in range(501) if parser.has_section(str(n))]
    named = sorted((s for s in sections if s.get("name", "").strip()),
                   key=lambda s: s.get("name").strip())
    return [Definition(index, section) for index, section in enumerate(named)]


def editions_of(definition):
    """The editions an entry is meant for: its own language, or every one we test."""
    if definition.language in mail_programs.EDITIONS:
        return [definition.language]
    return list(mail_programs.EDITIONS)


# --- One run, inside its own session

def embedded_pictures(message):
    """The images that the message's HTML part shows through their Content-ID."""
    html = message.get_body(preferencelist=("html",))
    if html is None:
        return []
    content = html.get_content()
    pictures = []
    for part in message.walk():
        content_id = (part.get("Content-ID") or "").strip().strip("<>")
        if part.get_content_maintype() == "image" and content_id and \
                "cid:" + content_id in content:
            pictures.append(part.get_content())
    return pictures


def same_picture(data, original, folder):
    """Whether the bytes hold a picture of the original's size and colours."""
    copy = os.path.join(folder, "embedded")
    with open(copy, "wb") as out:
        out.write(data)
    size = subprocess.run(["identify", "-format", "%wx%h ", copy, original],
                          capture_output=True, text=True).stdout.split()
    if len(size) != 2 or size[0] != size[1]:
        return False, "embedded picture %s, clicked %s" % tuple((size + ["?", "?"])[:2])
    differing = subprocess.run(["compare", "-metric", "AE", "-fuzz", "5%", copy, original,
                                "null:"], capture_output=True, text=True).stderr.strip()
    if differing != "0":
        return False, "embedded picture differs in %s pixels" % differing
    return True, "embedded picture %s" % size[0]


def check_draft(program, original, folder):
    message = program.saved_draft()
    if message is None:
        return None
    body = message.get_body(preferencelist=("html", "plain"))
    text = body.get_content() if body is not None else ""
    if MARKER.strip() not in text:
        return False, "draft saved, but the typed words are not in its body"
    pictures = embedded_pictures(message)
    if not pictures:
        return False, "draft saved without an embedded picture"
    return same_picture(pictures[0], original, folder)


def save_and_check(program, compose, original, options):
    """Saves the message as a draft and checks it, looking again while the program may still
    be writing it. Keeps a copy of the draft with the run's logs."""
    import zelko_desktop as desk

    desk.xdotool("windowactivate", "--sync", compose)
    keys = program.save_keys()
    if keys:
        desk.key(*keys)
    folder = tempfile.mkdtemp(prefix="zelko-draft-")
    outcome = (False, "no draft saved")
    deadline = time.monotonic() + program.draft_seconds
    while not outcome[0] and time.monotonic() < deadline:
        time.sleep(0.5)
        try:
            outcome = check_draft(program, original, folder) or outcome
        except Exception as error:  # a draft half written
            outcome = (False, "draft unreadable: %s" % error)
    draft = program.saved_draft()
    if draft is not None:
        with open(os.path.join(options.results, options.name + ".eml"), "wb") as out:
            out.write(draft.as_bytes())
    return outcome


def run_one(options):
    """One run: the mail program, its compose window, Zelko, the click, the draft. Writes the
    result to the result file."""
    import main_program_test as main_test
    import zelko_desktop as desk

    program = mail_programs.BY_NAME[options.program](os.environ["HOME"])
    subprocess.run(["ip", "link", "set", "lo", "up"], check=False)
    subprocess.run(["setxkbmap", "-layout", options.layout], check=True)
    environment = dict(os.environ)
    environment.update(program.environment(options.edition))
    main_test.PROGRAM = options.zelko
    run = None
    outcome = (False, "")
    with open(os.path.join(options.results, options.name + ".program.log"), "wb") as log:
        try:
            # Inside the check: a profile that cannot be made (a local server that does not
            # start) is a failed run with its reason.
            program.prepare(options.edition)
            subprocess.Popen(program.command(), env=environment, stdout=log, stderr=log)
            compose = desk.wait_for(program.compose_window, timeout=120,
                                    what="a compose window of the mail program")
            title = subprocess.run(["xdotool", "getwindowname", str(compose)],
                                   capture_output=True, text=True).stdout.strip()
            time.sleep(program.settle_seconds)
            program.focus_body(compose)
            desk.type_text(MARKER)

            run = main_test.Run()
            run.write("Zelko.ini", SETTINGS % options.index)
            with open(options.list, "rb") as definitions:
                run.write("zelko.maildef.ini", definitions.read())
            run.start()
            main_test.wait_page_colour(main_test.FIRST_PICTURE, main_test.RED,
                                       "the picture drawn in Zelko's page")
            main_test.click_page(main_test.FIRST_PICTURE)
            # The copy, the activation, the HTML keys, half a second and the paste.
            time.sleep(4)
            original = os.path.join(run.program_root, "program", "ZelkoData", "test",
                                    "a-red.png")
            passed, detail = save_and_check(program, compose, original, options)
            outcome = (passed, '%s; compose window "%s"' % (detail, title))
        except AssertionError as error:  # something awaited did not come
            outcome = (False, str(error))
        finally:
            if not outcome[0]:
                subprocess.run(["import", "-window", "root",
                                os.path.join(options.results, options.name + ".png")],
                               check=False)
            if run is not None:
                run.stop()
    with open(options.result_file, "w") as out:
        json.dump({"result": "pass" if outcome[0] else "fail", "detail": outcome[1]}, out)


# --- The runs, each in a session of its own

def session_environment(folder):
    """A throwaway home: the mail program and the services it starts read and write there."""
    home = os.path.join(folder, "home")
    runtime = os.path.join(folder, "runtime")
    os.makedirs(home)
    os.makedirs(runtime, mode=0o700)
    environment = dict(os.environ)
    environment.update({
        "HOME": home,
        "XDG_CONFIG_HOME": os.path.join(home, ".config"),
        "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
        "XDG_CACHE_HOME": os.path.join(home, ".cache"),
        "XDG_RUNTIME_DIR": runtime,
    })
    for variable in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "SESSION_MANAGER"):
        environment.pop(variable, None)
    return environment


def run_in_session(options, definition, program, edition, layout):
    name = "%s-%s-%s" % (program.name.replace(" ", "-"), edition, layout)
    # Outside /tmp, which the run replaces by its own.
    folder = tempfile.mkdtemp(prefix="run-", dir=options.results)
    result_file = os.path.join(folder, "result.json")
    # A /tmp of its own keeps the X server's lock and socket files apart from every other
    # desktop session on the machine: seen from a process namespace of its own, their servers'
    # lock files would look stale and be taken over.
    command = ["unshare", "--net", "--pid", "--mount", "--mount-proc", "--fork", "--kill-child",
               "--", "bash", "-c", 'mount -t tmpfs -o mode=1777 zelko-tmp /tmp && exec "$@"', "--",
               "bash", SESSION, "dbus-run-session", "--",
               sys.executable, os.path.abspath(__file__), "--run", options.zelko,
               "--program", program.name, "--edition", edition, "--layout", layout,
               "--index", str(definition.index), "--name", name, "--list", options.list,
               "--results", options.results, "--result-file", result_file]
    try:
        with open(os.path.join(options.results, name + ".session.log"), "wb") as log:
            subprocess.run(command, env=session_environment(folder), timeout=RUN_TIME_LIMIT,
                           stdout=log, stderr=subprocess.STDOUT)
        with open(result_file) as source:
            result = json.load(source)
    except subprocess.TimeoutExpired:
        result = {"result": "fail", "detail": "no result within %d s" % RUN_TIME_LIMIT}
    except (OSError, ValueError):
        result = {"result": "fail", "detail": "the run ended without a result"}
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("zelko", help="the Zelko program of a build")
    parser.add_argument("--program", action="append", help="only this mail program")
    parser.add_argument("--layout", action="append", help="only this keyboard layout")
    parser.add_argument("--edition", action="append", help="only this edition")
    parser.add_argument("--list", default=SHIPPED_LIST,
                        help="the definition list to check (default: the shipped one)")
    parser.add_argument("--results", default=os.path.join(ROOT, "build", "mail-programs"),
                        help="folder for the saved drafts, logs and screenshots of failed runs")
    parser.add_argument("--run", action="store_true", help=argparse.SUPPRESS)
    parser.add_argument("--index", type=int, help=argparse.SUPPRESS)
    parser.add_argument("--name", help=argparse.SUPPRESS)
    parser.add_argument("--result-file", help=argparse.SUPPRESS)
    options = parser.parse_args()
    options.zelko = os.path.abspath(options.zelko)
    options.list = os.path.abspath(options.list)
    options.results = os.path.abspath(options.results)
    os.makedirs(options.results, exist_ok=True)
    if options.run:
        options.program = options.program[0]
        options.edition = options.edition[0]
        options.layout = options.layout[0]
        return run_one(options)

    definitions = list_definitions(options.list)
    failures = 0

    def report(program, edition, layout, result):
        print("%-12s %-24s %-8s %-3s %-5s %s" % (program.name, program.version(), edition, layout,
                                                 result["result"], result["detail"]), flush=True)

    for program_type in mail_programs.PROGRAMS:
        program = program_type(None)
        if options.program and program.name not in options.program:
            continue
        entries = [d for d in definitions if d.name == program.name]
        if not entries:
            print("%-12s %-24s not in the definition list" % (program.name, program.version()))
            continue
        for layout in options.layout or LAYOUTS:
            if program.not_run:
                report(program, "-", layout, dict(zip(("result", "detail"), program.not_run)))
                continue
            for definition in entries:
                for edition in editions_of(definition):
                    if options.edition and edition not in options.edition:
                        continue
                    for attempt in range(1, program.tries + 1):
                        result = run_in_session(options, definition, program, edition, layout)
                        if result["result"] == "pass":
                            break
                    if attempt > 1:
                        result["detail"] += " (try %d of %d)" % (attempt, program.tries)
                    failures += result["result"] != "pass"
                    report(program, edition, layout, result)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
