#!/usr/bin/env bash
# Takes the pictures in docs/screenshots, one folder per section, headless and at phone
# size, so they can be made again after any change:
#
#   tools/screenshots.sh [path/to/quellbrook] [section...]
#
# Sections (all of them when none is named):
#   map2     every level of map 2 (11-20) before the attack, and during it with the
#            level's reference solution drawn
#   map3     the first level of map 3 (21) before, during and after the attack with its
#            reference solution, and the map list and map 3's level list of a player who
#            has won maps 1 and 2 (the list's top and its end, every map on a card of its
#            own scenery)
#   map4     every level of map 4 (31-40, teleport chains) before the attack, during it
#            with its reference solution drawn, and at its end
#   map5     every level of map 5 (41-50, the special bees) at 1080x1920 before, during
#            and after the attack
#   map6     the first level of map 6 (51, two dogs far apart under one line) before the
#            attack, during it with its reference solution drawn, and at its end
#   map7     every level of map 7 (61-70, lines that carry falling weights) at 1080x1920
#            before, during and after the attack, and the map list of a player who has won
#            maps 1 to 6 at 1080x1920, 1080x2400 and 1536x2048 (its top and its end: every
#            map's card, the last ones too)
#   map8     every level of map 8 (71-80, water and lava, hazards one after another) before
#            the attack, during it with its reference solution and at its end, and the
#            end of the map list of a player who has won maps 1 to 7 (the volcano card)
#   map9     every level of map 9 (81-90, pushed platforms) at 1080x1920 before, during
#            and after the attack, and the map list of a player who has won maps 1 to 8
#            (its top and its end, with the desert card)
#   map10    every level of map 10 (91-100, the finale) before, during and at the end of the
#            attack, and the "All levels done!" panel after level 100's win
#   fitting  the start panel and level 1 during the attack at 1080x1920 (9:16),
#            1080x2400 (9:20) and 1536x2048 (3:4), in a landscape window (1920x1080,
#            scenery beside the game area), and at 9:20 with a notch (--safe-area)
#   screens  the screen files of assets/ui as a player reaches them: the start panel, the
#            settings panel, the loading overlay, the level HUD, the win panel after
#            level 1's solution, and the start panel again after Play and Home
#   menus    the main menu's panels on a first run: the start panel, the map list, the
#            level list of map 1, the skin shop, and the pause box of level 1 (Esc)
#   replay   a won attempt watched again from the win panel (level 1's solution): the
#            replay in progress with its tag and 2x toggle, and the win panel it returns to
#   skins    every skin in the shop, and each of the skins 9-12 worn in level 1: before
#            the attack, scared with its eyes on a bee, stung, and on the win panel
#   bees     the special bees at work: the Shot aiming at a dome, the Red leaning on a
#            braced dome, the swarm in the King's wake
#   help     help for a stuck player and a kept win: level 5's hint bulb and the ghost
#            of its solution, the skip offer after three losses on level 1, the level list
#            with level 2 skipped and level 1's kept win (play badge), that win watched
#            from the badge, and the level list it returns to
#   share    shared levels and the daily challenge: the share box of an imported level,
#            the import panel refusing a damaged code, and the daily panel with a streak
#            and days won this month
#   editor   the level editor: a level in progress with a piece selected, the settings
#            box, the level under test, and the share box once its maker has won it
# Add a section as a function named section_<name> that writes into "$out/<name>".
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
game="${1:-$root/build/quellbrook}"
shift || true
out="$root/docs/screenshots"
size="540x960"

if [ ! -x "$game" ]; then
  echo "screenshots: no game executable at $game" >&2
  exit 2
fi

# One picture: shot <file> <frames> <level> [input]
shot() {
  local file="$1" frames="$2" level="$3" input="${4:-}"
  local args=(--headless --level "$level" --frames "$frames" --size "$size" --screenshot "$file")
  [ -n "$input" ] && args+=(--input "$input")
  SDL_AUDIODRIVER=dummy "$game" "${args[@]}" >/dev/null
}

