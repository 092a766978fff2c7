#!/usr/bin/env bash
# The mutation check: makes small changes to the game's logic (a sign, a bound, a table
# value) one at a time in a copy of the committed tree, builds it, runs the focused tests,
# and lists the changes that no test catches. Not part of CI: it takes a long while.
# Usage: tools/mutate.sh [WORK_DIR] [MUTANT_NUMBER...]   (ZIMBRO_JOBS=N builds N at a time)
# The table goes to WORK_DIR/mutants.md (default build-mutate/) and to the output.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
work="$(realpath -m "${1:-build-mutate}")"
shift || true
only=("$@")
jobs="${ZIMBRO_JOBS:-3}"

# The tests that look at the game's logic: all but the window, the network's and the slow
# tutorial run in a window (each mutant changes the game, never a host). A mutant can make a
# game wait for a key for ever (a saved game it refuses leaves the menu up): a test that
# takes longer than its time counts as failed.
timeout=90
focus_exclude='^window_|^Net|^Delays/|^install$|^layering$|^docs_hacking$|TheMenusTStartsItInTheWindow'

# file | the text as it stands | the text mutated | what the change does
# (A bound that only decides whether a value is set to the bound itself, `x <= 0` then
# `x = 0`, gives the same game when moved by one: such a mutant would be missed by any test.)
mutants=(
  "src/economy/week.cpp|s.weekTicks - kWeekShortening|s.weekTicks + kWeekShortening|weeks grow longer instead of shorter"
  "src/startup/levels.h|kWeekShortening = 250|kWeekShortening = 249|weeks shorten by 249"
  "src/startup/levels.h|kShortestWeek = 12000|kShortestWeek = 12250|the shortest week is 250 passes longer"
  "src/startup/levels.h|{\"2\", 800, 4, 14000}|{\"2\", 801, 4, 14000}|the Expert starts with 801"
  "src/startup/levels.h|{\"2\", 800, 4, 14000}|{\"2\", 800, 3, 14000}|the Expert paints at the pace 3"
  "src/startup/tables.cpp|s.paintPrice = 30;|s.paintPrice = 31;|paint's first price is 31"
  "src/controls/dispatcher.cpp|kRightBorder = 309|kRightBorder = 310|a piece may go one pixel further right"
  "src/controls/dispatcher.cpp|y > 55 && y < 80|y > 55 && y <= 80|the shield is painted one row lower"
  "src/economy/market.cpp|s.buyerDeal[1] < s.buyerDeal[2] ? 2 : 1|s.buyerDeal[1] <= s.buyerDeal[2] ? 2 : 1|equal deals go to company 2"
  "src/economy/market.cpp|FNR(g, 12) + s.buyerDeal[co] - 6|FNR(g, 12) + s.buyerDeal[co] - 5|the buyer's whim leans up by one"
  "src/economy/market.cpp|s.buyerCount > s.buyersPerWeek|s.buyerCount >= s.buyersPerWeek|one buyer fewer a week"
  "src/economy/market.cpp|s.cash(co) + s.price(co)|s.cash(co) - s.price(co)|a sale costs the price instead of paying it"
  "src/field/plunger.cpp|FNDX(g, s.rufX[i] - 3) < 8|FNDX(g, s.rufX[i] - 3) < 9|a Ruf is reached from one pixel further"
  "src/field/plunger.cpp|s.cash(co) >= s.paintPrice|s.cash(co) > s.paintPrice|a bid needs more than the price"
  "src/field/plunger.cpp|if (s.cash(co) < 1) {|if (s.cash(co) < 0) {|advertising with no cash"
  "src/field/auction.cpp|std::abs(g.s.canOffset) > kCanReach|std::abs(g.s.canOffset) >= kCanReach|the can is won a step sooner"
  "src/field/conveyors.cpp|s.rufsHeld(co) <= 0 && s.conveyorOn[co] == 1|s.rufsHeld(co) < 0 && s.conveyorOn[co] == 1|the conveyor runs on with no Rufs"
  "src/controls/whatif.cpp|    value = 0;|    value = 1;|the machine's figures stop at 1 instead of 0"
  "src/economy/award.cpp|s.predictionError[s.co] > 100|s.predictionError[s.co] > 101|the award allows a prediction one further off"
  "src/economy/award.cpp|s.realProfit(s.co) < 25|s.realProfit(s.co) < 24|the award comes with a profit of 24"
  "src/economy/survey.cpp|score > 2.5f|score > 2.4f|the survey's third mark comes sooner"
  "src/launch/launch_offer.cpp|s.cash(1) >= 0|s.cash(1) > 0|company 1 may not launch with no cash"
  "src/economy/price_entry.cpp|    price = 1;|    price = 2;|a price lowered below 1 comes back as 2"
  "src/startup/saved_game_checks.cpp|s.whatIfSel[co] < 0|s.whatIfSel[co] < -1|a saved machine row of -1 is taken"
)

