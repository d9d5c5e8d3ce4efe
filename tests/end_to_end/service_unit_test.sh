#!/usr/bin/env bash
# The systemd unit of the server passes `systemd-analyze verify` with the program folder given
# (the unit's /opt/nexhost put there), and runs the program as "-service" under an unprivileged
# user of its own, never root. Skipped (77) where systemd-analyze is missing.
#   service_unit_test.sh UNIT_FILE PROGRAM_FOLDER
set -euo pipefail
unit=$1
folder=$2
command -v systemd-analyze >/dev/null || { echo "systemd-analyze is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sed "s#/opt/nexhost#$folder#g" "$unit" > "$work/nexhost.service"
systemd-analyze verify "$work/nexhost.service"
user=$(sed -n 's/^User=//p' "$unit")
[ -n "$user" ] && [ "$user" != root ] && [ "$user" != 0 ] || { echo "the service must run as an unprivileged user, not '$user'"; exit 1; }
grep -q '^ExecStart=/opt/nexhost/nexhost -service$' "$unit" || { echo "the service runs nexhost -service"; exit 1; }
echo "the unit is valid and runs as '$user'"
