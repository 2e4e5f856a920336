"""What the verification needs to know about each real mail program: its Debian packages, how
to give it a throwaway profile with a local dummy account, how to open a compose window with
the cursor in the body, how to save the message as a draft, and where the draft lands.

Every program runs with HOME and the XDG folders pointing into the run's own folder, so
nothing of the machine's user is read or changed. A program that keeps drafts only on a mail
server gets one of its own, started by the run on its loopback.
"""

import email
import email.policy
import glob
import mailbox
import os
import socket
import subprocess
import textwrap
import time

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


def deleted_in_maildir(path):
    """Whether a maildir file name carries the flag T, a message marked deleted."""
    info = os.path.basename(path).partition(":2,")[2]
    return "T" in info


def newest_in_maildir(*folders):
    """The message written last into one of the maildir folders, or None. A message marked
    deleted (an older version of a draft that was just saved again) does not count."""
    paths = [p for folder in folders for part in ("new", "cur")
             for p in glob.glob(os.path.join(folder, part, "*"))
             if os.path.isfile(p) and not deleted_in_maildir(p)]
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
    # Whether the compose window opens with the cursor elsewhere, so that a click into the
    # lower half of the window must put it into the body.
    click_into_body = False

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
        """Puts the keyboard focus into the message body: makes the window the active one
        and, where the cursor starts elsewhere, clicks into the body."""
        subprocess.run(["xdotool", "windowactivate", "--sync", str(compose)], check=True)
        if not self.click_into_body:
            return
        out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", str(compose)],
                             capture_output=True, text=True, check=True).stdout
        box = dict(line.split("=") for line in out.split())
        x = int(box["X"]) + int(box["WIDTH"]) // 2
        y = int(box["Y"]) + int(box["HEIGHT"]) * 3 // 4
        subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"],
                       check=True)

    def save_keys(self):
        """The keys that save the message being written as a draft; none where the program
        saves drafts by itself."""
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
    draft_seconds = 60  # the mail store may still be busy with its new folders
    # Now and then (one of 16 runs) the main window of a fresh profile never shows
    # its folders (the folder list stays empty, a job hangs at 0%), and its draft is lost.
    tries = 2
    click_into_body = True  # the composer opens with the cursor in the subject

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
        """Where the local folders may keep their drafts. On a fresh profile the client that
        makes the local folders' maildir store sets the store's path ("local-mail") over D-Bus
        just after making it; a store that has made its folders before that keeps them in its
        default place, named after itself. Either happens, depending on timing."""
        share = self.path(".local", "share")
        return [os.path.join(share, root, "drafts")
                for root in ("local-mail", "akonadi_maildir_resource_0")]

    def command(self):
        # On a fresh profile the mail store must run before KMail starts (a composer alone
        # may end with a fatal error), and the local folders with their drafts folder are
        # made by KMail's main window a while after its start; a composer that saves before
        # loses its draft. So the composer opens in the running KMail once a drafts folder
        # exists and nobody holds the lock any more under which the local folders are made.
        script = ('akonadictl start >/dev/null 2>&1; for i in $(seq 90); do '
                  'akonadictl status 2>&1 | grep -q "Akonadi Server: running" && break; '
                  'sleep 1; done; kmail & for i in $(seq 90); do '
                  '{ [ -d "$3" ] || [ -d "$4" ]; } && break; sleep 1; done; '
                  'for i in $(seq 60); do dbus-send --session --print-reply '
                  '--dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner '
                  'string:org.kde.pim.SpecialCollections | grep -q "boolean false" && break; '
                  'sleep 1; done; sleep 2; kmail --composer -s "$1" "$2"; wait')
        return ["sh", "-c", script, "kmail", SUBJECT, RECIPIENT] + self.drafts()

    def environment(self, edition):
        environment = super().environment(edition)
        if os.geteuid() == 0:
            # Its message viewer's web engine refuses to run as root with its sandbox.
            environment["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
        return environment

    def saved_draft(self):
        return newest_in_maildir(*self.drafts())


class Geary(MailProgram):
    """Geary keeps drafts only in the Drafts folder of an IMAP account, and reads the account's
    password from the desktop's keyring. So the run starts an IMAP server of its own on its
    loopback, with one user whose maildir lies in the run's folder, and a keyring holding the
    password; Geary's account file points at both. Geary saves a draft by itself a few
    seconds after the last change; the draft is read from the server's maildir."""

    name = "Geary"
    packages = ("geary", "dovecot-imapd", "gnome-keyring", "libsecret-tools")
    window_class = "geary"
    settle_seconds = 8  # the composer shows inside the main window once the account opened
    draft_seconds = 60  # it saves ten seconds after the last change
    click_into_body = True  # the composer opens with the cursor in the address field

    PORT = 1143
    USER = "tester"
    PASSWORD = "zelko-check"  # the IMAP user's, and the keyring's
    # Mail processes never run as root: the maildir belongs to "nobody".
    MAIL_UID = 65534

    SERVER = """\
        protocols = imap
        listen = 127.0.0.1
        # Sockets in the run's own /tmp: the run's folder may lie too deep for a socket path.
        base_dir = /tmp/zelko-imap
        state_dir = /tmp/zelko-imap-state
        log_path = /dev/stderr
        ssl = no
        disable_plaintext_auth = no
        auth_mechanisms = plain login
        mail_location = maildir:~/Maildir
        passdb {{
          driver = passwd-file
          args = scheme=PLAIN {users}
        }}
        userdb {{
          driver = passwd-file
          args = {users}
        }}
        namespace inbox {{
          inbox = yes
          separator = /
          mailbox Drafts {{
            special_use = \\Drafts
            auto = subscribe
          }}
          mailbox Sent {{
            special_use = \\Sent
            auto = subscribe
          }}
          mailbox Trash {{
            special_use = \\Trash
            auto = subscribe
          }}
        }}
        service imap-login {{
          inet_listener imap {{
            port = {port}
          }}
          inet_listener imaps {{
            port = 0
          }}
        }}
        """

    # Sending goes to a closed port and is never tried; only the IMAP side needs a password.
    ACCOUNT = """\
        [Metadata]
        version=1
        status=enabled

        [Account]
        ordinal=1
        label=Zelko check
        prefetch_days=14
        save_drafts=true
        save_sent=false
        use_signature=false
        signature=
        sender_mailboxes=Tester <tester@example.invalid>;
        service_provider=other

        [Incoming]
        login={user}
        remember_password=true
        host=127.0.0.1
        port={port}
        transport_security=none
        credentials=custom

        [Outgoing]
        remember_password=false
        host=127.0.0.1
        port=9
        transport_security=none
        credentials=none
        """

    def server_folder(self):
        return os.path.join(os.path.dirname(self.home), "imap")

    def prepare(self, edition):
        self.start_server()
        self.store_password()
        account = self.path(".config", "geary", "account_01")
        os.makedirs(account, exist_ok=True)
        with open(os.path.join(account, "geary.ini"), "w") as out:
            out.write(textwrap.dedent(self.ACCOUNT).format(user=self.USER, port=self.PORT))

    def start_server(self):
        folder = self.server_folder()
        mail = os.path.join(folder, "mail")
        os.makedirs(mail)
        os.chown(mail, self.MAIL_UID, self.MAIL_UID)
        # The server's own processes, as its users, must reach the user list and the maildir.
        for path in (os.path.dirname(self.home), folder):
            os.chmod(path, 0o711)
        users = os.path.join(folder, "users")
        with open(users, "w") as out:
            out.write("%s:{PLAIN}%s:%d:%d::%s::\n" % (self.USER, self.PASSWORD, self.MAIL_UID,
                                                       self.MAIL_UID, mail))
        os.chmod(users, 0o644)
        config = os.path.join(folder, "dovecot.conf")
        with open(config, "w") as out:
            out.write(textwrap.dedent(self.SERVER).format(users=users, port=self.PORT))
        # Ends with the run's namespaces, as every process of the run.
        subprocess.Popen(["dovecot", "-F", "-c", config])
        deadline = time.monotonic() + 30
        while True:
            try:
                socket.create_connection(("127.0.0.1", self.PORT), timeout=1).close()
                return
            except OSError:
                if time.monotonic() > deadline:
                    raise AssertionError("the local IMAP server did not start")
                time.sleep(0.2)

    def store_password(self):
        """A keyring unlocked with a known password, in the run's session bus, holding the
        IMAP password under the attributes that Geary looks it up by."""
        # The daemon forks and keeps running; the last look-up tells whether all went well.
        subprocess.run(["gnome-keyring-daemon", "--unlock", "--components=secrets"],
                       input=self.PASSWORD, text=True, capture_output=True)
        subprocess.run(["gdbus", "wait", "--session", "--timeout", "30",
                        "org.freedesktop.secrets"])
        attributes = ["xdg:schema", "org.gnome.Geary", "proto", "IMAP",
                      "host", "127.0.0.1", "login", self.USER]
        subprocess.run(["secret-tool", "store", "--label", "Geary IMAP password"] + attributes,
                       input=self.PASSWORD, text=True)
        stored = subprocess.run(["secret-tool", "lookup"] + attributes,
                                capture_output=True, text=True).stdout
        if stored != self.PASSWORD:
            raise AssertionError("the keyring did not keep the IMAP password")

    def command(self):
        return ["geary", "mailto:%s?subject=%s" % (RECIPIENT, SUBJECT.replace(" ", "%20"))]

    def save_keys(self):
        return []

    def saved_draft(self):
        return newest_in_maildir(os.path.join(self.server_folder(), "mail", "Maildir",
                                              ".Drafts"))


class ClawsMail(MailProgram):
    name = "Claws Mail"
    packages = ("claws-mail",)
    window_class = "claws-mail"
    not_run = ("n/a", "writes plain text only: a message cannot hold a picture")


PROGRAMS = [Thunderbird, Evolution, KMail, Geary, ClawsMail]
BY_NAME = {program.name: program for program in PROGRAMS}
