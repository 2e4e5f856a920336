#!/usr/bin/env bash
# Checks the shipped mail-program definitions against the real mail programs: installs them
# from Debian's packages (a few hundred MB) with the German and English locales, builds Zelko
# (release) in build/verify, and lets tests/mailprograms/verify_mail_programs.py put a picture
# into a compose window of each program, edition and keyboard layout. One line per run; the
# exit status is non-zero when a run failed. Not part of the regular test run.
#
#   sudo bash scripts/verify-mail-programs.sh [--program NAME]... [--layout us|de]...
#                                             [--edition English|Deutsch]...
#
# Runs as root: it installs packages and gives each run namespaces of its own (no network,
# its own /tmp, every process ended with the run). Saved drafts, logs and screenshots of
# failed runs go to build/verify/mail-programs/. About 20 minutes on two cores.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/verify

if [ "$(id -u)" -ne 0 ]; then
  echo "verify-mail-programs: run as root (it installs packages and uses namespaces)" >&2
  exit 2
fi

# Geary keeps drafts only on an IMAP server: each of its runs starts a dovecot of its own, and
# puts the account's password into a keyring of its own.
had_dovecot=0
if dpkg-query -W -f='${Status}' dovecot-core 2>/dev/null | grep -q 'install ok installed'; then
  had_dovecot=1
fi
bash scripts/setup.sh \
  thunderbird thunderbird-l10n-de evolution kmail akonadi-backend-sqlite geary claws-mail \
  dovecot-imapd gnome-keyring libsecret-tools locales iproute2 util-linux
# On a machine run by systemd, installing dovecot also starts and enables the system's IMAP
# server, open to the network with the system's accounts. The check never uses it: switch off
# one that this script brought, and leave one the machine had before alone.
if [ "$had_dovecot" -eq 0 ] && [ -d /run/systemd/system ]; then
  systemctl disable --now dovecot.service dovecot.socket >/dev/null 2>&1 || true
fi

# The editions are chosen by the locale, so both must exist.
generate=0
for locale in de_DE en_US; do
  if ! locale -a | grep -qix "$locale.utf8"; then
    sed -i -E "s/^# *($locale\.UTF-8 UTF-8)/\1/" /etc/locale.gen
    generate=1
  fi
done
if [ "$generate" -eq 1 ]; then locale-gen; fi

# -O2: GCC 12 at -O3 warns falsely (-Wrestrict) about some string code.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
  -DZELKO_SANITIZE=OFF -DZELKO_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

exec /usr/bin/python3 tests/mailprograms/verify_mail_programs.py "$build/program/Zelko" \
  --results "$build/mail-programs" "$@"