mkdir -p "$work"
tree="$work/tree"
build="$work/build"
log="$work/log"
mkdir -p "$log"
# A copy of the committed tree of its own, so that the worktree is never touched. A file
# whose text is the same as the copy's is left alone, so that a second run rebuilds only
# what changed (and a run stopped halfway leaves no mutant behind it).
fresh="$work/fresh"
rm -rf "$fresh"
mkdir -p "$fresh" "$tree"
git archive HEAD | tar -x -C "$fresh"
(cd "$fresh" && find . -type f) | while read -r f; do
  if ! cmp -s "$fresh/$f" "$tree/$f"; then
    mkdir -p "$(dirname "$tree/$f")"
    cp "$fresh/$f" "$tree/$f"
  fi
done
rm -rf "$fresh"

echo "building the unchanged game in $build"
cmake -S "$tree" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$log/configure.txt"
cmake --build "$build" -j "$jobs" >"$log/build.txt" 2>&1
if ! ctest --test-dir "$build" -j "$jobs" --timeout "$timeout" -E "$focus_exclude" >"$log/unchanged.txt" 2>&1; then
  echo "the unchanged tree fails its tests: see $log/unchanged.txt" >&2
  exit 1
fi

table="$work/mutants.md"
{
  echo "| # | File | Change | Result |"
  echo "|---|---|---|---|"
} >"$table"
missed=0
for i in "${!mutants[@]}"; do
  n=$((i + 1))
  if [ "${#only[@]}" -gt 0 ] && [[ ! " ${only[*]} " == *" $n "* ]]; then
    continue
  fi
  IFS='|' read -r file from to what <<<"${mutants[$i]}"
  target="$tree/$file"
  cp "$target" "$work/pristine"
  text="$(cat "$target"; printf x)"
  text="${text%x}"
  if [[ "$text" != *"$from"* ]]; then
    result="not applied: the text is gone"
  else
    printf '%s' "${text/"$from"/"$to"}" >"$target"
    if ! cmake --build "$build" -j "$jobs" >"$log/$n.build.txt" 2>&1; then
      result="caught by the compiler"
    elif ctest --test-dir "$build" -j "$jobs" --timeout "$timeout" -E "$focus_exclude" >"$log/$n.tests.txt" 2>&1; then
      result="**missed**"
      missed=$((missed + 1))
    else
      failed=$(grep -c -E '^\s+[0-9]+ - ' "$log/$n.tests.txt" || true)
      first=$(grep -m1 -E '^\s+[0-9]+ - ' "$log/$n.tests.txt" | sed -E 's/^\s+[0-9]+ - //; s/ \(.*//')
      result="caught: $failed failed, first $first"
    fi
  fi
  cp "$work/pristine" "$target"
  echo "| $n | \`$file\` | $what (\`$from\` to \`$to\`) | $result |" | tee -a "$table"
done
# The tree is back as it was; one more build leaves the build folder matching it.
cmake --build "$build" -j "$jobs" >"$log/final.txt" 2>&1 || true
echo "$missed missed; the table is in $table"