# Every level from <first> to <last> before the attack and during it with its reference
# solution drawn, and at <end> frames when given: level_shots <dir> <first> <last> [end]
level_shots() {
  local dir="$1" first="$2" last="$3" end="${4:-}" n solution
  mkdir -p "$dir"
  for n in $(seq "$first" "$last"); do
    solution="$root/assets/levels/solutions/level$n.json"
    shot "$dir/level${n}_start.png" 30 "$n"
    shot "$dir/level${n}_attack.png" 240 "$n" "$solution"
    [ -n "$end" ] && shot "$dir/level${n}_end.png" "$end" "$n" "$solution"
  done
  return 0
}

section_map2() {
  level_shots "$out/map2" 11 20
}

section_map4() {
  level_shots "$out/map4" 31 40 640
}

section_map6() {
  local dir="$out/map6" solution="$root/assets/levels/solutions/level51.json"
  mkdir -p "$dir"
  shot "$dir/level51_start.png" 30 51
  shot "$dir/level51_attack.png" 300 51 "$solution"
  shot "$dir/level51_end.png" 600 51 "$solution"
}

# Each level of map 10 (91-100, the finale: several special bees at once) before, during
# and at the end of the attack, and what a player sees after winning the game's last level:
# its win panel's Collect opens "All levels done!".
section_map10() {
  local dir="$out/map10" data script stars
  level_shots "$dir" 91 100 640
  # A player with three stars on every level but the last, who wins it with three more.
  stars="$(jq -nc '[range(1; 11) | {key: tostring, value: [range(10) | 3]}] | from_entries
                   | .["10"][9] = 0')"
  data="$(mktemp -d)"
  progress_dir "$data" "$stars"
  script="$(mktemp)"
  jq -c '{events: (.events + [{frame: 1000, tap: "btnCollect"}])}' \
    "$root/assets/levels/solutions/level100.json" >"$script"
  fitted_shot "$dir/game_done.png" 1300 "$size" --level 100 --data-dir "$data" --input "$script"
  rm -rf "$data" "$script"
}

# One picture at a screen size of its own: fitted_shot <file> <frames> <WxH> [flags...]
fitted_shot() {
  local file="$1" frames="$2" screen="$3"
  shift 3
  SDL_AUDIODRIVER=dummy "$game" --headless --frames "$frames" --size "$screen" \
    --screenshot "$file" "$@" >/dev/null
}

section_fitting() {
  local dir="$out/fitting" screen
  local solution="$root/assets/levels/solutions/level1.json"
  mkdir -p "$dir"
  for screen in 1080x1920 1080x2400 1536x2048 1920x1080; do
    fitted_shot "$dir/menu_$screen.png" 90 "$screen"
    fitted_shot "$dir/level1_$screen.png" 150 "$screen" --level 1 --input "$solution"
  done
  # A 120-pixel notch, rounded corners and a home bar: every button and label stays clear.
  fitted_shot "$dir/menu_1080x2400_notch.png" 90 1080x2400 --safe-area 40,120,40,60
  fitted_shot "$dir/level1_1080x2400_notch.png" 150 1080x2400 --safe-area 40,120,40,60 \
    --level 1 --input "$solution"
}

section_screens() {
  local dir="$out/screens" script
  mkdir -p "$dir"
  script="$(mktemp)"
  echo '{"events": [{"frame": 20, "tap": "btnSettings"}]}' >"$script"
  fitted_shot "$dir/start.png" 40 "$size"
  fitted_shot "$dir/settings.png" 60 "$size" --input "$script"
  fitted_shot "$dir/loading.png" 2 "$size" --level 1
  fitted_shot "$dir/hud.png" 60 "$size" --level 1
  shot "$dir/win.png" 700 1 "$root/assets/levels/solutions/level1.json"
  echo '{"events": [{"frame": 20, "tap": "btnPlay"}, {"frame": 120, "tap": "btnHome"}]}' \
    >"$script"
  fitted_shot "$dir/start_after_home.png" 240 "$size" --input "$script"
  rm -f "$script"
}

# One picture after taps 10 frames apart: menu_shot <file> <frames> [button...]
menu_shot() {
  local file="$1" frames="$2" script events="" frame=10 name
  shift 2
  for name in "$@"; do
    events+="${events:+, }{\"frame\": $frame, \"tap\": \"$name\"}"
    frame=$((frame + 10))
  done
  script="$(mktemp)"
  echo "{\"events\": [$events]}" >"$script"
  fitted_shot "$file" "$frames" "$size" --input "$script"
  rm -f "$script"
}

