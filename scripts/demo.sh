#!/usr/bin/env bash
# The product's main job, end to end, on the two demo cores: build the module, prime a product
# module for each core, install both where hosts look for VST 3 plug-ins, scan them, render a test
# tone through the effect and a phrase through the instrument, check what came out, round-trip
# their state, take editor screenshots, and report where everything is.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${QV_BUILD_DIR:-$root/build}"
out="${QV_DEMO_DIR:-$root/demo-output}"

bash "$root/scripts/install-deps.sh"
DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends python3 >/dev/null

cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target QvHook qvprime qvhost demo_effect demo_synth

source "$root/scripts/wine-env.sh"
trap qv_wine_stop EXIT
qv_wine_start "$build/wine-demo"

rm -rf "$out"
mkdir -p "$out"
log="$out/demo.log"
: >"$log"

# Wine sees the Linux file system as drive Z:.
windows_path() { local p="$1"; printf 'Z:%s' "${p//\//\\}"; }
run() { (cd "$out" && "$QV_WINE" "$@" </dev/null); }
qvhost() { run "$(windows_path "$build/bin/qvhost.exe")" "$@"; }
step() { printf '\n== %s\n' "$*" | tee -a "$log"; }

drive_c="$WINEPREFIX/drive_c"
vst3_folder='C:\Program Files\Common Files\VST3'
failures=0
check() {  # check <what> <ok?>
  if [ "$2" = ok ]; then printf '   %-58s ok\n' "$1"; else printf '   %-58s FAILED\n' "$1"; failures=$((failures + 1)); fi
}

# ---- prime and install: the module in its bundle, the core where the module's PATH says
install_product() {  # name short-name core-dll
  local name="$1" short="$2" core="$3"
  local core_path="C:\\Program Files\\Quorvel\\$name\\$core"
  local bundle="$drive_c/Program Files/Common Files/VST3/$name.vst3/Contents/x86_64-win"
  mkdir -p "$bundle" "$drive_c/Program Files/Quorvel/$name"
  cp "$build/bin/$core" "$drive_c/Program Files/Quorvel/$name/$core"
  run "$(windows_path "$build/bin/qvprime.exe")" --module "$(windows_path "$build/bin/QvHook.vst3")" \
    --out "$(windows_path "$bundle/$name.vst3")" --short-name "$short" \
    --config "FixedChannelConfig:stereo|CoreConfig:edition=demo" --core-path "$core_path" >>"$log" 2>&1
  printf '   %-14s %s\\%s.vst3\\Contents\\x86_64-win\\%s.vst3\n' "$name" "$vst3_folder" "$name" "$name"
  printf '   %-14s %s\n' "  its core" "$core_path"
}

step "Priming and installing the demo products"
install_product "Demo Effect" DemoEffect demo_effect.dll
install_product "Demo Synth" DemoSynth demo_synth.dll
effect="$vst3_folder\\Demo Effect.vst3\\Contents\\x86_64-win\\Demo Effect.vst3"
synth="$vst3_folder\\Demo Synth.vst3\\Contents\\x86_64-win\\Demo Synth.vst3"

step "Scanning"
qvhost scan "$effect" >"$out/demo-effect-scan.txt" 2>>"$log"
qvhost scan "$synth" >"$out/demo-synth-scan.txt" 2>>"$log"
for scan in demo-effect-scan.txt demo-synth-scan.txt; do
  printf '   %s\n' "$scan"
  {
    grep -E '^  (category|name|class id):|^  (audio|event) (in|out)put|^parameters:' "$out/$scan"
    grep -A1 --no-group-separator -E '^  id [0-3]:' "$out/$scan"
  } | sed 's/^/     /'
done
grep -q 'Demo Effect' "$out/demo-effect-scan.txt" && ok=ok || ok=no; check "effect scanned with its name" $ok
grep -q 'Gain' "$out/demo-effect-scan.txt" && ok=ok || ok=no; check "effect's parameters listed" $ok
grep -q 'Demo Synth' "$out/demo-synth-scan.txt" && ok=ok || ok=no; check "synth scanned with its name" $ok

step "Rendering a 1 kHz test tone through the effect at -6 dB gain"
sox -n -r 48000 -b 24 -c 2 "$out/test-tone.wav" synth 4 sine 1000 vol 0.25
qvhost render "$effect" --in "$(windows_path "$out/test-tone.wav")" \
  --out "$(windows_path "$out/demo-effect-gain-6dB.wav")" --set Gain=-6 --format pcm24 >>"$log" 2>&1
