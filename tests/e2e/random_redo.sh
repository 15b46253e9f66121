#!/usr/bin/env bash
# A random run ("ランダム") answered to the end with a few answers wrong or
# shown, then the redo ("×なおし") of those questions in ascending order with
# some wrong again. Releasing "×なおし" asks to redo once more; after "いいえ"
# the practice sheet lists the facts still weak, "とじる" closes it and the run
# ends. RecLog.txt must hold every line of this in order.
#
# The random order is read off the screen: the two factor panels are matched
# against pictures of the digits taken first in free practice.
source "$(dirname "$0")/lib.sh"

P3=97x105+8+144     # multiplicand panel
P4=97x105+152+144   # multiplier panel
FIGS=400x150+30+270 # the figures in free practice, the score grid in a run

# The same digit is not always drawn to the same pixel: its anti-aliased
# edges vary a little from one showing to the next. So each panel is reduced
# to a 16x16 grey picture and matched to the nearest reference, which must be
# far nearer than any other.

# features: the two factor panels of one screenshot as two lines of 256 grey
# values (multiplicand first).
features() {
  import -window "$MAIN" png:- 2>/dev/null |
    convert png:- -write mpr:w +delete \( mpr:w -crop "$P3" +repage \) \( mpr:w -crop "$P4" +repage \) \
      -colorspace Gray -scale '16x16!' -depth 8 gray:- 2>/dev/null |
    od -An -v -tu1 -w256
}

# stable_features: as features, once two looks in a row agree, so that a
# half-drawn window is never taken; sets FEAT.
stable_features() {
  local last="" cur deadline=$((SECONDS + E2E_TIMEOUT))
  while :; do
    cur=$(features)
    [[ -n $cur && $cur == "$last" ]] && break
    last=$cur
    ((SECONDS < deadline)) || fail "the window did not settle"
  done
  FEAT=$cur
}

REFS="$E2E_TMP/digit-refs"  # lines: panel digit value...
: >"$REFS"
add_ref() { # add_ref PANEL(3|4) DIGIT FEATURELINE
  echo "$1 $2 $3" >>"$REFS"
}

# classify PANEL FEATURELINE: prints the digit of the nearest reference, or
# "?" and the distances when no reference is clearly the nearest.
classify() {
  awk -v panel="$1" -v line="$2" '
    BEGIN { n = split(line, v, " ") }
    $1 == panel {
      d = 0
      for (i = 1; i <= n; i++) { x = $(i + 2) - v[i]; d += x * x }
      if (best == "" || d < best) { second = best; best = d; digit = $2 }
      else if (second == "" || d < second) second = d
    }
    END {
      if (best != "" && second != "" && best * 20 < second) print digit
      else printf "?(nearest %s at %s, next at %s)\n", digit, best, second
    }' "$REFS"
}

# read_factors: sets DK to the question on screen as "D K".
read_factors() {
  stable_features
  local f3 f4 d k
  f3=$(sed -n 1p <<<"$FEAT")
  f4=$(sed -n 2p <<<"$FEAT")
  d=$(classify 3 "$f3")
  k=$(classify 4 "$f4")
  if [[ $d == \?* || $k == \?* ]]; then
    local keep="$E2E_FAILDIR/$E2E_NAME-$$-unknown-factors.png"
    mkdir -p "$E2E_FAILDIR"
    import -window "$MAIN" "$keep"
    fail "cannot read the factors on screen: multiplicand $d, multiplier $k (window kept as $keep)"
  fi
  DK="$d $k"
}

# wait_question_change PREV: waits until a question other than PREV is shown.
wait_question_change() {
  local deadline=$((SECONDS + E2E_TIMEOUT))
  while :; do
    read_factors
    [[ $DK != "$1" ]] && return 0
    ((SECONDS < deadline)) || fail "the question on screen stayed $1"
    sleep 0.05
  done
}

# wait_question "D K": waits until that question is on screen.
wait_question() {
  local deadline=$((SECONDS + E2E_TIMEOUT))
  while :; do
    read_factors
    [[ $DK == "$1" ]] && return 0
    ((SECONDS < deadline)) || fail "expected question $1 on screen, it shows $DK"
    sleep 0.05
  done
}

# wait_screen_change PREV: waits until the factor panels settle on pixels
# other than PREV (FEAT as left by stable_features); used while there are no
# references yet.
wait_screen_change() {
  local deadline=$((SECONDS + E2E_TIMEOUT))
  while :; do
    stable_features
    [[ $FEAT != "$1" ]] && return 0
    ((SECONDS < deadline)) || fail "the question on screen did not change"
  done
}

region_sig() { # region_sig GEOMETRY: pixel signature of that part of the window
  import -window "$MAIN" png:- 2>/dev/null | convert png:- -crop "$1" +repage -format '%#' info: 2>/dev/null
}

start_display
dir=$(new_program_folder prog)
start_main "$dir"