section_menus() {
  local dir="$out/menus" script
  mkdir -p "$dir"
  menu_shot "$dir/start.png" 40
  menu_shot "$dir/maps.png" 40 btnSelectMap
  menu_shot "$dir/levels.png" 80 btnSelectMap btnMap1
  menu_shot "$dir/shop.png" 40 btnSkin
  script="$(mktemp)"
  echo '{"events": [{"frame": 40, "key": "Escape", "state": "down"},
                    {"frame": 41, "key": "Escape", "state": "up"}]}' >"$script"
  fitted_shot "$dir/pause.png" 60 "$size" --level 1 --input "$script"
  rm -f "$script"
}

section_replay() {
  local dir="$out/replay" script
  mkdir -p "$dir"
  script="$(mktemp)"
  jq '.events += [{"frame": 720, "tap": "btnWatchReplay"}]' \
    "$root/assets/levels/solutions/level1.json" >"$script"
  shot "$dir/replay_in_progress.png" 1000 1 "$script"
  shot "$dir/replay_back_on_win_panel.png" 1800 1 "$script"
  rm -f "$script"
}

# A data folder whose store has run once, with skin N worn: wear_skin <folder> <N>
wear_skin() {
  local data="$1" n="$2" records
  rm -rf "$data" && mkdir -p "$data"
  SDL_AUDIODRIVER=dummy "$game" --headless --frames 3 --data-dir "$data" >/dev/null
  records="$(sqlite3 "$data/progress.db" "SELECT svalue FROM kv WHERE key = 'SkinData'" |
    jq -c --arg id "$n" 'map(.status = (if .id == $id then 1 elif .status == 1 then 2 else .status end))')"
  sqlite3 "$data/progress.db" \
    "UPDATE kv SET svalue = '$records' WHERE key IN ('SkinData', 'SkinData_LastGood')"
}

section_skins() {
  local dir="$out/skins" data n probe
  local solution="$root/assets/levels/solutions/level1.json"
  mkdir -p "$dir"
  menu_shot "$dir/shop.png" 40 btnSkin
  data="$(mktemp -d)"
  probe="$(mktemp)"
  # The level checker's probe: a short line far from the dog, so the bees reach it.
  echo '{"events": [{"frame": 12, "stroke": [[-3.0, 3.2], [-2.8, 3.2], [-2.6, 3.2], [-2.4, 3.2]], "step": 2}]}' \
    >"$probe"
  for n in 9 10 11 12; do
    wear_skin "$data" "$n"
    fitted_shot "$dir/skin${n}_idle.png" 30 "$size" --level 1 --data-dir "$data"
    fitted_shot "$dir/skin${n}_scared.png" 200 "$size" --level 1 --data-dir "$data" --input "$solution"
    fitted_shot "$dir/skin${n}_stung.png" 240 "$size" --level 1 --data-dir "$data" --input "$probe"
    fitted_shot "$dir/skin${n}_win.png" 700 "$size" --level 1 --data-dir "$data" --input "$solution"
  done
  rm -rf "$data" "$probe"
}

# A data folder whose store holds the given star table (LevelStar), for menus that show
# progress: progress_dir <folder> <json>
progress_dir() {
  local dir="$1" stars="$2"
  mkdir -p "$dir"
  SDL_AUDIODRIVER=dummy "$game" --headless --frames 2 --data-dir "$dir" >/dev/null
  sqlite3 "$dir/progress.db" \
    "UPDATE kv SET svalue = '$stars' WHERE key IN ('LevelStar', 'LevelStar_LastGood')"
}

section_map3() {
  local dir="$out/map3" data script events frame=10 name
  local solution="$root/assets/levels/solutions/level21.json"
  mkdir -p "$dir"
  shot "$dir/level21_start.png" 30 21
  shot "$dir/level21_attack.png" 150 21 "$solution"
  shot "$dir/level21_won.png" 700 21 "$solution"
  data="$(mktemp -d)"
  progress_dir "$data" '{"1":[3,3,3,3,3,3,3,3,3,3],"2":[3,3,3,3,3,3,3,3,3,3],"3":[2,1]}'
  script="$(mktemp)"
  for name in maps:btnSelectMap levels:btnSelectMap,btnMap3 maps_end:btnSelectMap,End; do
    events="" frame=10
    IFS=, read -r -a taps <<<"${name#*:}"
    for tap in "${taps[@]}"; do
      if [ "$tap" = End ]; then
        events+="${events:+, }{\"frame\": $frame, \"key\": \"End\", \"state\": \"down\"}"
        events+=", {\"frame\": $((frame + 1)), \"key\": \"End\", \"state\": \"up\"}"
      else
        events+="${events:+, }{\"frame\": $frame, \"tap\": \"$tap\"}"
      fi
      frame=$((frame + 12))
    done
    echo "{\"events\": [$events]}" >"$script"
    cp -r "$data" "$data.run"
    fitted_shot "$dir/${name%%:*}.png" 90 "$size" --data-dir "$data.run" --input "$script"
    rm -rf "$data.run"
  done
  rm -rf "$data" "$script"
}

