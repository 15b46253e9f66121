#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# What a child who cannot see the screen hears from a real screen reader:
# Debian's Orca, speaking through speech-dispatcher with espeak-ng's Japanese
# voice to the test's own PulseAudio, on the test's own X server and buses,
# the window driven with the keyboard alone under LANG=ja_JP.UTF-8. Orca's
# debug log records every utterance ("SPEECH OUTPUT"); the test reads it: the
# first question at start, the judgement as a word with the product's
# reading, the next question, the toggles and row buttons reached with Tab and
# pressed with Space, a test run's begin and end with its time, a score-grid
# cell with its fact and status, the record log's newest line, the close
# question; and each of the program's own utterances once.
source "$(dirname "$0")/lib.sh"

start_display
unset LC_ALL LC_TIME LC_NUMERIC LC_MESSAGES LANGUAGE
export LANG=ja_JP.UTF-8

# ---------------------------------------------------------------- speech

# speech-dispatcher for this session alone (its socket in the test's folder,
# found by Orca through SPEECHD_ADDRESS), with its own espeak-ng module,
# speaking to the test's PulseAudio; stopped with the test.
start_speech() {
  step "starting speech-dispatcher"
  command -v speech-dispatcher >/dev/null || fail "missing speech-dispatcher (packages speech-dispatcher, speech-dispatcher-espeak-ng)"
  export SPEECHD_ADDRESS=unix_socket:$E2E_TMP/speechd.sock
  mkdir -p "$E2E_TMP/speechd"
  speech-dispatcher --run-single --timeout 0 --socket-path "$E2E_TMP/speechd.sock" \
    --log-dir "$E2E_TMP/speechd" >"$E2E_TMP/speechd.log" 2>&1 &
  E2E_PIDS+=($!)
  wait_until "speech-dispatcher's socket" test -S "$E2E_TMP/speechd.sock"
}

# Orca with settings of the test's own: speech on, espeak-ng's Japanese voice,
# no braille and no sounds of its own, its desktop key layout. Orca writes its
# debug log line by line only to a terminal, so it gets one (script(1)), whose
# output is the log.
ORCA_LOG=$E2E_TMP/orca.log
start_orca() {
  step "starting Orca"
  command -v orca >/dev/null || fail "missing orca"
  # Orca refuses to start beside another Orca of the same user.
  pgrep -u "$(id -u)" -x orca >/dev/null && fail "another Orca runs for this user; stop it first"
  mkdir -p "$E2E_TMP/orca"
  cat >"$E2E_TMP/orca/user-settings.conf" <<'JSON'
{
    "general": {"startingProfile": ["Default", "default"], "activeProfile": ["Default", "default"]},
    "profiles": {
        "default": {
            "profile": ["Default", "default"],
            "enableSpeech": true,
            "speechServerFactory": "speechdispatcherfactory",
            "voices": {
                "default": {"family": {"name": "Japanese", "lang": "ja", "dialect": "", "variant": null},
                            "established": true},
                "uppercase": {"average-pitch": 7.0},
                "hyperlink": {"established": false},
                "system": {"established": false}
            },
            "keyboardLayout": 1,
            "enableBraille": false,
            "enableSound": false,
            "pronunciations": {},
            "keybindings": {}
        }
    },
    "pronunciations": {},
    "keybindings": {}
}
JSON
  # Orca's own customisation file: its debug log keeps what it says, but
  # describes in full only the events that show something (a notification):
  # asking the program for every detail of every event would let Orca fall
  # far behind on a busy machine.
  cat >"$E2E_TMP/orca/orca-customizations.py" <<'PY'
import re
import orca.debug
orca.debug.eventDebugFilter = re.compile(r"object:state-changed:showing")
PY
  local script_pid orca_pid=""
  # Its settings in memory, not in a dconf database under HOME.
  GSETTINGS_BACKEND=memory script --quiet --flush --return \
    --command "exec orca --user-prefs '$E2E_TMP/orca' --debug-file=/dev/tty" "$ORCA_LOG" >/dev/null 2>&1 &
  script_pid=$!
  E2E_PIDS+=("$script_pid")
  wait_until "Orca to start" grep -aqs "ORCA: Startup complete" "$ORCA_LOG"
  # Stopped before its terminal, so that it ends as it would on logging out.
  orca_pid=$(pgrep -P "$script_pid" | head -n1)
  if [[ -n $orca_pid ]]; then
    E2E_PIDS+=("$orca_pid")
  fi
}

# said: the utterances in Orca's log so far, one a line, without the full
# stop Orca puts at the end of a sentence.
said() {
  grep -a 'SPEECH OUTPUT:' "$ORCA_LOG" |
    sed -E "s/.*SPEECH OUTPUT: '(.*)'( voice=[a-z]+)? ?\{'.*/\1/; s/ +$//; s/\.$//"
}

