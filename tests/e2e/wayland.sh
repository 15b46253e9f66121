#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The program natively on a Wayland desktop (sway, headless), installed as a
# family installs it and started as its menu entry starts it:
# - its windows carry the menu entries' names as their app ids, so that a
#   dock shows the entries' icons and names for them;
# - on a screen smaller than the window's content (640 x 480) the content
#   scrolls, and つぎ and 九の段 can be reached and pressed; on a larger one
#   it is centred again;
# - in auto mode the ○ and the reading are on the screen during the pause
#   before the next question (read from the output's pixels);
# - a second start, given an activation token by the launcher, brings the
#   first window forward once its box is closed; without a token (started
#   from a terminal) nothing else changes;
# - the report program runs natively too (a screenshot is kept).
source "$(dirname "$0")/lib.sh"

repo=$(cd "$(dirname "$0")/../.." && pwd)
SHOTS=${E2E_SHOTS:-/tmp/kuku-e2e-shots}
mkdir -p "$SHOTS"
start_wayland 640x480

step "install into a fresh home"
home=$E2E_TMP/home
mkdir -p "$home"
HOME=$home XDG_DATA_HOME= KUKU_BUILD=$KUKU_BUILD "$repo/scripts/install.sh" >"$E2E_TMP/install.log" 2>&1 ||
  fail "install failed: $(cat "$E2E_TMP/install.log")"
apps=$home/.local/share/applications
entry=$apps/jp.rimpo.kuku99.desktop
for e in "$entry" "$apps/jp.rimpo.kuku99.report.desktop"; do
  grep -qx 'StartupNotify=true' "$e" || fail "$(basename "$e") does not ask the launcher for an activation token"
done
dir=$(sed -n 's/^Path=//p' "$entry")
exe=$(sed -n 's/^Exec=//p' "$entry" | sed 's/^"\(.*\)"$/\1/')
[[ $exe == "$dir/kuku99" ]] || fail "the menu entry starts $exe, not kuku99 in $dir"

step "start it as the menu entry does: its window's app id is the entry's name"
wl_start_main "$dir"
first=$PROGRAM_PID
view "$first" "$MAIN_WINDOW_TITLE"
[[ -f $apps/$VIEW_APP.desktop ]] || fail "the window's app id '$VIEW_APP' names no menu entry"
[[ $VIEW_APP == jp.rimpo.kuku99 ]] || fail "the main window's app id is '$VIEW_APP'"

# ---------------------------------------------------------------- a small screen

# in_view WHICH [h|v]: the control lies wholly inside the main window's
# content (across, or up and down, only).
in_view() {
  wl_place "$MAIN_NAME" "$1"
  local across=$((PX >= VIEW_X && PX + PW <= VIEW_X + VIEW_W)) down=$((PY >= VIEW_Y && PY + PH <= VIEW_Y + VIEW_H))
  case ${2:-} in
  h) ((across)) ;;
  v) ((down)) ;;
  *) ((across && down)) ;;
  esac
}
# scroll_to WHICH AXIS NOTCHES: turns the wheel over the window (AXIS: v
# down, h right; NOTCHES 1 a notch at a time, -1 the other way) until the
# control is in view along that axis.
moved() { wl_place "$MAIN_NAME" "$1" && [[ "$PX $PY" != "$2" ]]; }
scroll_to() {
  local n before
  view "$first" "$MAIN_WINDOW_TITLE"
  wl_pointer move $((VIEW_X + VIEW_W / 3)) $((VIEW_Y + VIEW_H / 3))
  for n in $(seq 30); do
    in_view "$1" "$2" && return 0
    before="$PX $PY"
    wl_pointer wheel "$2" "$3"
    E2E_TIMEOUT=5 wait_until_quietly moved "$1" "$before" || break
  done
  fail "$1 is out of reach in the ${VIEW_W}x${VIEW_H} window: at $PX,$PY ${PW}x${PH}"
}

