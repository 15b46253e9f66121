#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The Debian package on a clean Debian 12: a root made by debootstrap from
# Debian's own packages, the package installed with apt, which has to pull
# every library it needs (no recommended package helps, and nothing for
# building may come along). There, as a child of that system: both programs
# answer --version; the drill starts on this test's X server, 1 x 1 is
# answered and the window closed with はい; RecLog.txt is found in the
# user's data folder and the answer in the journal, read back by the
# installed report program, whose window opens too. Then the package is
# removed and nothing of it may be left but the child's own files.
#
# Needs root (debootstrap, chroot) and the Debian mirror; without either it
# is skipped. Downloads are kept in the build folder (debian-cache/) for the
# next run; the root itself is made afresh each time.
source "$(dirname "$0")/lib.sh"

skip() {
  echo "SKIP: $*"
  exit 77
}
((EUID == 0)) || skip "making a Debian root with debootstrap and entering it needs root"
command -v debootstrap >/dev/null || skip "no debootstrap (scripts/setup.sh --with-tests installs it)"
# The mirror the machine itself installs from, unless one is named.
mirror=${KUKU_DEBIAN_MIRROR:-$(sed -n 's/^URIs: *\(http[^ ]*\/debian\)\/*$/\1/p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n1)}
mirror=${mirror:-http://deb.debian.org/debian}
host=${mirror#*://}
host=${host%%/*}
port=80
[[ $mirror == https://* ]] && port=443
timeout 10 bash -c "exec 3<>/dev/tcp/${host%%:*}/$port" 2>/dev/null ||
  skip "the Debian mirror $mirror cannot be reached"
deb=$(ls "$KUKU_BUILD"/deb/kuku99_*_amd64.deb 2>/dev/null | head -n1 || true)
[[ -n $deb ]] || fail "no package in $KUKU_BUILD/deb: scripts/package.sh makes it (the e2e_package test runs it)"

start_display

step "make a clean Debian 12 root from $mirror"
root=$E2E_TMP/root
cache=$(realpath "$KUKU_BUILD")/debian-cache
mkdir -p "$cache/debootstrap" "$cache/apt/partial"
# The bare root is kept as an archive for a week: unpacked, it is the same
# clean Debian 12 as debootstrap makes, in seconds instead of minutes.
base=$cache/bookworm-minbase.tar
if [[ -n $(find "$base" -mtime -7 2>/dev/null) ]]; then
  mkdir "$root"
  tar -xpf "$base" -C "$root" || fail "the kept root $base cannot be unpacked"
else
  debootstrap --variant=minbase --cache-dir="$cache/debootstrap" bookworm "$root" "$mirror" \
    >"$E2E_TMP/debootstrap.log" 2>&1 || fail "debootstrap failed: $(tail -5 "$E2E_TMP/debootstrap.log")"
  tar -cpf "$base.part" -C "$root" . && mv "$base.part" "$base"
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
E2E_UNDO+=("umount -l '$root/proc'")
mount --bind "$cache/apt" "$root/var/cache/apt/archives"
E2E_UNDO+=("umount -l '$root/var/cache/apt/archives'")
# Kept between runs: a downloaded package stays until apt would clean it.
echo 'Binary::apt::APT::Keep-Downloaded-Packages "true";' >"$root/etc/apt/apt.conf.d/01keep"
inroot() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"; }
inroot useradd --create-home --shell /bin/bash child || fail "no user could be made in the root"
packages_before=$(inroot dpkg-query -W -f '${Package}\n' | sort)

step "apt-get install ./$(basename "$deb")"
cp "$deb" "$root/tmp/"
inroot apt-get update -q >"$E2E_TMP/apt.log" 2>&1 || fail "apt-get update failed: $(tail -5 "$E2E_TMP/apt.log")"
inroot apt-get install -y -q --no-install-recommends "/tmp/$(basename "$deb")" >>"$E2E_TMP/apt.log" 2>&1 ||
  fail "apt-get install failed: $(tail -20 "$E2E_TMP/apt.log")"
added=$(comm -13 <(echo "$packages_before") <(inroot dpkg-query -W -f '${Package}\n' | sort))
log "apt added $(wc -l <<<"$added") packages"
building=$(grep -E -- '-dev$|^(cmake|ninja-build|g\+\+.*|gcc.*|cpp.*|debhelper|make|pkg-config|pkgconf)$' <<<"$added" || true)
[[ -z $building ]] || fail "the package pulls packages only for building: $building"
files=$(inroot dpkg -L kuku99)
for f in /usr/bin/kuku99 /usr/bin/kuku99-report /usr/share/kuku99/OK.WAV /usr/share/kuku99/NG.WAV \
  /usr/share/applications/jp.rimpo.kuku99.desktop /usr/share/applications/jp.rimpo.kuku99.report.desktop \
  /usr/share/icons/hicolor/scalable/apps/jp.rimpo.kuku99.svg /usr/share/icons/hicolor/48x48/apps/jp.rimpo.kuku99.png \
  /usr/share/metainfo/jp.rimpo.kuku99.metainfo.xml /usr/share/man/man1/kuku99.1.gz /usr/share/man/man1/kuku99-report.1.gz; do
  grep -qx "$f" <<<"$files" && [[ -e $root$f ]] || fail "the package does not install $f"
done

# The child's session: this test's X server (its socket is the kernel's, so
# the root reaches it) and its audio server, whose folder is lent to the root.
pulse_dir=${PULSE_SERVER#unix:}
pulse_dir=${pulse_dir%/*}
mkdir -p "$root$pulse_dir"
mount --bind "$pulse_dir" "$root$pulse_dir"
E2E_UNDO+=("umount -l '$root$pulse_dir'")
chmod o+x "$pulse_dir"
uid=$(inroot id -u child)
child_home=$root/home/child
mkdir -m 700 "$child_home/run"
chown "$uid:$uid" "$child_home/run"
# The command that runs the rest of a line as the child (it execs, so the
# program's process is the one started here).
as_child=(chroot --userspec="$uid:$uid" "$root" env -i PATH=/usr/bin:/bin HOME=/home/child USER=child
  LANG=C.UTF-8 DISPLAY="$DISPLAY" XDG_RUNTIME_DIR=/home/child/run PULSE_SERVER="$PULSE_SERVER"
  PULSE_SINK="${PULSE_SINK:-}" QT_QPA_PLATFORM=xcb)

step "both programs say their version"
for p in kuku99 kuku99-report; do
  version=$("${as_child[@]}" "$p" --version 2>&1) || fail "$p --version failed: $version"
  [[ $version == "$p $(dpkg-deb -f "$deb" Version | sed 's/-[^-]*$//')" ]] || fail "$p --version says: $version"
done

step "start the installed drill, answer 1 x 1 and close with はい"
"${as_child[@]}" kuku99 >"$E2E_TMP/program-installed.log" 2>&1 &
PROGRAM_PID=$!
E2E_PIDS+=("$PROGRAM_PID")
wait_window "$MAIN_TITLE" "$PROGRAM_PID"
MAIN=$WID
wait_until "the main window to be active" is_active "$MAIN"
keys "$MAIN" 1
# A sound that cannot be found or played would be said in a box now, in
# front of the window, and the close below would not be asked.
close_with_yes
data=$child_home/.local/share/Rimpo/kuku99
expect_reclog "$data/RecLog.txt" "@ [スタート]" "1 : 1 * 1 = 1 -> ○" "@ [エンド]"
[[ $(stat -c %u "$data/RecLog.txt") == "$uid" ]] || fail "RecLog.txt does not belong to the child"

step "the journal holds the answer, read back by the installed report"
csv=$("${as_child[@]}" kuku99-report --export - 2>&1) || fail "kuku99-report --export failed: $csv"
grep -q ',1,1,1,right,' <<<"$csv" || fail "the journal has no right answer to 1 x 1: $csv"
"${as_child[@]}" kuku99-report >"$E2E_TMP/report-installed.log" 2>&1 &
PROGRAM_PID=$!
E2E_PIDS+=("$PROGRAM_PID")
wait_window '^九九のきろく$' "$PROGRAM_PID"
keys "$WID" ctrl+w
wait_exit "$PROGRAM_PID"
((EXIT_CODE == 0)) || fail "the report ended with status $EXIT_CODE"

step "remove the package: nothing of it is left but the child's own files"
own=$(cd "$child_home" && find . -type f | sort)
inroot apt-get remove -y -q kuku99 >>"$E2E_TMP/apt.log" 2>&1 || fail "apt-get remove failed: $(tail -5 "$E2E_TMP/apt.log")"
inroot dpkg-query -W -f '${Status}' kuku99 2>/dev/null | grep -q 'installed' &&
  fail "kuku99 is still installed"
while IFS= read -r f; do
  [[ $f == /. ]] && continue
  [[ -e $root$f && ! -d $root$f ]] && fail "left after removing: $f"
done <<<"$files"
left=$(find "$root" -path "$root/proc" -prune -o -path "$root/home/child" -prune -o \
  -path "$root/var/cache/apt" -prune -o -path "$root/var/lib/dpkg" -prune -o -path "$root/var/log" -prune -o \
  -path "$root/tmp" -prune -o \( -iname '*kuku99*' -o -iname '*rimpo*' \) -print)
[[ -z $left ]] || fail "left after removing: $left"
[[ $(cd "$child_home" && find . -type f | sort) == "$own" ]] || fail "removing the package touched the child's files"

log "passed"