rms_db() { sox "$1" -n stats 2>&1 | awk '/^RMS lev dB/ {print $4}'; }
level_in=$(rms_db "$out/test-tone.wav")
level_out=$(rms_db "$out/demo-effect-gain-6dB.wav")
change=$(awk -v a="$level_in" -v b="$level_out" 'BEGIN {printf "%.2f", b - a}')
printf '   level in %s dB, out %s dB: change %s dB (set: -6 dB)\n' "$level_in" "$level_out" "$change"
awk -v c="$change" 'BEGIN {exit !(c > -6.1 && c < -5.9)}' && ok=ok || ok=no
check "measured level change matches the gain setting" $ok

qvhost render "$effect" --in "$(windows_path "$out/test-tone.wav")" \
  --out "$(windows_path "$out/demo-effect-fade-out.wav")" --automate "Gain:0=0.83,3.5=0" --format pcm24 >>"$log" 2>&1
tail_peak=$(sox "$out/demo-effect-fade-out.wav" -n trim 3.6 stats 2>&1 | awk '/^Pk lev dB/ {print $4}')
printf '   automated fade to -inf: peak of the last 0.4 s %s dB\n' "$tail_peak"
[ "$tail_peak" = "-inf" ] && ok=ok || ok=no; check "automated gain reaches silence" $ok

# ---- a mono source into a stereo track: each output channel carries the processed signal
step "Rendering a mono 1 kHz tone through the effect into stereo at -6 dB gain"
sox -n -r 48000 -b 24 -c 1 "$out/test-tone-mono.wav" synth 4 sine 1000 vol 0.25
qvhost render "$effect" --in "$(windows_path "$out/test-tone-mono.wav")" --in-layout mono --out-layout stereo \
  --out "$(windows_path "$out/demo-effect-mono-to-stereo.wav")" --set Gain=-6 --format pcm24 >>"$log" 2>&1 || true
mono_out="$out/demo-effect-mono-to-stereo.wav"
out_channels=$(sox --i -c "$mono_out" 2>/dev/null || echo 0)
level_in=$(rms_db "$out/test-tone-mono.wav")
ok=ok
[ "$out_channels" = 2 ] || ok=no
for side in 1 2; do
  level=$(sox "$mono_out" -n remix "$side" stats 2>&1 | awk '/^RMS lev dB/ {print $4}' || true)
  change=$(awk -v a="$level_in" -v b="$level" 'BEGIN {printf "%.2f", b - a}')
  printf '   channel %s of %s: level %s dB, change %s dB (set: -6 dB)\n' "$side" "$out_channels" "$level" "$change"
  awk -v c="$change" 'BEGIN {exit !(c > -6.1 && c < -5.9)}' || ok=no
done
check "both stereo channels carry the mono input at the gain" $ok

step "Rendering a phrase through the synth"
cp "$root/tools/demo/phrase.txt" "$out/phrase.txt"
qvhost render "$synth" --notes "$(windows_path "$out/phrase.txt")" --length 4.5 --set Release=40 \
  --out "$(windows_path "$out/demo-synth-phrase.wav")" --aux-out "$(windows_path "$out/demo-synth-phrase-sub.wav")" \
  --format pcm24 >>"$log" 2>&1
python3 "$root/tools/demo/measure_pitch.py" "$out/demo-synth-phrase.wav" "$out/phrase.txt" && ok=ok || ok=no
check "every note sounds at its pitch" $ok

step "State: save, restore into a new instance, save again"
for product in effect synth; do
  module=$effect; [ $product = synth ] && module=$synth
  if qvhost state roundtrip "$module" >>"$log" 2>&1; then ok=ok; else ok=no; fi
  check "$product state round trip" $ok
  qvhost state save "$module" "$(windows_path "$out/demo-$product.state")" >>"$log" 2>&1 && ok=ok || ok=no
  check "$product state saved ($(stat -c %s "$out/demo-$product.state" 2>/dev/null || echo 0) bytes)" $ok
done
qvhost state load "$effect" "$(windows_path "$out/demo-effect.state")" --in "$(windows_path "$out/test-tone.wav")" \
  --out "$(windows_path "$out/demo-effect-from-state.wav")" --format pcm24 >>"$log" 2>&1 && ok=ok || ok=no
check "effect renders from the restored state" $ok

step "Editor screenshots"
for product in effect synth; do
  module=$effect; [ $product = synth ] && module=$synth
  qvhost editor "$module" --screenshot "$(windows_path "$out/demo-$product-editor.png")" --seconds 1 >>"$log" 2>&1 \
    && [ -s "$out/demo-$product-editor.png" ] && ok=ok || ok=no
  check "$product editor opened and captured" $ok
done

step "Files"
printf '   installed in %s\n' "$drive_c/Program Files/Common Files/VST3"
(cd "$out" && ls -1 | sed 's/^/   /')
printf '   everything the tools printed: %s\n' "$log"
if [ "$failures" -ne 0 ]; then
  printf '\n%d check(s) failed\n' "$failures"
  exit 1
fi
printf '\nAll checks passed. Output in %s\n' "$out"
