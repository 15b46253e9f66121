# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Shared harness of the end-to-end tests. Source it from a test script.
#
# Each test gets its own X server (Xvfb) with the openbox window manager, its
# own session bus with the accessibility bus (AT-SPI) on it, its own copy of
# the program folder (kuku99, OK.WAV, NG.WAV) and its own XDG_RUNTIME_DIR
# (where the single-instance lock lives), so tests may run side by side and
# never meet a copy of the program that a user has running. Everything started
# here is stopped again on exit, however the test ends.
#
# Controls are found and texts read as a screen reader finds and reads them,
# through AT-SPI (tests/e2e/atspi.py); clicks are real clicks (xdotool) at the
# place on the screen that AT-SPI gives for the control.
#
# Needs: KUKU_BUILD, the build folder holding kuku99 and the WAV files; a
# PulseAudio server to play to (run the test under tests/support/with-pulse.sh).
#
# All waits poll a condition with a generous limit (E2E_TIMEOUT seconds); no
# step relies on a fixed pause.
#
# E2E_LOAD=N runs the test on a busy computer: N CPU-bound processes beside
# the program from the start of the display to the end of the test (see
# start_load).

set -euo pipefail
export LC_ALL=C.UTF-8
# The real program on the X server started here, whatever the caller had.
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

E2E_NAME=$(basename "$0" .sh)
E2E_TIMEOUT=${E2E_TIMEOUT:-60}
E2E_FAILDIR=${E2E_FAILDIR:-/tmp/kuku-e2e-failures}
: "${KUKU_BUILD:?set KUKU_BUILD to the build folder (the one holding kuku99)}"
E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# Debian's own Python: the one that has pyatspi, whatever else is on PATH.
E2E_PYTHON=/usr/bin/python3

E2E_TMP=$(mktemp -d "/tmp/kuku-e2e-$E2E_NAME.XXXXXX")
E2E_PIDS=()   # background processes we started, stopped in reverse order
E2E_UNDO=()   # commands that put the file system back before it is removed
E2E_STEP="start"

# Window titles, as xdotool search patterns; APP_TITLE is the error boxes'.
MAIN_TITLE='^九九の基礎：RIMPO V0\.4b \(Qt\)$'
# The main window's title as the compositor gives it, and its name on the
# accessibility bus: the title in words a voice says (no kanji).
MAIN_WINDOW_TITLE='九九の基礎：RIMPO V0.4b (Qt)'
MAIN_NAME='くくの きそ：RIMPO V0.4b (Qt)'
# shellcheck disable=SC2034
APP_TITLE='^九九をおぼえよう！$'