# listen: what is said from now on is what the next expect_said looks at.
SAID_MARK=0
listen() { SAID_MARK=$(said | wc -l); }
said_since_mark() { said | tail -n +$((SAID_MARK + 1)); }

said_matching() { # said_matching PATTERN: a line since the mark matches the glob PATTERN
  local line
  while IFS= read -r line; do
    # shellcheck disable=SC2053 # the pattern is a glob on purpose
    [[ $line == $1 ]] && return 0
  done < <(said_since_mark)
  return 1
}

# expect_said PATTERN: Orca says an utterance matching PATTERN (a glob) since
# the mark; the program's own utterances are checked again at the end, to be
# said once each.
OWN_SAID=()
OWN_MARK=()
expect_said() {
  local deadline=$((SECONDS + E2E_TIMEOUT))
  until said_matching "$1"; do
    ((SECONDS < deadline)) || fail "Orca did not say '$1'; since the step began it said:"$'\n'"$(said_since_mark)"
    sleep 0.1
  done
  log "heard: $(said_since_mark | tr '\n' '|')"
}
expect_own() { # expect_own PATTERN: an utterance of the program's own, or its box's
  expect_said "$1"
  OWN_SAID+=("$1")
  OWN_MARK+=("$SAID_MARK")
}

# press KEY: a real key press into the main window.
press() { keys "$MAIN" "$1"; }

# tab_to ROLE:NAME: Tab until that control has the focus, as AT-SPI says.
focus_moved_from() { a11y focused "$PROGRAM_PID" "$MAIN_NAME" && [[ $A11Y_OUT != "$1" ]]; }
tab_to() {
  local i now
  for ((i = 0; i < 40; i++)); do
    ui focused
    now=$A11Y_OUT
    [[ $now == "$1" ]] && return 0
    keys "$MAIN" Tab
    wait_until "the focus to move on from '$now'" focus_moved_from "$now"
  done
  fail "Tab never reached '$1'"
}

start_speech
start_orca
dir=$(new_program_folder prog)
listen
start_main "$dir"

step "at start: the first question"
expect_own "1 かける 1。 いんいちが"

step "the right answer: the mark as a word and the product's reading"
listen
type_text "$MAIN" "1"
expect_own "まる、いち"

step "Enter on つぎ: the next question"
listen
press Return
expect_own "1 かける 2。 いんにが"

step "a wrong answer: the mark as a word"
listen
type_text "$MAIN" "5"
expect_own "ばつ"

step "Tab reaches 一の段, read with its state; Space presses it"
listen
tab_to "radio button:一の段"
expect_said "一の段"
expect_said "selected ラジオボタン"
listen
press space
expect_own "1 かける 1。 いんいちが"

step "Tab reaches テスト, read with its state; Space begins a test run"
listen
tab_to "check box:テスト"
expect_said "テスト チェックボックス not checked"
listen
press space
expect_said "checked"
expect_own "テスト はじめ。 1 かける 1。 いんいちが"

step "typed on テスト, the answer is judged"
listen
type_text "$MAIN" "1"
expect_own "まる、いち"

step "the score grid: a cell is read with its fact and status"
listen
tab_to "table:テストの けっか"
expect_said "*いんいちが いち　にじゅうまる*"
listen
press Right
expect_said "*いんにが に　まだ*"

step "the record log: Ctrl+End reaches the newest line"
tab_to "text:きろく"
listen
# Ctrl held while End is pressed and Orca reads, as a child's finger does:
# Orca looks at the keys held when it comes to read.
focus "$MAIN"
xdotool keydown ctrl key End
expect_said "3 : 1 \* 1 = 1 -> ○"
xdotool keyup ctrl

step "Space on テスト ends the run: its end and its time"
tab_to "check box:テスト"
listen
press space
expect_own "テスト おわり、* びょう。 1 かける 1。 いんいちが"

step "the close question"
listen
close_main
wait_window '^確認$' "$PROGRAM_PID"
expect_own "*おわりますか？*"
keys "$WID" Return
wait_exit "$PROGRAM_PID"
((EXIT_CODE == 0)) || fail "the program ended with status $EXIT_CODE"

step "each of the program's utterances, and its close question, was said once"
for ((i = 0; i < ${#OWN_SAID[@]}; i++)); do
  from=${OWN_MARK[i]}
  to=$(said | wc -l)
  if ((i + 1 < ${#OWN_MARK[@]})); then
    to=${OWN_MARK[i + 1]}
  fi
  n=0
  while IFS= read -r line; do
    # shellcheck disable=SC2053
    [[ $line == ${OWN_SAID[i]} ]] && n=$((n + 1))
  done < <(said | sed -n "$((from + 1)),${to}p")
  ((n == 1)) || fail "'${OWN_SAID[i]}' was said $n times:"$'\n'"$(said | sed -n "$((from + 1)),${to}p")"
done

log "passed"
