"""What the verification needs to know about each real mail program: its Debian packages, how
to give it a throwaway profile with a local dummy account, how to open a compose window with
the cursor in the body, how to save the message as a draft, and where the draft lands.

Every program runs with HOME and the XDG folders pointing into the run's own folder, so
nothing of the machine's user is read or changed.
"""

import email
import email.policy
import glob
import mailbox
import os
import subprocess
import textwrap

RECIPIENT = "friend@example.invalid"
SUBJECT = "Zelko check"

# The environment of an edition of a program: its language.
EDITIONS = {
    "English": {"LANG": "en_US.UTF-8", "LC_ALL": "en_US.UTF-8", "LANGUAGE": "en"},
    "Deutsch": {"LANG": "de_DE.UTF-8", "LC_ALL": "de_DE.UTF-8", "LANGUAGE": "de"},
}


def visible_windows(*search):
    out = subprocess.run(["xdotool", "search", "--onlyvisible"] + list(search),
                         capture_output=True, text=True).stdout
    return [int(w) for w in out.split()]


def window_role(window):
    out = subprocess.run(["xprop", "-id", str(window), "WM_WINDOW_ROLE"],
                         capture_output=True, text=True).stdout
    return out.split('"')[1] if '"' in out else ""


def parse(data):
    return email.message_from_bytes(data, policy=email.policy.default)


def newest_in_maildir(folder):
    """The message written last into a maildir folder, or None."""
    paths = [p for p in glob.glob(os.path.join(folder, "new", "*")) +
             glob.glob(os.path.join(folder, "cur", "*")) if os.path.isfile(p)]
    if not paths:
        return None
    with open(max(paths, key=os.path.getmtime), "rb") as message:
        return parse(message.read())


class MailProgram:
    """One mail program. Subclasses fill in the parts that differ."""

    name = ""          # as the definition list names it
    packages = ()      # Debian packages that install it, the first one gives the version
    window_class = ""  # WM_CLASS instance or class of the compose window
    window_role = ""   # start of its WM_WINDOW_ROLE where all windows share the class
    # Where the program cannot be run: the result word and the reason, printed instead.
    not_run = None
    settle_seconds = 3  # after the compose window shows, until it takes typed keys
    draft_seconds = 30  # after the save keys, until the draft must be written
    tries = 1  # fresh runs before a check counts as failed

    def __init__(self, home):
        self.home = home

    def version(self):
        out = subprocess.run(["dpkg-query", "-W", "-f", "${Version}", self.packages[0]],
                             capture_output=True, text=True)
        return out.stdout.strip() or "not installed"

    def prepare(self, edition):
        """Writes the throwaway profile."""

    def command(self):
        """The command that starts the program with a compose window open."""
        raise NotImplementedError

    def environment(self, edition):
        return dict(EDITIONS[edition])

    def compose_window(self):
        for window in visible_windows("--classname", "^%s$" % self.window_class):
            if window_role(window).startswith(self.window_role):
                return window
        for window in visible_windows("--class", "^%s$" % self.window_class):
            if window_role(window).startswith(self.window_role):
                return window
        return None

    def focus_body(self, compose):
        """Puts the keyboard focus into the message body. The programs open the compose
        window with the cursor there, so the window only has to be the active one."""
        subprocess.run(["xdotool", "windowactivate", "--sync", str(compose)], check=True)

    def save_keys(self):
        """The keys that save the message being written as a draft."""
        return ["ctrl+s"]

    def saved_draft(self):
        """The newest saved draft as an e-mail message, or None."""
        raise NotImplementedError

    def path(self, *parts):
        return os.path.join(self.home, *parts)


class Thunderbird(MailProgram):
    name = "Thunderbird"
    packages = ("thunderbird", "thunderbird-l10n-de")
    window_class = "Msgcompose"

    PREFERENCES = """\
        // A POP account on a closed port (nothing is ever fetched) whose drafts go to the
        // local folders; no first-run pages, no update or data reports, no spelling marks.
        user_pref("mail.accountmanager.accounts", "account1,account2");
        user_pref("mail.accountmanager.defaultaccount", "account1");
        user_pref("mail.accountmanager.localfoldersserver", "server2");
        user_pref("mail.account.account1.identities", "id1");
        user_pref("mail.account.account1.server", "server1");
        user_pref("mail.account.account2.server", "server2");
        user_pref("mail.server.server1.type", "pop3");
        user_pref("mail.server.server1.hostname", "127.0.0.1");
        user_pref("mail.server.server1.port", 9);
        user_pref("mail.server.server1.userName", "tester");
        user_pref("mail.server.server1.name", "Test");
        user_pref("mail.server.server1.login_at_startup", false);
        user_pref("mail.server.server1.check_new_mail", false);
        user_pref("mail.server.server1.deferred_to_account", "account2");
        user_pref("mail.server.server2.type", "none");
        user_pref("mail.server.server2.hostname", "Local Folders");
        user_pref("mail.server.server2.userName", "nobody");
        user_pref("mail.server.server2.name", "Local Folders");
        user_pref("mail.identity.id1.fullName", "Tester");
        user_pref("mail.identity.id1.useremail", "tester@example.invalid");
        user_pref("mail.identity.id1.draft_folder", "mailbox://nobody@Local%20Folders/Drafts");
        user_pref("mail.identity.id1.drafts_folder_picker_mode", "1");
        user_pref("mail.identity.id1.fcc", false);
        user_pref("mail.identity.id1.smtpServer", "smtp1");
        user_pref("mail.smtpservers", "smtp1");
        user_pref("mail.smtp.defaultserver", "smtp1");
        user_pref("mail.smtpserver.smtp1.hostname", "127.0.0.1");
        user_pref("mail.smtpserver.smtp1.port", 9);
        user_pref("mail.shell.checkDefaultClient", false);
        user_pref("mail.rights.version", 1);
        user_pref("mailnews.start_page.enabled", false);
        user_pref("mail.provider.enabled", false);
        user_pref("mail.spellcheck.inline", false);
        user_pref("mail.SpellCheckBeforeSend", false);
        user_pref("mail.compose.autosave", false);
        user_pref("datareporting.policy.dataSubmissionEnabled", false);
        user_pref("datareporting.healthreport.uploadEnabled", false);
        user_pref("toolkit.telemetry.enabled", false);
        user_pref("browser.startup.homepage_override.mstone", "ignore");
        user_pref("app.update.disabledForTesting", true);
        """

    def profile(self):
        return self.path("thunderbird-profile")

    def prepare(self, edition):
        os.makedirs(self.profile(), exist_ok=True)
        locale = "de" if edition == "Deutsch" else "en-US"
        with open(os.path.join(self.profile(), "user.js"), "w") as out:
            out.write(textwrap.dedent(self.PREFERENCES))
            out.write('user_pref("intl.locale.requested", "%s");\n' % locale)

    def command(self):
        return ["thunderbird", "--profile", self.profile(), "--no-remote", "-compose",
                "to=%s,subject=%s" % (RECIPIENT, SUBJECT)]

    def saved_draft(self):
        path = os.path.join(self.profile(), "Mail", "Local Folders", "Drafts")
        if not os.path.isfile(path):
            return None
        messages = [message.as_bytes() for message in mailbox.mbox(path)]
        return parse(messages[-1]) if messages else None