e2e_cleanup() {
  local rc=$? i pid
  set +e
  for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
    pid=${E2E_PIDS[i]}
    kill "$pid" 2>/dev/null
  done
  for pid in "${E2E_PIDS[@]}"; do
    for _ in $(seq 50); do
      process_gone "$pid" && break
      sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  for ((i = ${#E2E_UNDO[@]} - 1; i >= 0; i--)); do
    eval "${E2E_UNDO[i]}" >/dev/null 2>&1
  done
  rm -rf "$E2E_TMP"
  exit "$rc"
}
trap e2e_cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

log() { echo "[$E2E_NAME] $*"; }

# step TEXT: names what the test does now; failures quote it.
step() {
  E2E_STEP=$*
  log "$*"
}

# fail MESSAGE: keeps a screenshot of the whole screen and the program's
# output in E2E_FAILDIR, then ends the test with a clear message.
fail() {
  local shot
  mkdir -p "$E2E_FAILDIR"
  shot="$E2E_FAILDIR/$E2E_NAME-$(date +%Y%m%d-%H%M%S)-$$"
  if [[ -n ${DISPLAY:-} ]]; then
    import -window root "$shot.png" >/dev/null 2>&1 && echo "screenshot: $shot.png" >&2
  fi
  cat "$E2E_TMP"/program-*.log >"$shot.program.log" 2>/dev/null || true
  if [[ -n ${A11Y_W:-} && -n ${PROGRAM_PID:-} && -z ${E2E_FAILING:-} ]]; then
    E2E_FAILING=1
    E2E_TIMEOUT=10 a11y tree "$PROGRAM_PID" && printf '%s\n' "$A11Y_OUT" >"$shot.atspi.txt" &&
      echo "what AT-SPI shows of the program: $shot.atspi.txt" >&2
  fi
  # The logs of the servers and helpers this test started, and what the X
  # server holds, for a failure before the program is up.
  local f
  for f in "$E2E_TMP"/*.log; do
    [[ -s $f && $f != */program-*.log ]] && cp "$f" "$shot.$(basename "$f")"
  done
  [[ -n ${DISPLAY:-} ]] && xwininfo -root -tree >"$shot.windows.txt" 2>&1
  local log
  for log in "$E2E_TMP"/*/RecLog.txt; do
    [[ -f $log ]] && iconv -f CP932 -t UTF-8 "$log" >"$shot.RecLog.txt" 2>/dev/null &&
      echo "RecLog.txt kept as $shot.RecLog.txt" >&2
  done
  if [[ -n ${PROGRAM_PID:-} ]]; then
    if process_gone "$PROGRAM_PID"; then
      local rc=0
      wait "$PROGRAM_PID" 2>/dev/null || rc=$?
      echo "the program (pid $PROGRAM_PID) has ended, status $rc" >&2
    else
      echo "the program (pid $PROGRAM_PID) is running" >&2
    fi
  fi
  if [[ -n ${MAIN:-} && -n ${DISPLAY:-} ]]; then
    echo "main window $MAIN: $(xprop -id "$MAIN" WM_STATE 2>&1 | grep -o 'window state: .*' || echo gone)" >&2
  fi
  echo "FAIL [$E2E_NAME] during: $E2E_STEP" >&2
  echo "FAIL [$E2E_NAME] $*" >&2
  exit 1
}

# wait_until DESCRIPTION COMMAND...: polls COMMAND until it succeeds.
wait_until() {
  local desc=$1
  shift
  local deadline=$((SECONDS + E2E_TIMEOUT))
  until "$@"; do
    ((SECONDS < deadline)) || fail "timed out after ${E2E_TIMEOUT}s waiting for $desc"
    sleep 0.1
  done
}

# ---------------------------------------------------------------- display

require_tools() {
  local t
  for t in Xvfb openbox xdotool xprop xwininfo import convert iconv pactl dbus-daemon dbus-send; do
    command -v "$t" >/dev/null || fail "missing tool: $t"
  done
  [[ -x $A11Y_LAUNCHER ]] || fail "missing $A11Y_LAUNCHER (package at-spi2-core)"
  "$E2E_PYTHON" -c 'import pyatspi' 2>/dev/null || fail "$E2E_PYTHON cannot import pyatspi (package python3-pyatspi)"
  [[ -x $KUKU_BUILD/kuku99 ]] || fail "no program at $KUKU_BUILD/kuku99 (build the project first)"
  pactl info >/dev/null 2>&1 ||
    fail "no PulseAudio server: run the test under tests/support/with-pulse.sh"
}

display_ready() {
  [[ -s $E2E_TMP/display ]] && DISPLAY=:$(head -n1 "$E2E_TMP/display") xprop -root >/dev/null 2>&1
}
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# The first key that xdotool sends switches the server's keyboard map to that
# of the XTEST device. Openbox then drops and takes again all its key bindings,
# and a key pressed meanwhile goes to the focused window instead: an Alt+F4
# would be lost. So make that switch happen on a window of our own, and go on
# only once Alt+F4 has closed it.
warm_up_keyboard() {
  local pid w deadline=$((SECONDS + E2E_TIMEOUT)) try_end
  # Openbox, just started, now and then never maps a window asked for while
  # it is still setting up: that window stays unmapped for good. Such a try is
  # given up after a while and another window asked for.
  while :; do
    xmessage -name kuku-e2e-probe "keyboard warm-up" >"$E2E_TMP/xmessage.log" 2>&1 &
    pid=$!
    E2E_PIDS+=("$pid")
    try_end=$((SECONDS + 5))
    until window_shown '^kuku-e2e-probe$' || process_gone "$pid" || ((SECONDS >= try_end)); do
      sleep 0.1
    done
    process_gone "$pid" && fail "the warm-up window (xmessage) ended at once: $(cat "$E2E_TMP/xmessage.log")"
    window_shown '^kuku-e2e-probe$' && break
    ((SECONDS < deadline)) || fail "timed out after ${E2E_TIMEOUT}s waiting for the warm-up window"
    log "the warm-up window did not show; asking for another"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
  done
  wait_window '^kuku-e2e-probe$'
  w=$WID
  xdotool key shift
  deadline=$((SECONDS + E2E_TIMEOUT))
  until process_gone "$pid"; do
    ((SECONDS < deadline)) || fail "openbox does not close windows on Alt+F4"
    is_active "$w" && xdotool key alt+F4
    for _ in $(seq 20); do
      process_gone "$pid" && break
      sleep 0.1
    done
  done
  wait "$pid" 2>/dev/null || true
}

# ---------------------------------------------------------------- a busy computer

# start_load [N]: a family's laptop has a browser open. N (default E2E_LOAD,
# or none) CPU-bound processes run beside the program until the test ends,
# each for E2E_LOAD_LIMIT seconds (900) at most.
E2E_LOADED=0
start_load() {
  local n=${1:-${E2E_LOAD:-0}} i
  for ((i = E2E_LOADED; i < n; i++)); do
    timeout "${E2E_LOAD_LIMIT:-900}" bash -c 'while :; do :; done' &
    E2E_PIDS+=($!)
  done
  ((n <= E2E_LOADED)) || log "$n CPU-bound processes run beside the program"
  ((n <= E2E_LOADED)) || E2E_LOADED=$n
}

# start_display: Xvfb on a free display number, then openbox with its
# default configuration (Alt+F4 closes the active window).
start_display() {
  step "starting Xvfb and openbox"
  require_tools
  start_load
  # A test may start a new X server after killing its first: never read the
  # old one's number.
  rm -f "$E2E_TMP/display"
  Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-1280x1024x24}" -nolisten tcp -noreset \
    3>"$E2E_TMP/display" >"$E2E_TMP/xvfb.log" 2>&1 &
  E2E_PIDS+=($!)
  wait_until "Xvfb to report its display" display_ready
  DISPLAY=":$(head -n1 "$E2E_TMP/display")"
  export DISPLAY
  mkdir -p "$E2E_TMP/config"
  XDG_CONFIG_HOME=$E2E_TMP/config openbox --sm-disable >"$E2E_TMP/openbox.log" 2>&1 &
  E2E_PIDS+=($!)
  wait_until "openbox to manage the screen" wm_ready
  warm_up_keyboard
  own_folders
  start_buses
}

# own_folders: the program's per-user folders, the test's own: the runtime
# folder (where the single-instance lock lives), the cache folder (where it
# goes when the runtime folder cannot hold it) and the answer history's, never
# the user's.
own_folders() {
  export XDG_RUNTIME_DIR=$E2E_TMP/run
  mkdir -p "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  export XDG_CACHE_HOME=$E2E_TMP/cache
  mkdir -p "$XDG_CACHE_HOME"
  # The answer history and the settings (children, class folder) of the
  # test's own, never the user's.
  export XDG_DATA_HOME=${E2E_DATA_HOME:-$E2E_TMP/data}
  export XDG_CONFIG_HOME=$E2E_TMP/config
}

# ---------------------------------------------------------------- buses

A11Y_LAUNCHER=/usr/libexec/at-spi-bus-launcher

bus_address_known() { [[ -s $E2E_TMP/bus-address ]]; }
name_owned() { # name_owned NAME: the name has an owner on the session bus
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q 'boolean true'
}

# start_buses: a session bus of the test's own (dbus-daemon, so that it is a
# child of the test and stops with it), and on it the accessibility bus
# launcher with accessibility switched on: its org.a11y.Status IsEnabled is
# true, which is what Qt checks at start to turn its AT-SPI bridge on, as with
# a screen reader running. Programs started later find both through
# DBUS_SESSION_BUS_ADDRESS and the root window's AT_SPI_BUS property. Then the
# AT-SPI helper, listening for change events before the program starts.
#
# Their sockets live in a folder of their own, not in XDG_RUNTIME_DIR, which
# tests make read-only or full.
start_buses() {
  # Once a test: they outlive an X server that a test kills and starts again.
  [[ -z ${E2E_BUSES:-} ]] || return 0
  E2E_BUSES=1
  step "starting the session bus and the accessibility bus"
  local buses=$E2E_TMP/buses
  mkdir -p "$buses"
  chmod 700 "$buses"
  dbus-daemon --session --nofork --nopidfile --address="unix:path=$buses/session" \
    --print-address=3 3>"$E2E_TMP/bus-address" >"$E2E_TMP/dbus.log" 2>&1 &
  E2E_PIDS+=($!)
  wait_until "the session bus to report its address" bus_address_known
  DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$E2E_TMP/bus-address")
  export DBUS_SESSION_BUS_ADDRESS
  # The launcher makes the accessibility bus's socket under its XDG_RUNTIME_DIR.
  XDG_RUNTIME_DIR=$buses "$A11Y_LAUNCHER" --launch-immediately --a11y=1 >"$E2E_TMP/at-spi.log" 2>&1 &
  E2E_PIDS+=($!)
  wait_until "the accessibility bus (org.a11y.Bus)" name_owned org.a11y.Bus
  mkfifo "$E2E_TMP/atspi.in" "$E2E_TMP/atspi.out"
  "$E2E_PYTHON" "$E2E_DIR/atspi.py" <"$E2E_TMP/atspi.in" >"$E2E_TMP/atspi.out" 2>"$E2E_TMP/atspi.log" &
  E2E_PIDS+=($!)
  # Opened for reading and writing, so that neither side waits for the other.
  exec {A11Y_W}<>"$E2E_TMP/atspi.in" {A11Y_R}<>"$E2E_TMP/atspi.out"
  a11y events >/dev/null || true
}

# ---------------------------------------------------------------- accessibility

# a11y REQUEST ARG...: asks the AT-SPI helper (see atspi.py for the requests);
# sets A11Y_OUT to its answer and returns its status (0 done, 1 not found or
# not so, 2 error).
A11Y_OUT=""
a11y() {
  local IFS=$'\t' line out="" rc
  printf '%s\n' "$*" >&"$A11Y_W"
  while :; do
    if ! IFS= read -r -t "$E2E_TIMEOUT" line <&"$A11Y_R"; then
      [[ -z ${E2E_FAILING:-} ]] || return 2
      E2E_FAILING=1
      fail "the AT-SPI helper did not answer '$*': $(tail -n 20 "$E2E_TMP/atspi.log" 2>/dev/null)"
    fi
    if [[ $line == $'\x1f'* ]]; then
      rc=${line#$'\x1f'}
      break
    fi
    out+=$line$'\n'
  done
  A11Y_OUT=${out%$'\n'}
  return "$rc"
}

# ui REQUEST WHICH [ARG]: a request about a control of the main window, which
# must succeed. WHICH is "ROLE:NAME" or "ROLE#N" (the N-th of that role).
ui() {
  ui_in "$MAIN_NAME" "$@"
}

# ui_in WINDOW REQUEST WHICH [ARG]: the same in the program's window titled WINDOW.
ui_in() {
  local win=$1 req=$2
  shift 2
  a11y "$req" "$PROGRAM_PID" "$win" "$@" || fail "AT-SPI, $req $* in '$win': $A11Y_OUT"
}

# expect_all_sayable: every name and description that a screen reader reads
# in the program's showing windows is one a voice says.
expect_all_sayable() {
  a11y unsayable "$PROGRAM_PID" || fail "AT-SPI: $A11Y_OUT"
  local checked=${A11Y_OUT##*checked }
  ((checked > 10)) || fail "only $checked texts were read: $A11Y_OUT"
  [[ $A11Y_OUT == "checked $checked" ]] || fail "texts a voice cannot say (role, text, characters):"$'\n'"$A11Y_OUT"
}

# The main window's texts that change, found by their place among its labels
# in the order that AT-SPI gives them (the order of the layout table, with the
# labels drawn beneath the panels first).
declare -A TEXT=(
  [times]="label#1" [equals]="label#2"
  [reading]="label#4" [reading2]="label#5" [dan]="label#6" [kake]="label#7" [answer]="label#8"
  [mark]="label#9" [clock]="label#10" [elapsed]="label#12" [running]="label#14" [run_elapsed]="label#15")

# shows KEY: sets SHOWN to the text of TEXT[KEY] as drawn, read through
# AT-SPI's text interface (its name is the text in words a voice says).
shows() {
  ui text "${TEXT[$1]}"
  SHOWN=$A11Y_OUT
}
shows_is() { # shows_is KEY TEXT
  shows "$1"
  [[ $SHOWN == "$2" ]]
}
# wait_shows KEY TEXT: waits until TEXT[KEY] reads TEXT.
wait_shows() {
  local deadline=$((SECONDS + E2E_TIMEOUT))
  until shows_is "$1" "$2"; do
    ((SECONDS < deadline)) || fail "the ${1} text reads '$SHOWN', expected '$2'"
    sleep 0.05
  done
}

# states_of WHICH [WINDOW]: sets STATES to the control's states, " a b c ".
states_of() {
  ui_in "${2:-$MAIN_NAME}" states "$1"
  STATES=" $A11Y_OUT "
}
has_state() { # has_state WHICH STATE [WINDOW]
  states_of "$1" "${3:-}"
  [[ $STATES == *" $2 "* ]]
}
lacks_state() { # lacks_state WHICH STATE [WINDOW]
  states_of "$1" "${3:-}"
  [[ $STATES != *" $2 "* ]]
}

# The change events the program sent since the helper started (or since
# forget_events), one a line: "TYPE<tab>ROLE<tab>NAME<tab>DATA", for example
# "object:text-changed:insert<tab>label<tab>1<tab>1".
EVENTS=""
collect_events() {
  a11y events || fail "AT-SPI events: $A11Y_OUT"
  [[ -z $A11Y_OUT ]] || EVENTS+=$A11Y_OUT$'\n'
}
event_seen() { # event_seen PATTERN: a line of EVENTS matches the glob PATTERN
  local line
  collect_events
  while IFS= read -r line; do
    # shellcheck disable=SC2053 # the pattern is a glob on purpose
    [[ $line == $1 ]] && return 0
  done <<<"$EVENTS"
  return 1
}
wait_event() { # wait_event PATTERN
  local deadline=$((SECONDS + E2E_TIMEOUT))
  until event_seen "$1"; do
    ((SECONDS < deadline)) || fail "no AT-SPI event like '$1'; the events were:"$'\n'"$EVENTS"
    sleep 0.05
  done
}
forget_events() {
  collect_events
  EVENTS=""
}

# read_question: sets QUESTION to the question as AT-SPI reads it, "3 × 4 ＝",
# and DK to its two factors, "3 4".
# shellcheck disable=SC2034
read_question() {
  local dan kake times equals
  shows dan && dan=$SHOWN
  shows times && times=$SHOWN
  shows kake && kake=$SHOWN
  shows equals && equals=$SHOWN
  QUESTION="$dan $times $kake $equals"
  DK="$dan $kake"
}

# wait_question "D K": waits until that question is on screen.
wait_question() {
  local deadline=$((SECONDS + E2E_TIMEOUT))
  while :; do
    read_question
    [[ $DK == "$1" ]] && return 0
    ((SECONDS < deadline)) || fail "expected question $1 on screen, it shows $DK"
    sleep 0.05
  done
}

# ---------------------------------------------------------------- program

# new_program_folder NAME: a fresh copy of the program folder; prints its path.
new_program_folder() {
  local dir="$E2E_TMP/$1"
  mkdir -p "$dir"
  cp "$KUKU_BUILD/kuku99" "$KUKU_BUILD/OK.WAV" "$KUKU_BUILD/NG.WAV" "$dir/"
  realpath "$dir"
}

# start_program DIR: starts kuku99 with DIR as its current folder; sets
# PROGRAM_PID.
E2E_NPROG=0
start_program() {
  E2E_NPROG=$((E2E_NPROG + 1))
  (cd "$1" && exec ./kuku99) >"$E2E_TMP/program-$E2E_NPROG.log" 2>&1 &
  PROGRAM_PID=$!
  E2E_PIDS+=("$PROGRAM_PID")
}

# process_gone PID: true once the process has ended (an ended child that has
# not been waited for yet stays behind as a zombie: state Z).
process_gone() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
  [[ ${stat##*) } == Z* ]]
}

# wait_exit PID: waits for the process to end; sets EXIT_CODE.
# shellcheck disable=SC2034
wait_exit() {
  wait_until "process $1 to end" process_gone "$1"
  EXIT_CODE=0
  wait "$1" 2>/dev/null || EXIT_CODE=$?
}

# windows REGEX [PID]: ids of the mapped windows whose title matches, if PID
# is given only those of that process.
windows() {
  local w found="" i
  # A window that goes away while xdotool looks through the windows makes it
  # fail with an X error: look again.
  for i in 1 2 3 4 5; do
    found=$(xdotool search --onlyvisible --name "$1" 2>"$E2E_TMP/search.err") && break
    grep -q 'X Error' "$E2E_TMP/search.err" || break
  done
  for w in $found; do
    if [[ -z ${2:-} || $(xdotool getwindowpid "$w" 2>/dev/null) == "$2" ]]; then
      echo "$w"
    fi
  done
}

window_shown() { [[ -n $(windows "$@") ]]; }
window_gone() { [[ -z $(windows "$@") ]]; }

# wait_window REGEX [PID]: waits for a mapped window with that title; sets WID.
wait_window() {
  wait_until "a window titled $1" window_shown "$@"
  WID=$(windows "$@" | head -n1)
}

wait_window_gone() {
  wait_until "the window titled $1 to go" window_gone "$@"
}

# start_main DIR: starts the program and waits for its main window; sets
# PROGRAM_PID and MAIN.
start_main() {
  start_program "$1"
  wait_window "$MAIN_TITLE" "$PROGRAM_PID"
  MAIN=$WID
  wait_until "the main window to be active" is_active "$MAIN"
}

# ---------------------------------------------------------------- input

is_active() { [[ $(xdotool getactivewindow 2>/dev/null) == "$1" ]]; }

# focus WID: makes WID the active window (keys go to the active window).
focus() {
  is_active "$1" && return 0
  xdotool windowactivate "$1" 2>/dev/null || true
  wait_until "window $1 to become active" is_active "$1"
}

# keys WID KEY...: real key presses (XTEST) into window WID.
keys() {
  local w=$1
  shift
  focus "$w"
  xdotool key --clearmodifiers "$@"
}

# type_text WID TEXT: types TEXT character by character into window WID.
type_text() {
  focus "$1"
  xdotool type --clearmodifiers --delay 20 -- "$2"
}

# click WID X Y: a left click at client coordinates of window WID.
click() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
}

# click_control WINDOW WHICH: a real click in the middle of the control.
click_control() {
  local x y w h
  ui_in "$1" extents "$2"
  read -r x y w h <<<"$A11Y_OUT"
  ((w > 0 && h > 0)) || fail "'$2' in '$1' has no place on the screen: $A11Y_OUT"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}

# The names of the main window's buttons on the accessibility bus: their
# captions in words a voice says (drawn "１", "逆", "一の段").
declare -A KEYPAD=(
  [1]="1" [2]="2" [3]="3" [4]="4" [5]="5" [6]="6" [7]="7" [8]="8" [9]="9" [0]="0"
  [next]="つぎ" [back]="もどる" [show]="おしえて" [retype]="やりなおし")
declare -A TOGGLE=(
  [auto]="オート" [hidefig]="ずを けす" [hideread]="よみを けす" [reverse]="ぎゃく"
  [test]="テスト" [random]="ランダム" [redo]="ばつなおし")
ROW_CAPTIONS=("" "いちの だん" "にの だん" "さんの だん" "しの だん" "ごの だん" "ろくの だん" "しちの だん" "はちの だん" "くの だん")

click_key() { # click_key NAME  (a KEYPAD entry)
  click_control "$MAIN_NAME" "push button:${KEYPAD[$1]}"
}
click_toggle() { # click_toggle NAME  (a TOGGLE entry)
  click_control "$MAIN_NAME" "check box:${TOGGLE[$1]}"
}
click_row() { # click_row DAN  (the row button "一の段".."九の段")
  click_control "$MAIN_NAME" "radio button:${ROW_CAPTIONS[$1]}"
}

# frame_close WID: clicks the close button in the title bar that openbox
# draws around WID (the rightmost button of the title bar).
frame_close() {
  local info ax ay w ext right top
  info=$(xwininfo -id "$1")
  ax=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
  ay=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
  w=$(awk '/Width:/ {print $NF}' <<<"$info")
  ext=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  read -r _ right top _ <<<"$ext"
  xdotool mousemove $((ax + w + right - top / 2 - 1)) $((ay - top / 2)) click 1
}

# close_main: asks the main window to close as a user would with Alt+F4.
close_main() {
  keys "$MAIN" alt+F4
}

# confirm_close: asks the main window to close and answers 「はい」.
confirm_close() {
  close_main
  wait_window '^確認$' "$PROGRAM_PID"
  keys "$WID" Return
}

# close_with_yes: a confirmed close, after which the program must end well.
close_with_yes() {
  confirm_close
  wait_exit "$PROGRAM_PID"
  ((EXIT_CODE == 0)) || fail "the program ended with status $EXIT_CODE"
}

# expect_write_error EARLIER: after a confirmed close, RecLog.txt could not
# be written: the error box says so, and once it is closed the program and
# its window are still there, and RecLog.txt is byte for byte the file EARLIER.
expect_write_error() {
  wait_window "$APP_TITLE" "$PROGRAM_PID"
  local err=$WID
  expect_box_text "$err" "ストリームへの書き込みエラー."
  keys "$err" Return
  wait_window_gone "$APP_TITLE" "$PROGRAM_PID"
  process_gone "$PROGRAM_PID" && fail "the program ended after the failed write"
  window_shown "$MAIN_TITLE" "$PROGRAM_PID" || fail "the main window is gone after the failed write"
  cmp -s "$1" "$dir/RecLog.txt" ||
    fail "the earlier RecLog.txt was changed by the failed write ($(wc -c <"$dir/RecLog.txt") bytes now)"
}

# The window manager's state of a window: minimised, or shown again.
iconic() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state: Iconic'; }
restored() {
  xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state: Normal' &&
    xwininfo -id "$1" | grep -q 'Map State: IsViewable'
}

# ---------------------------------------------------------------- message boxes

# box_text_is WID EXPECTED: the text of the message box in window WID, as
# AT-SPI reads it (its labels, one a line), is EXPECTED.
BOX_TEXT=""
# A box's name on the accessibility bus, by its title: the title in words a
# voice says.
declare -A SAID_TITLE=([確認]="かくにん" [九九をおぼえよう！]="くくを おぼえよう！")
box_text_is() {
  local title pid
  title=$(xdotool getwindowname "$1" 2>/dev/null) || return 1
  pid=$(xdotool getwindowpid "$1" 2>/dev/null) || return 1
  a11y labels "$pid" "${SAID_TITLE[$title]:-$title}" || return 1
  BOX_TEXT=$A11Y_OUT
  [[ $BOX_TEXT == "$2" ]]
}

# expect_box_text WID EXPECTED
expect_box_text() {
  local deadline=$((SECONDS + E2E_TIMEOUT))
  until box_text_is "$1" "$2"; do
    ((SECONDS < deadline)) || fail "message box text: expected '$2', got '$BOX_TEXT'"
    sleep 0.05
  done
}

# refused_second_start [raises]: another start while this one runs shows the
# double-start box and ends after OK, leaving one main window; with "raises",
# the first window is minimised before and must come back after.
refused_second_start() {
  local first=$PROGRAM_PID
  [[ ${1:-} == raises ]] && {
    xdotool windowminimize "$MAIN"
    wait_until "the first window to be minimised" iconic "$MAIN"
  }
  start_program "$dir"
  local second=$PROGRAM_PID
  wait_window '^Rimpo$' "$second"
  expect_box_text "$WID" "Rimpo は二重起動できません"
  keys "$WID" Return
  wait_exit "$second"
  PROGRAM_PID=$first
  [[ ${1:-} == raises ]] && wait_until "the first window to be restored" restored "$MAIN"
  [[ $(windows "$MAIN_TITLE" | wc -l) == 1 ]] || fail "expected one main window, found: $(windows "$MAIN_TITLE" | xargs)"
}

# ---------------------------------------------------------------- folders

# The tests run as root, for whom file modes do not stop a write. lock_folder
# DIR makes DIR unwritable with the immutable attribute, or failing that with
# a read-only bind mount, and checks that a write really fails; it sets UNLOCK
# to the command that makes it writable again in place (the bind mount stays
# while a program may run from it). Fails when neither way works here.
write_fails() { ! touch "$1/.probe" 2>/dev/null; }
UNLOCK=""
lock_folder() {
  if chattr +i "$1" 2>/dev/null; then
    E2E_UNDO+=("chattr -i '$1'")
    write_fails "$1" && { UNLOCK="chattr -i '$1'"; return 0; }
    chattr -i "$1"
  fi
  if mount --bind "$1" "$1" 2>/dev/null; then
    E2E_UNDO+=("umount -l '$1'")
    if mount -o remount,bind,ro "$1" 2>/dev/null && write_fails "$1"; then
      UNLOCK="mount -o remount,bind,rw '$1'"
      return 0
    fi
    umount -l "$1"
  fi
  rm -f "$1/.probe"
  return 1
}

# ---------------------------------------------------------------- the log file

file_exists() { [[ -f $1 ]]; }

# wait_file PATH: waits until the file exists.
wait_file() {
  wait_until "the file $1" file_exists "$1"
}

# read_reclog FILE: checks the form of RecLog.txt (no byte-order mark, valid
# code page 932, CR LF after every line and nowhere else) and sets the array
# LOG to its lines in UTF-8.
read_reclog() {
  local f=$1 utf8
  [[ -f $f ]] || fail "no $f"
  [[ -s $f ]] || fail "$f is empty"
  if head -c3 "$f" | cmp -s - <(printf '\xef\xbb\xbf'); then
    fail "$f starts with a UTF-8 byte-order mark"
  fi
  if head -c2 "$f" | cmp -s - <(printf '\xff\xfe') || head -c2 "$f" | cmp -s - <(printf '\xfe\xff'); then
    fail "$f starts with a UTF-16 byte-order mark"
  fi
  utf8=$(iconv -f CP932 -t UTF-8 "$f" 2>&1) || fail "$f is not valid code page 932: $utf8"
  [[ $(tail -c2 "$f" | od -An -c | tr -d ' ') == '\r\n' ]] || fail "$f does not end with CR LF"
  # Every LF preceded by CR, every CR followed by LF.
  local lf crlf cr
  lf=$(tr -cd '\n' <"$f" | wc -c)
  cr=$(tr -cd '\r' <"$f" | wc -c)
  crlf=$(LC_ALL=C grep -ac $'\r$' "$f" || true)
  ((lf == cr && cr == crlf)) || fail "$f: line ends are not all CR LF ($lf LF, $cr CR, $crlf CR LF)"
  mapfile -t LOG < <(iconv -f CP932 -t UTF-8 "$f" | tr -d '\r')
}

# expect_reclog FILE LINE...: RecLog.txt must hold exactly these lines. A line
# written as "@ [スタート]" stands for a time-stamped line: any date-time text,
# then that suffix. Record lines are compared byte for byte: the expected text
# is turned into code page 932 with CR LF and compared with the file.
expect_reclog() {
  local f=$1
  shift
  local want=("$@") i got exp
  read_reclog "$f"
  local expected="$E2E_TMP/expected-RecLog.utf8"
  : >"$expected"
  for ((i = 0; i < ${#want[@]}; i++)); do
    exp=${want[i]}
    got=${LOG[i]-}
    if [[ $exp == @* ]]; then
      local suffix=${exp#@}
      # The stamp is the locale's date-time text: not empty, no bracket.
      if [[ $got == *"$suffix" && -n ${got%"$suffix"} && ${got%"$suffix"} != *'['* ]]; then
        exp="${got%"$suffix"}$suffix"
      else
        exp="<date-time>$suffix"
      fi
    fi
    printf '%s\r\n' "$exp" >>"$expected"
  done
  if ! iconv -f UTF-8 -t CP932 "$expected" | cmp -s - "$f"; then
    {
      echo "RecLog.txt differs from the expected (- expected, + actual):"
      diff <(tr -d '\r' <"$expected") <(printf '%s\n' "${LOG[@]}") | sed -n '1,60p' || true
    } >&2
    fail "wrong RecLog.txt"
  fi
}

# product D K
product() { echo $(($1 * $2)); }

# ---------------------------------------------------------------- Wayland

# The program as it runs natively on a Wayland desktop, under the sway
# compositor with no screen (WLR_BACKENDS=headless): its windows are found in
# sway's window tree (swaymsg), keys are typed through the virtual-keyboard
# protocol (wtype), a virtual pointer is moved, clicked and turned
# (wayland_client.py), and pixels are read from the output (grim). AT-SPI still reads
# the texts; Wayland tells no program where its window is, so a control's
# place on the output is its place in the window (AT-SPI's window
# coordinates) plus the window's place in sway's tree.

require_wayland_tools() {
  local t
  for t in sway swaymsg wtype grim convert setpriv dbus-daemon mkfifo; do
    command -v "$t" >/dev/null || fail "missing tool: $t"
  done
  compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null ||
    fail "Qt has no Wayland platform (package qt6-wayland)"
  [[ -x $A11Y_LAUNCHER ]] || fail "missing $A11Y_LAUNCHER (package at-spi2-core)"
  [[ -x $KUKU_BUILD/kuku99 ]] || fail "no program at $KUKU_BUILD/kuku99 (build the project first)"
}

wayland_ready() { compgen -G "$E2E_TMP/wl/wayland-[0-9]" >/dev/null && compgen -G "$E2E_TMP/wl/sway-ipc.*.sock" >/dev/null; }
keyboard_ready() { swaymsg -t get_inputs 2>/dev/null | grep -q '"type": "keyboard"'; }

# start_wayland [WIDTHxHEIGHT]: sway with one output of that size (1280x1024
# unless given), run as an ordinary user (sway refuses root; the tests'
# programs, run as root, reach its socket all the same), a virtual keyboard
# and a virtual pointer that stay for the whole test (without a keyboard
# between two wtype calls a client may miss the first key after), the
# program's own folders and the buses.
start_wayland() {
  step "starting sway (headless)"
  require_wayland_tools
  local size=${1:-1280x1024} wl=$E2E_TMP/wl
  mkdir -p "$wl"
  chmod 700 "$wl"
  cat >"$E2E_TMP/sway.config" <<SWAY
output HEADLESS-1 resolution $size
# A window that asks to come forward with a valid token does.
focus_on_window_activation focus
SWAY
  local as_user=()
  if (($(id -u) == 0)); then
    chmod o+x "$E2E_TMP"   # a way through to its own folder, no more
    chown -R 65534:65534 "$wl"   # the user "nobody"
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  fi
  chmod 644 "$E2E_TMP/sway.config"
  "${as_user[@]}" env -i PATH=/usr/bin:/bin HOME="$wl" XDG_RUNTIME_DIR="$wl" \
    WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    sway -c "$E2E_TMP/sway.config" >"$E2E_TMP/sway.log" 2>&1 &
  E2E_PIDS+=($!)
  wait_until "sway's sockets" wayland_ready
  WAYLAND_DISPLAY=$(compgen -G "$wl/wayland-[0-9]" | head -n1)
  SWAYSOCK=$(compgen -G "$wl/sway-ipc.*.sock" | head -n1)
  export WAYLAND_DISPLAY SWAYSOCK QT_QPA_PLATFORM=wayland
  unset DISPLAY
  wtype -s 1000000 >"$E2E_TMP/wtype.log" 2>&1 &
  E2E_PIDS+=($!)
  wait_until "the virtual keyboard" keyboard_ready
  mkfifo "$E2E_TMP/pointer.in" "$E2E_TMP/pointer.out"
  E2E_OUTPUT=$size "$E2E_PYTHON" "$E2E_DIR/wayland_client.py" pointer \
    <"$E2E_TMP/pointer.in" >"$E2E_TMP/pointer.out" 2>"$E2E_TMP/pointer.log" &
  E2E_PIDS+=($!)
  exec {POINTER_W}<>"$E2E_TMP/pointer.in" {POINTER_R}<>"$E2E_TMP/pointer.out"
  local ok
  IFS= read -r -t "$E2E_TIMEOUT" ok <&"$POINTER_R" && [[ $ok == ok ]] ||
    fail "no virtual pointer: $(cat "$E2E_TMP/pointer.log")"
  own_folders
  start_buses
}

# wl_pointer COMMAND: moves, presses or turns the virtual pointer (see
# wayland_client.py), and waits until sway has taken it.
wl_pointer() {
  local ok
  printf '%s\n' "$*" >&"$POINTER_W"
  IFS= read -r -t "$E2E_TIMEOUT" ok <&"$POINTER_R" && [[ $ok == ok ]] ||
    fail "the virtual pointer did not take '$*': $ok $(cat "$E2E_TMP/pointer.log")"
}

# wl_output_size WIDTH HEIGHT: gives the output another size.
wl_output_size() {
  swaymsg -q output HEADLESS-1 resolution "$1x$2"
  wl_pointer size "$1" "$2"
}

# views: the windows in sway's tree, one a line, tab-separated:
# pid, app id, title, focused (1/0), urgent (1/0), workspace, then x y width
# height of the window's content on the output.
views() {
  swaymsg -t get_tree | "$E2E_PYTHON" -c '
import json, sys
def walk(node, ws):
    if node.get("type") == "workspace":
        ws = node["name"]
    if node.get("pid"):
        r, w = node["rect"], node["window_rect"]
        print("\t".join(str(v) for v in (node["pid"], node.get("app_id") or "", node.get("name") or "",
              int(node["focused"]), int(node["urgent"]), ws, r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"])))
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child, ws)
walk(json.load(sys.stdin), "")'
}

# view PID [TITLE]: sets VIEW_APP VIEW_FOCUSED VIEW_URGENT VIEW_WS VIEW_X
# VIEW_Y VIEW_W VIEW_H for that process's window (with that title); false
# when it has none.
view() {
  local line
  line=$(views | awk -F'\t' -v pid="$1" -v title="${2:-}" '$1 == pid && (title == "" || $3 == title)' | head -n1)
  [[ -n $line ]] || return 1
  IFS=$'\t' read -r _ VIEW_APP _ VIEW_FOCUSED VIEW_URGENT VIEW_WS VIEW_X VIEW_Y VIEW_W VIEW_H <<<"$line"
}
view_focused() { view "$@" && ((VIEW_FOCUSED)); }
view_gone() { ! view "$@"; }

# wl_start_main DIR: starts the program on Wayland and waits for its main
# window; sets PROGRAM_PID.
wl_start_main() {
  start_program "$1"
  wait_until "the main window on Wayland" view "$PROGRAM_PID" "$MAIN_WINDOW_TITLE"
  wait_until "the main window to have the keyboard" view_focused "$PROGRAM_PID" "$MAIN_WINDOW_TITLE"
}

# wl_place WINDOW WHICH: sets PX PY PW PH, the control's place on the output.
wl_place() {
  local x y w h title=$1
  # The compositor knows the main window by its title, AT-SPI by its name.
  [[ $title == "$MAIN_NAME" ]] && title=$MAIN_WINDOW_TITLE
  view "$PROGRAM_PID" "$title" || fail "no window '$title' of process $PROGRAM_PID on Wayland"
  ui_in "$1" place "$2"
  read -r x y w h <<<"$A11Y_OUT"
  PX=$((VIEW_X + x)) PY=$((VIEW_Y + y)) PW=$w PH=$h
}

# wl_click X Y: a left click at that point of the output.
wl_click() {
  wl_pointer move "$1" "$2"
  wl_pointer press
  wl_pointer release
}

# wl_key KEY...: keys typed into the window that has the keyboard, by their
# names (Return, plus, 1, ...).
wl_key() {
  local k args=()
  for k in "$@"; do args+=(-k "$k"); done
  wtype "${args[@]}"
}

# red_pixels FILE: how many pixels of the picture are the red of the marks
# and readings.
red_pixels() {
  convert "$1" -fuzz 25% -fill black +opaque '#ff0000' -fill white -opaque '#ff0000' \
    -format '%[fx:round(mean*w*h)]' info: 2>/dev/null || echo 0
}

# wait_until_quietly COMMAND...: polls COMMAND as wait_until does, but only
# returns false when the time is up.
wait_until_quietly() {
  local deadline=$((SECONDS + E2E_TIMEOUT))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# wl_expect_box_text PID TITLE EXPECTED: the message box TITLE of process PID
# reads EXPECTED (its labels, one a line, as AT-SPI reads them).
box_labels_are() { a11y labels "$1" "${SAID_TITLE[$2]:-$2}" && BOX_TEXT=$A11Y_OUT && [[ $BOX_TEXT == "$3" ]]; }
wl_expect_box_text() {
  wait_until_quietly box_labels_are "$@" || fail "message box text: expected '$3', got '$BOX_TEXT'"
}
