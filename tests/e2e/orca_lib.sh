#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Orca for the end-to-end tests, sourced after lib.sh: speech-dispatcher with
# espeak-ng's Japanese voice to the test's own PulseAudio, Orca with settings
# of the test's own and its debug log ("SPEECH OUTPUT" lines), and what was
# said read back from that log, in order.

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
  # ORCA_KEY_ECHO=false: no key said as it is typed (a test that types the
  # whole table, which Orca would be reading out long after).
  cat >"$E2E_TMP/orca/user-settings.conf" <<JSON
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
            "enableKeyEcho": ${ORCA_KEY_ECHO:-true},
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
  # With E2E_ORCA_FULL_LOG=1 it describes every event in full, as when a
  # developer debugs it: Orca is then slow, as on a slow computer.
  if [[ ${E2E_ORCA_FULL_LOG:-0} == 1 ]]; then
    : >"$E2E_TMP/orca/orca-customizations.py"
  else
    cat >"$E2E_TMP/orca/orca-customizations.py" <<'PY'
import re
import orca.debug
orca.debug.eventDebugFilter = re.compile(r"object:state-changed:showing")
PY
  fi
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


# said_in_order PATTERN...: since the mark, utterances matching these globs were
# said in this order (others may come between).
said_in_order() {
  local line i=0 pats=("$@")
  while IFS= read -r line; do
    # shellcheck disable=SC2053 # the patterns are globs on purpose
    if ((i < ${#pats[@]})) && [[ $line == ${pats[i]} ]]; then i=$((i + 1)); fi
  done < <(said_since_mark)
  ((i == ${#pats[@]}))
}
expect_said_in_order() {
  local deadline=$((SECONDS + E2E_TIMEOUT))
  until said_in_order "$@"; do
    ((SECONDS < deadline)) || fail "Orca did not say, in this order: $*; since the step began it said:"$'\n'"$(said_since_mark)"
    sleep 0.1
  done
  log "heard in order: $(said_since_mark | tr '\n' '|')"
}

# expect_each_own_once: each of the program's utterances, and its boxes',
# checked with expect_own was said once, between its mark and the next.
expect_each_own_once() {
  step "each of the program's utterances, and its boxes', was said once"
  local i from to n line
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
}
