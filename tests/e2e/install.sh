#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The install for one user: into a fresh home, start the installed program as
# its menu entry says (Exec= in the folder Path=), answer one question, close
# with はい and find RecLog.txt in the installed folder; open the report from
# its own menu entry; each window's class is the one its entry names, so that
# a dock shows the entry's icon and name for it; then uninstall and find
# nothing left in the home but the child's answer history.
source "$(dirname "$0")/lib.sh"

repo=$(cd "$(dirname "$0")/../.." && pwd)
start_display
home=$E2E_TMP/home
mkdir -p "$home"

step "install into a fresh home"
HOME=$home XDG_DATA_HOME= KUKU_BUILD=$KUKU_BUILD "$repo/scripts/install.sh" >"$E2E_TMP/install.log" 2>&1 ||
  fail "install failed: $(cat "$E2E_TMP/install.log")"
entry=$home/.local/share/applications/jp.rimpo.kuku99.desktop
[[ -f $entry ]] || fail "no menu entry at $entry"
grep -qx 'Name=九九をおぼえよう！' "$entry" || fail "the menu entry has no Japanese name"
icon=$(sed -n 's/^Icon=//p' "$entry")
[[ -f $home/.local/share/icons/hicolor/scalable/apps/$icon.svg ]] || fail "no icon $icon"
[[ -f $home/.local/share/metainfo/jp.rimpo.kuku99.metainfo.xml ]] || fail "no AppStream metadata"
exe=$(sed -n 's/^Exec=//p' "$entry" | sed 's/^"\(.*\)"$/\1/')
path=$(sed -n 's/^Path=//p' "$entry")
[[ -x $exe ]] || fail "Exec= names no program: $exe"
for f in OK.WAV NG.WAV; do
  [[ -f $path/$f ]] || fail "no $f in the program folder $path"
done

step "start the installed program as the menu entry does"
(cd "$path" && exec "$exe") >"$E2E_TMP/program-installed.log" 2>&1 &
PROGRAM_PID=$!
E2E_PIDS+=("$PROGRAM_PID")
wait_window "$MAIN_TITLE" "$PROGRAM_PID"
MAIN=$WID
wait_until "the main window to be active" is_active "$MAIN"
# wm_class_is WID ENTRY: the window's class (both its parts) is the entry's StartupWMClass.
wm_class_is() {
  local class
  class=$(sed -n 's/^StartupWMClass=//p' "$2")
  [[ -n $class ]] || fail "$(basename "$2") names no StartupWMClass"
  [[ $(xprop -id "$1" WM_CLASS) == "WM_CLASS(STRING) = \"$class\", \"$class\"" ]] ||
    fail "the window's $(xprop -id "$1" WM_CLASS), $(basename "$2") names $class"
}
wm_class_is "$MAIN" "$entry"

step "answer 1 x 1 and close with はい"
keys "$MAIN" 1
close_with_yes
expect_reclog "$path/RecLog.txt" "@ [スタート]" "1 : 1 * 1 = 1 -> ○" "@ [エンド]"

step "open the report as its menu entry does"
report=$home/.local/share/applications/jp.rimpo.kuku99.report.desktop
[[ -f $report ]] || fail "no menu entry at $report"
grep -qx 'Name=九九のきろく' "$report" || fail "the report's menu entry has no Japanese name"
report_exe=$(sed -n 's/^Exec=//p' "$report" | sed 's/^"\(.*\)"$/\1/')
[[ $report_exe == "$path/kuku99-report" && -x $report_exe ]] || fail "Exec= names no report beside kuku99: $report_exe"
HOME=$home XDG_DATA_HOME= "$report_exe" >"$E2E_TMP/report-installed.log" 2>&1 &
PROGRAM_PID=$!
E2E_PIDS+=("$PROGRAM_PID")
wait_window '^九九のきろく$' "$PROGRAM_PID"
wm_class_is "$WID" "$report"
keys "$WID" ctrl+w
wait_exit "$PROGRAM_PID"
((EXIT_CODE == 0)) || fail "the report ended with status $EXIT_CODE"

step "uninstall: nothing is left in the home but the answer history"
journal=$home/.local/share/Rimpo/kuku99/journal.sqlite
if [[ ! -f $journal ]]; then
  mkdir -p "$(dirname "$journal")"
  echo "a child's answers" >"$journal"
fi
before=$(sha256sum <"$journal")
HOME=$home XDG_DATA_HOME= "$repo/scripts/install.sh" --uninstall >>"$E2E_TMP/install.log" 2>&1 ||
  fail "uninstall failed: $(cat "$E2E_TMP/install.log")"
[[ -f $journal && $(sha256sum <"$journal") == "$before" ]] || fail "the uninstall touched the answer history"
left=$(find "$home" -mindepth 1 ! -path "$home/.local/share/Rimpo/kuku99/*" \
  ! -path "$home/.local" ! -path "$home/.local/share" ! -path "$home/.local/share/Rimpo" \
  ! -path "$home/.local/share/Rimpo/kuku99")
[[ -z $left ]] || fail "left after uninstalling: $left"

log "passed"