step "reference pictures: rows 2..9 and 1 for the multiplicand"
stable_features
for d in 2 3 4 5 6 7 8 9 1; do
  click_row "$d"
  wait_screen_change "$FEAT"
  add_ref 3 "$d" "$(sed -n 1p <<<"$FEAT")"
done

step "reference pictures: 1x1 .. 1x9 for the multiplier"
add_ref 4 1 "$(sed -n 2p <<<"$FEAT")"
for k in 2 3 4 5 6 7 8 9; do
  type_text "$MAIN" "+"
  wait_screen_change "$FEAT"
  add_ref 4 "$k" "$(sed -n 2p <<<"$FEAT")"
done
step "the references tell every digit apart"
for p in 3 4; do
  while read -r panel digit values; do
    [[ $panel == "$p" ]] || continue
    [[ $(classify "$p" "$values") == "$digit" ]] || fail "panel $p: digit $digit is not told apart from the others"
  done <"$REFS"
done
read_factors
[[ $DK == "1 9" ]] || fail "expected 1 9 after the references, read $DK"

# The answers: most right; four questions go otherwise, so that the redo has
# one question of each kind: wrong (2x3, 9x9), wrong then right (4x7), shown
# with its first digit typed, which is kept, so one more digit answers it (7x8).
declare -A KEYS=([2 3]="5" [4 7]="2928" [7 8]="5*6" [9 9]="72")
expected=("@ [スタート]" "@ [テ開始]")
n=0
record() { # record "D K" TYPED MARK
  n=$((n + 1))
  expected+=("$n : ${1% *} * ${1#* } = $2 -> $3")
}
answer_lines() { # the record lines that KEYS "D K" gives in the run
  local p
  case $1 in
  "2 3") record "$1" 5 × ;;
  "4 7") record "$1" 29 × && record "$1" 28 ○ ;;
  "7 8") record "$1" 5 □ && record "$1" 56 ○ ;;
  "9 9") record "$1" 72 × ;;
  *) p=$(product "${1% *}" "${1#* }") && record "$1" "$p" ○ ;;
  esac
}

step "random run: all 81 questions"
figs_before=$(region_sig "$FIGS")
figs_changed() { [[ $(region_sig "$FIGS") != "$figs_before" ]]; }
click_toggle random
wait_until "the score grid to replace the figures" figs_changed
declare -A seen
for ((i = 1; i <= 81; i++)); do
  # The first question may be the one shown last in free practice.
  if ((i == 1)); then read_factors; else wait_question_change "$q"; fi
  q=$DK
  [[ -z ${seen[$q]:-} ]] || fail "question $q came twice in the random order (positions ${seen[$q]} and $i)"
  seen[$q]=$i
  typed=${KEYS[$q]:-$(product "${q% *}" "${q#* }")}
  ((i < 81)) && typed+="+"
  type_text "$MAIN" "$typed"
  answer_lines "$q"
done

step "redo: the four questions in ascending order, some wrong again"
click_toggle redo
expected+=("@ [×なおし]")
redo=("2 3:6:6 ○" "4 7:27:27 ×" "7 8:5456:54 × 56 ○" "9 9:18:18 ×")
for r in "${redo[@]}"; do
  IFS=: read -r q typed marks <<<"$r"
  wait_question "$q"
  [[ $q == "9 9" ]] || typed+="+"
  type_text "$MAIN" "$typed"
  # shellcheck disable=SC2086 # the marks are words: typed digits and mark, in pairs
  set -- $marks
  while (($#)); do record "$q" "$1" "$2"; shift 2; done
done

step "release ×なおし and refuse the new redo"
click_toggle redo
wait_window '^確認$' "$PROGRAM_PID"
box=$WID
expect_box_text "$box" "もういちど、『×なおし』をしよう！"
keys "$box" alt+n

step "the practice sheet lists 4x7, 7x8 and 9x9"
wait_window '^Rimpo: まちがいなおし　： \[ 3 \]こありました。$' "$PROGRAM_PID"
sheet=$WID
click "$sheet" 280 300
keys "$sheet" ctrl+a ctrl+c
sheet_want=$'1) 4 × 7 ＝\n2) 7 × 8 ＝\n3) 9 × 9 ＝'
clipboard_filled() { [[ -n $(selection_text --clipboard) ]]; }
wait_until "the practice sheet's text on the clipboard" clipboard_filled
got=$(selection_text --clipboard)
[[ $got == "$sheet_want" ]] || fail "practice sheet text: expected '$sheet_want', got '$got'"
click "$sheet" 43 20
wait_window_gone '^Rimpo: まちがいなおし' "$PROGRAM_PID"
expected+=("@ [テ終了]")

step "back in free practice at 1x1"
wait_question "1 1"

step "close with はい"
close_main
wait_window '^確認$' "$PROGRAM_PID"
keys "$WID" Return
wait_exit "$PROGRAM_PID"
expected+=("@ [エンド]")
expect_reclog "$dir/RecLog.txt" "${expected[@]}"

log "passed"