step "a 640x480 screen: the window is smaller than its content"
view "$first" "$MAIN_WINDOW_TITLE"
((VIEW_W < 787 && VIEW_H < 558)) || fail "the window is ${VIEW_W}x${VIEW_H} on a 640x480 screen"
in_view "push button:つぎ" && fail "つぎ is in view without scrolling in a ${VIEW_W}x${VIEW_H} window"
in_view "radio button:くの だん" && fail "九の段 is in view without scrolling in a ${VIEW_W}x${VIEW_H} window"

step "scroll to つぎ and press it"
scroll_to "push button:つぎ" h 1
in_view "push button:つぎ" || fail "つぎ is not wholly in view: at $PX,$PY ${PW}x${PH}"
wl_click $((PX + PW / 2)) $((PY + PH / 2))
wait_shows kake 2

step "scroll to 九の段 and press it"
scroll_to "radio button:くの だん" v 1
in_view "radio button:くの だん" || fail "九の段 is not wholly in view: at $PX,$PY ${PW}x${PH}"
wl_click $((PX + PW / 2)) $((PY + PH / 2))
wait_shows dan 9
wait_shows kake 1

# ---------------------------------------------------------------- auto mode

# answer_in_auto_mode KAKE: answers 9 × KAKE in auto mode, and from the last
# digit on reads the answer box and the reading from the output until the
# next question is on show; sets MARKS to how many of the PICTURES taken
# during the pause hold the red ○ in the answer box and the red reading
# beside it. Each key is checked to arrive, and typed again when it did not.
answer_in_auto_mode() {
  local kake=$1 answer=$((9 * $1)) next=$(($1 + 1)) bx by bw bh rx ry rw rh x y area crop shot t t0 span try d
  wl_place "$MAIN_NAME" "${TEXT[answer]}"
  bx=$PX by=$PY bw=$PW bh=$PH
  wl_place "$MAIN_NAME" "${TEXT[reading2]}"
  rx=$PX ry=$PY rw=$PW rh=$PH
  # One picture holds both (the reading lies above the answer box), taken
  # with one grim call, so that pictures come often on a busy machine.
  x=$((bx < rx ? bx : rx)) y=$((by < ry ? by : ry))
  area="$x,$y $(((bx + bw > rx + rw ? bx + bw : rx + rw) - x))x$(((by + bh > ry + rh ? by + bh : ry + rh) - y))"
  # red_in PICTURE box|reading: the red pixels of that part of the picture.
  red_in() {
    if [[ $2 == box ]]; then crop=${bw}x$bh+$((bx - x))+$((by - y)); else crop=${rw}x$rh+$((rx - x))+$((ry - y)); fi
    convert "$1" -crop "$crop" +repage "$E2E_TMP/crop.png" 2>/dev/null && red_pixels "$E2E_TMP/crop.png" || echo 0
  }
  for ((d = 0; d < ${#answer} - 1; d++)); do
    for try in 1 2 3; do
      wl_key "${answer:d:1}"
      E2E_TIMEOUT=5 wait_until_quietly shows_is answer "${answer:0:d+1}" && break
      log "the key ${answer:d:1} did not arrive; typing it again"
    done
    shows_is answer "${answer:0:d+1}" || fail "the key ${answer:d:1} never arrived: the answer reads '$SHOWN'"
  done
  # Before the last key: no red in either.
  grim -g "$area" "$E2E_TMP/before.png"
  (($(red_in "$E2E_TMP/before.png" box) + $(red_in "$E2E_TMP/before.png" reading) == 0)) ||
    fail "red in the answer box or the reading before the answer is complete"
  rm -rf "$E2E_TMP/pause"
  mkdir "$E2E_TMP/pause"
  for try in 1 2 3; do
    # Pictures are taken all along, whether or not the program answers
    # AT-SPI meanwhile, each named by the times it was taken between.
    rm -f "$E2E_TMP/stop"
    (
      while [[ ! -e $E2E_TMP/stop ]]; do
        t=$(date +%s%3N)
        grim -g "$area" "$E2E_TMP/shot.png" 2>/dev/null &&
          mv "$E2E_TMP/shot.png" "$E2E_TMP/pause/$t-$(date +%s%3N).png"
      done
    ) &
    local shooter=$!
    E2E_PIDS+=("$shooter")
    t0=$(date +%s%3N)
    wl_key "${answer: -1}"
    E2E_TIMEOUT=10 wait_until_quietly shows_is kake "$next"
    touch "$E2E_TMP/stop"
    wait "$shooter" 2>/dev/null || true
    shows_is kake "$next" && break
    # Not judged: the key never arrived, the answer is not complete.
    shows answer
    [[ $SHOWN == "${answer:0:${#answer}-1}" ]] || fail "the answer reads '$SHOWN' and the question did not move on"
    log "the key ${answer: -1} did not arrive; typing it again"
  done
  shows_is kake "$next" || fail "the key ${answer: -1} never arrived"
  # The pause ends 1.2 s after the key at the earliest: a picture taken from
  # the key to 1.15 s after it was taken during the pause. (A pause that
  # keeps the program from drawing shows the mark, if at all, only as it
  # ends.)
  PICTURES=0 MARKS=0
  for shot in "$E2E_TMP"/pause/*.png; do
    span=${shot##*/}
    span=${span%.png}
    ((${span%-*} >= t0 && ${span#*-} < t0 + 1150)) || continue
    PICTURES=$((PICTURES + 1))
    if (($(red_in "$shot" box) > 300 && $(red_in "$shot" reading) > 20)); then
      MARKS=$((MARKS + 1))
    fi
  done
  log "9 × $kake: $MARKS of the $PICTURES pictures taken during the pause show the ○ and the reading"
  if ((PICTURES >= 2 && MARKS == 0)); then
    cp -r "$E2E_TMP/pause" "$SHOTS/pause-$kake" 2>/dev/null || true
    fail "none of the $PICTURES pictures taken during the pause of 9 × $kake shows the ○ and the reading (kept in $SHOTS/pause-$kake)"
  fi
}

# The pictures are read on the small screen: sway draws it in a quarter of
# the time, so that they come often enough on a busy machine.
step "scroll back to the question; auto mode on"
scroll_to "check box:オート" v -1
scroll_to "check box:オート" h -1
in_view "check box:オート" || fail "オート is not wholly in view: at $PX,$PY ${PW}x${PH}"
wl_click $((PX + PW / 2)) $((PY + PH / 2))
in_view "${TEXT[answer]}" && in_view "${TEXT[reading2]}" || fail "the answer box or the reading is out of view"
wait_until "オート to be down" has_state "check box:オート" checked

# The answers go on, one question after the other, until three pauses have
# been seen in at least two pictures each; a busy machine may take too few
# pictures in a pause to tell.
step "in auto mode the ○ and the reading show during the pause"
seen=0 kake=0
while ((seen < 3)); do
  ((kake < 8)) || fail "only $seen of $kake pauses could be seen in two pictures or more: the machine is too busy"
  kake=$((kake + 1))
  answer_in_auto_mode "$kake"
  ((PICTURES < 2)) || seen=$((seen + 1))
done

# ---------------------------------------------------------------- a large screen

step "a 1280x1024 screen: the content is centred, nothing scrolled"
wl_output_size 1280 1024
is_large() { view "$first" "$MAIN_WINDOW_TITLE" && ((VIEW_W > 787 && VIEW_H > 558)); }
wait_until "the window to grow" is_large
# つぎ lies at 688, 89 of the content.
centred() {
  view "$first" "$MAIN_WINDOW_TITLE" && wl_place "$MAIN_NAME" "push button:つぎ" &&
    ((PX - VIEW_X == (VIEW_W - 787) / 2 + 688 && PY - VIEW_Y == (VIEW_H - 558) / 2 + 89))
}
wait_until "つぎ at its place in the centred content" centred
grim "$SHOTS/wayland-main.png"
log "screenshot of the main window on Wayland: $SHOTS/wayland-main.png"

# ---------------------------------------------------------------- a second start

# return_until_gone PID: Return typed at the box that PID shows until PID has
# ended (up to three times), then its status in EXIT_CODE.
return_until_gone() {
  local try
  for try in 1 2 3; do
    wl_key Return
    E2E_TIMEOUT=5 wait_until_quietly process_gone "$1" && break
    log "Return did not reach the box; typing it again"
  done
  wait_exit "$1"
}

# second_start [TOKEN]: another start, as the menu entry does (with the
# launcher's TOKEN) or from a terminal (none): its box shows while the first
# window stays where it is, and OK ends it.
second_start() {
  local token=${1:-}
  (cd "$dir" && if [[ -n $token ]]; then export XDG_ACTIVATION_TOKEN=$token; fi && exec "$exe") \
    >"$E2E_TMP/program-second.log" 2>&1 &
  local second=$!
  E2E_PIDS+=("$second")
  wait_until "the double-start box" view_focused "$second" Rimpo
  PROGRAM_PID=$second
  wl_expect_box_text "$second" Rimpo "Rimpo は二重起動できません"
  view "$first" "$MAIN_WINDOW_TITLE"
  ((VIEW_FOCUSED == 0)) || fail "the first window came forward before OK was pressed"
  return_until_gone "$second"
  PROGRAM_PID=$first
  ((EXIT_CODE == 0)) || fail "the second start ended with status $EXIT_CODE"
}

step "the first window on a workspace out of sight"
swaymsg -q workspace 2
view "$first" "$MAIN_WINDOW_TITLE"
[[ $VIEW_WS == 1 && $VIEW_FOCUSED == 0 ]] || fail "the first window is on workspace $VIEW_WS, focused $VIEW_FOCUSED"

step "a second start from a terminal, with no token: the first window stays out of sight"
second_start
E2E_TIMEOUT=2 wait_until_quietly view_focused "$first" "$MAIN_WINDOW_TITLE" &&
  fail "the first window came forward without a token"

step "a second start from the menu, with the launcher's token: the first window comes forward"
token=$("$E2E_PYTHON" "$E2E_DIR/wayland_client.py" token) || fail "sway gave no activation token: $token"
second_start "$token"
wait_until "the first window to come forward" view_focused "$first" "$MAIN_WINDOW_TITLE"

# ---------------------------------------------------------------- the report

step "the report program on Wayland"
report_exe=$dir/kuku99-report
"$report_exe" >"$E2E_TMP/report.log" 2>&1 &
report=$!
E2E_PIDS+=("$report")
wait_until "the report's window" view "$report" 九九のきろく
[[ $VIEW_APP == jp.rimpo.kuku99.report && -f $apps/$VIEW_APP.desktop ]] ||
  fail "the report window's app id '$VIEW_APP' is not its menu entry's name"
wait_until "the report on the accessibility bus" a11y window "$report" "くくの きろく"
grim "$SHOTS/wayland-report.png"
log "screenshot of the report on Wayland: $SHOTS/wayland-report.png"
swaymsg -q "[pid=$report] kill"
wait_exit "$report"
((EXIT_CODE == 0)) || fail "the report ended with status $EXIT_CODE"

# ---------------------------------------------------------------- the close

step "close the main window with はい"
swaymsg -q "[pid=$first] focus"
wait_until "the main window to have the keyboard" view_focused "$first" "$MAIN_WINDOW_TITLE"
swaymsg -q "[pid=$first] kill"
wait_until "the confirmation box" view_focused "$first" 確認
return_until_gone "$first"
((EXIT_CODE == 0)) || fail "the program ended with status $EXIT_CODE"
lines=("@ [スタート]")
for ((k = 1; k <= kake; k++)); do lines+=("$k : 9 * $k = $((9 * k)) -> ○"); done
expect_reclog "$dir/RecLog.txt" "${lines[@]}" "@ [エンド]"

log "passed"
