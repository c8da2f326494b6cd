#!/usr/bin/env bash
# A scripted session with unsaved work ends, and never waits on a question
# nobody answers: a step that fails while the question or the save dialog
# after it is open, a script that ends with the question open, a step left
# once the workbench has closed, an answer with no question; a script
# refused before it plays.
#   check_unsaved_endings.sh WINE_RUNNER WORKBENCH_EXE OUT_DIR
set -euo pipefail
runner=$1 exe=$2 out=$3
rm -rf "$out"
mkdir -p "$out"
# Within a minute, or it hangs.
limit=60
edited=$'select elbow_L\ncommand\ntype yaw 30\n'

failures=0
# expect NAME STATUS MESSAGE SCRIPT: the run ends with STATUS, its output
# holding MESSAGE ("" for any).
expect() {
  local name=$1 wanted=$2 message=$3 output status=0
  printf '%s' "$4" >"$out/$name.script"
  mkdir -p "$out/$name"
  output=$(timeout "$limit" "$runner" "$exe" --script "$out/$name.script" --out "$out/$name" 2>&1) ||
    status=$?
  if ((status == 124)); then
    echo "$name: still running after $limit s" >&2
    failures=$((failures + 1))
  elif ((status != wanted)) || [[ $output != *"$message"* ]]; then
    echo "$name: wanted status $wanted saying \"$message\", got $status: $output" >&2
    failures=$((failures + 1))
  fi
}
# A step that fails as it plays: the file to open is not there.
expect failed-under-question 1 "line 5: open: there is no file" \
  "${edited}exit"$'\nopen missing.gltf\n'
expect failed-under-save-dialog 1 "line 6: open: there is no file" \
  "${edited}exit"$'\nunsaved save\nopen missing.gltf\n'
# A control the plug-in's panel does not have, or not of the step's kind, is
# refused before anything plays, by its line.
expect refused-before-playing 2 "line 2: the panel has no control 4242" \
  $'select elbow_L\npress 4242\n'
expect not-a-slider 2 "line 3: the panel's control 1013 is not a slider" \
  $'select elbow_L\ncommand\ndrag 1013 5\n'
expect beyond-the-last-frame 2 "line 1: '2147483648' is not a frame of the timeline" \
  $'position 2147483648\n'
expect ended-under-question 0 "" "${edited}exit"$'\n'
expect closed-before-step 1 "line 2: dump: the workbench closed before this step" \
  $'exit\ndump\n'
expect no-question 1 "line 1: unsaved: no question about unsaved changes is open" \
  $'unsaved discard\n'
# Nothing was saved by a question nobody answered.
if compgen -G "$out/*/*.gltf" >/dev/null || compgen -G "$out/*/*.glb" >/dev/null; then
  echo "a session saved a file nobody named" >&2
  failures=$((failures + 1))
fi
((failures == 0)) && echo "every session with unsaved work ended, and none waited on a question"
exit $((failures > 0))