# Every level from <first> to <last> at 1080x1920: before the attack, during it with the
# level's reference solution drawn, and at <after> frames, when its attack time is over:
# phase_shots <dir> <first> <last> <after>
phase_shots() {
  local dir="$1" first="$2" last="$3" after="$4" n sol
  mkdir -p "$dir"
  for n in $(seq "$first" "$last"); do
    sol="$root/assets/levels/solutions/level$n.json"
    fitted_shot "$dir/level${n}_before.png" 30 1080x1920 --level "$n"
    fitted_shot "$dir/level${n}_during.png" 240 1080x1920 --level "$n" --input "$sol"
    fitted_shot "$dir/level${n}_after.png" "$after" 1080x1920 --level "$n" --input "$sol"
  done
}

# Each level of map 5 (41-50) before, during and after the attack.
section_map5() {
  phase_shots "$out/map5" 41 50 600
}

# Each level of map 7 (61-70) at 1080x1920 before, during and after the attack, and the map
# list scrolled to its top and its end on the three screen shapes, for a player who has won
# every level of maps 1 to 6.
section_map7() {
  phase_shots "$out/map7" 61 70 640
  map_list_shots "$out/map7" 6 1080x1920 1080x2400 1536x2048
}

# The map list scrolled to its top and its end, for a player who has won every level of
# the first <won> maps: map_list_shots <dir> <won> <screen>...
map_list_shots() {
  local dir="$1" won="$2" data script screen stars
  shift 2
  stars="$(jq -nc --argjson won "$won" '[range(1; $won + 1) | {key: tostring, value: [range(10) | 3]}] | from_entries')"
  data="$(mktemp -d)"
  progress_dir "$data" "$stars"
  script="$(mktemp)"
  for screen in "$@"; do
    echo '{"events": [{"frame": 10, "tap": "btnSelectMap"}]}' >"$script"
    cp -r "$data" "$data.run"
    fitted_shot "$dir/maps_top_$screen.png" 60 "$screen" --data-dir "$data.run" --input "$script"
    rm -rf "$data.run"
    echo '{"events": [{"frame": 10, "tap": "btnSelectMap"}, {"frame": 22, "key": "End", "state": "down"},
                      {"frame": 23, "key": "End", "state": "up"}]}' >"$script"
    cp -r "$data" "$data.run"
    fitted_shot "$dir/maps_end_$screen.png" 90 "$screen" --data-dir "$data.run" --input "$script"
    rm -rf "$data.run"
  done
  rm -rf "$data" "$script"
}

# Each level of map 8 (71-80) before, during and after the attack with its reference
# solution, and the map list scrolled to its end for a player who has won maps 1 to 7.
section_map8() {
  local dir="$out/map8" data script stars
  level_shots "$dir" 71 80 740
  stars="$(jq -nc '[range(1; 8) | {key: tostring, value: [range(10) | 3]}] | from_entries')"
  data="$(mktemp -d)"
  progress_dir "$data" "$stars"
  script="$(mktemp)"
  echo '{"events": [{"frame": 10, "tap": "btnSelectMap"}, {"frame": 22, "key": "End", "state": "down"},
                    {"frame": 23, "key": "End", "state": "up"}]}' >"$script"
  fitted_shot "$dir/maps_end.png" 90 "$size" --data-dir "$data" --input "$script"
  rm -rf "$data" "$script"
}

# Each level of map 9 (81-90) at 1080x1920 before, during and after the attack, and the map
# list's top and end for a player who has won maps 1 to 8 (the desert card at the end).
section_map9() {
  phase_shots "$out/map9" 81 90 640
  map_list_shots "$out/map9" 8 1080x1920
}

