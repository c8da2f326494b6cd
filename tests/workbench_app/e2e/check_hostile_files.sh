#!/usr/bin/env bash
# Files that cannot be opened or saved fail their step by the file's name and
# reason, within a minute, and leave the saved document and no file of their
# own behind: a document nested too deep, one whose .bin is another's or a
# pipe or a device, and a save whose .bin would replace a folder. A chain of joints as deep as a
# node tree may go opens, and the tree view, the viewport, the panel and the
# dump go through it.
#   check_hostile_files.sh WINE_RUNNER WORKBENCH_EXE OUT_DIR
set -euo pipefail
runner=$1 exe=$2 out=$3
rm -rf "$out"
mkdir -p "$out"
limit=60
edited=$'select elbow_L\ncommand\ntype yaw 30\nsave good.gltf\n'

failures=0
# expect NAME MESSAGE SCRIPT: the run fails, its output holding MESSAGE.
expect() {
  local name=$1 message=$2 output status=0
  printf '%s' "$3" >"$out/$name.script"
  output=$(timeout "$limit" "$runner" "$exe" --script "$out/$name.script" --out "$out" 2>&1) ||
    status=$?
  if ((status == 124)); then
    echo "$name: still running after $limit s" >&2
    failures=$((failures + 1))
  elif ((status != 1)) || [[ $output != *"$message"* ]]; then
    echo "$name: wanted status 1 saying \"$message\", got $status: $output" >&2
    failures=$((failures + 1))
  fi
}

# Extras nested far deeper than any real file.
{
  printf '{"asset":{"version":"2.0"},"extras":'
  printf '[%.0s' {1..5000}
  printf '0'
  printf ']%.0s' {1..5000}
  printf '}'
} >"$out/nested.gltf"
expect nested "nested.gltf: its JSON nests deeper than 64 levels" \
  "${edited}open nested.gltf"$'\n'

# A .bin of another size than its buffer.
printf '%s' '{"asset":{"version":"2.0"},"buffers":[{"byteLength":8,"uri":"odd.bin"}]}' \
  >"$out/odd.gltf"
printf 'abcd' >"$out/odd.bin"
expect odd-bin "odd.gltf: buffer 0 is 8 bytes, its file 4" $'open odd.gltf\n'

# Buffers that are no regular file, though every non-folder looks like one to
# stat under Wine: a pipe nobody writes to would block the open, a link to an
# endless device would be read until memory runs out. Both are refused at once.
for kind in fifo zero; do
  printf '{"asset":{"version":"2.0"},"buffers":[{"byteLength":8,"uri":"%s.bin"}]}' "$kind" \
    >"$out/$kind.gltf"
done
mkfifo "$out/fifo.bin"
ln -s /dev/zero "$out/zero.bin"
expect fifo "fifo.gltf: buffer 0: fifo.bin: it is not a regular file" $'open fifo.gltf\n'
expect zero "zero.gltf: buffer 0: zero.bin: it is not a regular file" $'open zero.gltf\n'

python3 - "$out/chain.gltf" <<'PY'
import json, sys
depth = 1000
nodes = [{"name": f"j{i}", "translation": [0, 0.01, 0]} for i in range(depth)]
for i in range(depth - 1):
    nodes[i]["children"] = [i + 1]
json.dump({"asset": {"version": "2.0"}, "nodes": nodes,
           "skins": [{"joints": list(range(depth))}]}, open(sys.argv[1], "w"))
PY
printf 'open chain.gltf\nframe\nselect j999\ncommand\ndump\n' >"$out/chain.script"
if ! timeout "$limit" "$runner" "$exe" --script "$out/chain.script" --out "$out" >"$out/chain.log" 2>&1 ||
  ! grep -q '^joint j999 ' "$out/dump.txt"; then
  echo "chain: the deepest tree allowed did not open and dump:" >&2
  cat "$out/chain.log" >&2
  failures=$((failures + 1))
fi

cp "$out/good.gltf" "$out/good.before.gltf"
cp "$out/good.bin" "$out/good.before.bin"
# The .bin's place taken by a folder: the save fails before anything is
# replaced.
mkdir -p "$out/taken.bin"
expect taken "taken.bin: cannot be replaced (it is a folder)" \
  $'select elbow_L\ncommand\ntype yaw 45\nsave taken.gltf\n'
[[ ! -e $out/taken.gltf ]] || { echo "a failed save left taken.gltf" >&2; failures=$((failures + 1)); }

cmp -s "$out/good.gltf" "$out/good.before.gltf" && cmp -s "$out/good.bin" "$out/good.before.bin" ||
  { echo "the saved document changed" >&2; failures=$((failures + 1)); }
if compgen -G "$out/*.saving" >/dev/null || compgen -G "$out/*.previous" >/dev/null; then
  echo "a save left a file of its own" >&2
  failures=$((failures + 1))
fi
((failures == 0)) && echo "every file that cannot be opened or saved failed its step by name"
exit $((failures > 0))