class Evolution(MailProgram):
    name = "Evolution"
    packages = ("evolution",)
    window_class = "evolution"
    window_role = "EMsgComposer-"

    def command(self):
        # Without an account a "mailto:" address opens the composer alone, and drafts go to
        # the local "On This Computer" folders.
        return ["evolution", "mailto:%s?subject=%s" % (RECIPIENT, SUBJECT.replace(" ", "%20"))]

    def saved_draft(self):
        return newest_in_maildir(self.path(".local", "share", "evolution", "mail", "local",
                                           ".Drafts"))


class KMail(MailProgram):
    name = "KMail"
    packages = ("kmail", "akonadi-backend-sqlite")
    window_class = "kmail"
    window_role = "kmail-composer"
    settle_seconds = 5
    draft_seconds = 120  # the mail store may still be busy with its new folders
    # On a fresh profile the mail store now and then never finishes its local folders (the
    # folder list stays empty, a job hangs at 0%), and a draft saved then is lost.
    tries = 2

    def prepare(self, edition):
        config = self.path(".config")
        os.makedirs(os.path.join(config, "akonadi"), exist_ok=True)
        # The light database for the mail store; no account wizard. Rich text as the
        # composer's default ("Use HTML"), which the user must set: KMail's rich-text switch is
        # a toggle, so no key string can switch it on without switching it off the next time.
        with open(os.path.join(config, "akonadi", "akonadiserverrc"), "w") as out:
            out.write("[%General]\nDriver=QSQLITE3\n")
        with open(os.path.join(config, "kmail2rc"), "w") as out:
            out.write("[General]\nfirst-start=false\n\n[Composer]\nhtml-markup=true\n")

    def drafts(self):
        return self.path(".local", "share", "akonadi_maildir_resource_0", "drafts")

    def command(self):
        # On a fresh profile the mail store must run before KMail starts (a composer alone
        # may end with a fatal error), and the local folders with their drafts folder are
        # made by KMail's main window a while after its start; a composer that saves before
        # loses its draft. The composer then opens in the running KMail.
        script = ('akonadictl start >/dev/null 2>&1; for i in $(seq 90); do '
                  'akonadictl status 2>&1 | grep -q "Akonadi Server: running" && break; '
                  'sleep 1; done; kmail & for i in $(seq 90); do [ -d "$3" ] && break; '
                  'sleep 1; done; sleep 2; kmail --composer -s "$1" "$2"; wait')
        return ["sh", "-c", script, "kmail", SUBJECT, RECIPIENT, self.drafts()]

    def environment(self, edition):
        environment = super().environment(edition)
        if os.geteuid() == 0:
            # Its message viewer's web engine refuses to run as root with its sandbox.
            environment["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
        return environment

    def focus_body(self, compose):
        # The composer opens with the cursor in the subject: click into the body.
        super().focus_body(compose)
        out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", str(compose)],
                             capture_output=True, text=True, check=True).stdout
        box = dict(line.split("=") for line in out.split())
        x = int(box["X"]) + int(box["WIDTH"]) // 2
        y = int(box["Y"]) + int(box["HEIGHT"]) * 3 // 4
        subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"],
                       check=True)

    def saved_draft(self):
        return newest_in_maildir(self.drafts())


class Geary(MailProgram):
    name = "Geary"
    packages = ("geary",)
    window_class = "geary"
    not_run = ("skip", "Geary keeps drafts only in the Drafts folder of an IMAP account, and "
               "an account needs a reachable IMAP server and its password in a keyring")


class ClawsMail(MailProgram):
    name = "Claws Mail"
    packages = ("claws-mail",)
    window_class = "claws-mail"
    not_run = ("n/a", "writes plain text only: a message cannot hold a picture")


PROGRAMS = [Thunderbird, Evolution, KMail, Geary, ClawsMail]
BY_NAME = {program.name: program for program in PROGRAMS}