# The special bees at work, on the levels that teach them: the Shot's aim line ending on
# the dome (41), the Red leaning on a dome braced against the kerb (42), the swarm flying
# in the King's wake (43).
section_bees() {
  local dir="$out/bees" sol
  mkdir -p "$dir"
  sol="$root/assets/levels/solutions/level41.json"
  shot "$dir/shot_aiming.png" 140 41 "$sol"
  shot "$dir/red_leaning.png" 220 42 "$root/assets/levels/solutions/level42.json"
  shot "$dir/king_leading.png" 130 43 "$root/assets/levels/solutions/level43.json"
}

section_share() {
  local dir="$out/share" data script code day
  mkdir -p "$dir"
  data="$(mktemp -d)"
  script="$(mktemp)"
  # A level a friend shared: in the data folder as the import panel keeps it.
  mkdir -p "$data/levels"
  cp "$root/assets/levels/level3.json" "$data/levels/shared-0a1b2c3d.json"
  echo '{"events": [{"frame": 10, "tap": "btnImport"}, {"frame": 20, "tap": "btnShare"}]}' >"$script"
  fitted_shot "$dir/share_box.png" 40 "$size" --data-dir "$data" --input "$script" \
    --report "$data/report.json"
  # The same code with its last characters lost on the way.
  code="$(jq -r '.log[].text | select(startswith("share code")) | sub("^[^:]*: "; "")' \
    "$data/report.json" | head -n 1)"
  echo '{"events": [{"frame": 10, "tap": "btnImport"}, {"frame": 20, "tap": "btnPaste"},
                    {"frame": 30, "tap": "btnImport"}]}' >"$script"
  fitted_shot "$dir/import_error.png" 50 "$size" --clipboard "${code:0:${#code}-12}" \
    --data-dir "$data" --input "$script"
  # A player with six levels open who won the last five days.
  rm -rf "$data" && mkdir -p "$data"
  SDL_AUDIODRIVER=dummy "$game" --headless --frames 3 --data-dir "$data" --date 2026-12-18 >/dev/null
  sqlite3 "$data/progress.db" \
    "UPDATE kv SET svalue = '{\"1\":[3,3,2,3,1,0]}' WHERE key IN ('LevelStar', 'LevelStar_LastGood')"
  for day in 12 13 14 16 17 18 19 20 21 22 23 24 25; do
    sqlite3 "$data/progress.db" "INSERT OR REPLACE INTO daily_challenges(key, text) VALUES(202612$day,
      '{\"day\":\"2026-12-$day\",\"kind\":\"moreBees\",\"level\":2,\"usual\":4,\"value\":6,\"won\":true}')"
  done
  echo '{"events": [{"frame": 10, "tap": "btnDaily"}]}' >"$script"
  fitted_shot "$dir/daily.png" 30 "$size" --data-dir "$data" --date 2026-12-26 --input "$script"
  rm -rf "$data" "$script"
}

# Input script of n lost attempts on a level: a short line far from the dog, 900 frames
# apart (the attack runs out on it), then the given extra events: losses <n> [event...]
losses() {
  local n="$1" i events=""
  shift
  for i in $(seq 0 $((n - 1))); do
    events+="${events:+, }{\"frame\": $((30 + 900 * i)), \"stroke\": [[-3.5, 6], [-3, 6], [-2.5, 6]]}"
  done
  for e in "$@"; do events+=", $e"; done
  echo "{\"events\": [$events]}"
}

section_help() {
  local dir="$out/help" script data
  mkdir -p "$dir"
  script="$(mktemp)"
  data="$(mktemp -d)"
  echo '{"events": [{"frame": 20, "tap": "btnHint"}]}' >"$script"
  shot "$dir/hint_button.png" 30 5
  shot "$dir/hint_ghost.png" 40 5 "$script"
  losses 3 >"$script"
  shot "$dir/skip_offer.png" 2720 1 "$script"
  # A data folder with a kept win of level 1 and level 2 skipped: win level 1 and collect,
  # lose level 2 three times and skip it, go home; then its level list, and the kept win
  # watched from the list's play badge.
  jq --argjson lost "$(losses 3 '{"frame": 3620, "tap": "btnSkipLevel"}' | jq '.events')" \
    '.events += [{"frame": 720, "tap": "btnCollect"}]
     + ($lost | map(.frame += 870)) + [{"frame": 4600, "tap": "btnHome"}]' \
    "$root/assets/levels/solutions/level1.json" >"$script"
  SDL_AUDIODRIVER=dummy "$game" --headless --level 1 --frames 4650 --data-dir "$data" \
    --input "$script" >/dev/null
  echo '{"events": [{"frame": 10, "tap": "btnSelectMap"}, {"frame": 20, "tap": "btnMap1"},
                    {"frame": 60, "tap": "btnWatch1"}]}' >"$script"
  fitted_shot "$dir/level_list_marks.png" 50 "$size" --data-dir "$data" --input "$script"
  fitted_shot "$dir/kept_win_watched.png" 420 "$size" --data-dir "$data" --input "$script"
  fitted_shot "$dir/back_on_level_list.png" 1000 "$size" --data-dir "$data" --input "$script"
  rm -rf "$script" "$data"
}

section_editor() {
  local dir="$out/editor" data script tap place
  mkdir -p "$dir"
  data="$(mktemp -d)"
  script="$(mktemp)"
  # Taps on palette pieces, each followed by a tap on the level where it goes.
  place='{"frame": 20, "tap": "piece_dog"}, {"frame": 25, "stroke": [[0.5, -4.8], [0.5, -4.8]], "step": 1},
    {"frame": 30, "tap": "piece_hive"}, {"frame": 35, "stroke": [[-2, 2.5], [-2, 2.5]], "step": 1},
    {"frame": 40, "tap": "piece_hive_left"}, {"frame": 45, "stroke": [[2.5, 1.5], [2.5, 1.5]], "step": 1},
    {"frame": 50, "tap": "piece_pillar"}, {"frame": 55, "stroke": [[-1.5, -4], [-1.5, -4]], "step": 1},
    {"frame": 60, "tap": "piece_stone_2"}, {"frame": 65, "stroke": [[2.5, -4.8], [2.5, -4.8]], "step": 1},
    {"frame": 70, "tap": "piece_plank"}, {"frame": 75, "stroke": [[0.5, -1], [0.5, -1]], "step": 1},
    {"frame": 80, "tap": "btnTurnLeft"}, {"frame": 82, "tap": "btnTurnLeft"}'
  echo "{\"events\": [{\"frame\": 10, \"tap\": \"btnCreate\"}, $place]}" >"$script"
  fitted_shot "$dir/editor.png" 95 "$size" --data-dir "$data" --input "$script"
  echo '{"events": [{"frame": 10, "tap": "btnCreate"}, {"frame": 20, "tap": "btnSettings"}]}' >"$script"
  fitted_shot "$dir/settings.png" 35 "$size" --data-dir "$data" --input "$script"
  # Test, then a roof over the dog wins it: the attempt becomes the level's solution.
  tap='{"frame": 10, "tap": "btnCreate"}, {"frame": 20, "tap": "btnTest"},
    {"frame": 40, "stroke": [[-0.45, -5], [-0.4, -4.4], [-0.15, -3.8], [0.2, -3.4], [0.5, -3.3],
      [0.8, -3.4], [1.15, -3.8], [1.4, -4.4], [1.45, -5]], "step": 1}'
  echo "{\"events\": [$tap]}" >"$script"
  fitted_shot "$dir/testing.png" 200 "$size" --data-dir "$data" --input "$script"
  SDL_AUDIODRIVER=dummy "$game" --headless --frames 900 --data-dir "$data" --input "$script" >/dev/null
  echo '{"events": [{"frame": 10, "tap": "btnCreate"}, {"frame": 20, "tap": "btnShare"}]}' >"$script"
  fitted_shot "$dir/share.png" 35 "$size" --data-dir "$data" --input "$script" --clipboard ""
  rm -rf "$data" "$script"
}

sections=("$@")
[ ${#sections[@]} -eq 0 ] && sections=(map2 map3 map4 map5 map6 map7 map8 map9 bees fitting screens menus replay help skins share editor)
for s in "${sections[@]}"; do
  if ! declare -F "section_$s" >/dev/null; then
    echo "screenshots: no section '$s'" >&2
    exit 2
  fi
  "section_$s"
  echo "screenshots: $s done"
done
