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
  -DCMAKE_BUILD_TYPE=Release >/dev/null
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

# ---- bundles with module info, installers, and a silent install as a musician's machine gets it
qvprime() { run "$(windows_path "$build/bin/qvprime.exe")" "$@"; }
bundle_product() {  # name short-name core-dll [core path for the module's PATH resource]
  local name="$1" short="$2" core="$3" core_path="${4:-}"
  qvprime --module "$(windows_path "$build/bin/QvHook.vst3")" --bundle "$(windows_path "$out/bundles/$name.vst3")" \
    --core "$(windows_path "$build/bin/$core")" --short-name "$short" \
    --config "FixedChannelConfig:stereo|CoreConfig:edition=demo" ${core_path:+--core-path "$core_path"} --snapshot \
    >>"$log" 2>&1 && [ -f "$out/bundles/$name.vst3/Contents/Resources/moduleinfo.json" ] && ok=ok || ok=no
  check "$name bundle with module info and editor snapshot" $ok
  bash "$root/scripts/package.sh" --bundle "$out/bundles/$name.vst3" --core "$build/bin/$core" \
    --out "$out/installers" >>"$log" 2>&1 && [ -f "$out/installers/$name-setup.exe" ] && ok=ok || ok=no
  check "$name installer: installers/$name-setup.exe" $ok
}
installed() { [ -e "$drive_c/$1" ] && echo ok || echo no; }
registry_has() { "$QV_WINE" reg query "$1" </dev/null >/dev/null 2>&1; }
uninstall_keys='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'

# ---- each core checked against the core contract before a product is made from it
step "Checking the demo cores"
for core_and_name in demo_effect:DemoEffect demo_synth:DemoSynth; do
  core="${core_and_name%%:*}"
  qvhost check-core "$(windows_path "$build/bin/$core.dll")" --config edition=demo --short-name "${core_and_name#*:}" \
    >"$out/$core-check.txt" 2>>"$log" && ok=ok || ok=no
  printf '   %s-check.txt: %s\n' "$core" "$(tail -n 1 "$out/$core-check.txt")"
  grep '^FAIL' "$out/$core-check.txt" | sed 's/^/     /' || true
  check "$core.dll keeps the core contract" $ok
done

# The prefix stands for a machine the products were never installed on, whatever an earlier run left.
rm -rf "$drive_c/Program Files/Common Files/VST3/Demo "*.vst3 "$drive_c/Program Files/Quorvel"
for key in 'HKLM\SOFTWARE\Quorvel' "$uninstall_keys\\Quorvel Demo Effect" "$uninstall_keys\\Quorvel Demo Synth"; do
  "$QV_WINE" reg delete "$key" /f </dev/null >/dev/null 2>&1 || true
done

step "Building the bundles with module info and their installers"
bundle_product "Demo Effect" DemoEffect demo_effect.dll 'C:\Program Files\Quorvel\Demo Effect\demo_effect.dll'
bundle_product "Demo Synth" DemoSynth demo_synth.dll
printf '   the effect finds its core through its PATH resource, the synth through the registry\n'

step "Installing silently (/S)"
for name in "Demo Effect" "Demo Synth"; do
  run "$(windows_path "$out/installers/$name-setup.exe")" /S >>"$log" 2>&1 && ok=ok || ok=no
  check "$name installed" $ok
  check "  bundle in $vst3_folder" "$(installed "Program Files/Common Files/VST3/$name.vst3/Contents/x86_64-win/$name.vst3")"
  check "  module info in the installed bundle" \
    "$(installed "Program Files/Common Files/VST3/$name.vst3/Contents/Resources/moduleinfo.json")"
done
check "effect's core where its PATH resource says" "$(installed "Program Files/Quorvel/Demo Effect/demo_effect.dll")"
check "synth's core in the installer's folder" "$(installed "Program Files/Quorvel/Demo Synth/demo_synth.dll")"
synth_core=$("$QV_WINE" reg query 'HKLM\SOFTWARE\Quorvel\DemoSynth' /v CorePath </dev/null 2>/dev/null | tr -d '\r' |
  awk '/CorePath/ {sub(/.*REG_SZ[ \t]+/, ""); print}')
printf '   HKLM\\SOFTWARE\\Quorvel\\DemoSynth CorePath = %s\n' "$synth_core"
[ "$synth_core" = 'C:\Program Files\Quorvel\Demo Synth\demo_synth.dll' ] && ok=ok || ok=no
check "synth's CorePath names its core" $ok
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
  sed -n '/^module info:/,/^  agrees\|^  disagrees/p' "$out/$scan" | sed -e 's/^/     /'
done
grep -q 'Demo Effect' "$out/demo-effect-scan.txt" && ok=ok || ok=no; check "effect scanned with its name" $ok
grep -q 'Gain' "$out/demo-effect-scan.txt" && ok=ok || ok=no; check "effect's parameters listed" $ok
grep -q 'Demo Synth' "$out/demo-synth-scan.txt" && ok=ok || ok=no; check "synth scanned with its name" $ok
for product in effect synth; do
  grep -q '^  agrees with the module' "$out/demo-$product-scan.txt" && ok=ok || ok=no
  check "$product's module info agrees with the module, class by class" $ok
done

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

step "Uninstalling silently (/S)"
uninstall() {  # name: runs the uninstaller that the product's uninstall entry names
  local command uninstaller
  command=$("$QV_WINE" reg query "$uninstall_keys\\Quorvel $1" /v UninstallString </dev/null 2>/dev/null | tr -d '\r' |
    awk '/UninstallString/ {sub(/.*REG_SZ[ \t]+/, ""); print}')
  uninstaller=${command//\"/}
  [ -n "$uninstaller" ] || return 1
  printf '   %s /S\n' "$uninstaller"
  run "$uninstaller" /S >>"$log" 2>&1 || return 1
  # The uninstaller runs on from a copy of itself and removes the original when it is done.
  local file="$drive_c/${uninstaller#C:\\}"
  file=${file//\\//}
  for _ in $(seq 300); do [ -e "$file" ] || return 0; sleep 0.1; done
  return 1
}
for name in "Demo Effect" "Demo Synth"; do
  uninstall "$name" && ok=ok || ok=no
  check "$name uninstaller ran" $ok
  left=$(cd "$drive_c" && find "Program Files/Common Files/VST3/$name.vst3" "Program Files/Quorvel/$name" 2>/dev/null || true)
  [ -z "$left" ] && ok=ok || { ok=no; printf '%s\n' "$left" | sed 's/^/     left: /'; }
  check "  no file of $name left" $ok
  registry_has "$uninstall_keys\\Quorvel $name" && ok=no || ok=ok
  check "  no uninstall entry of $name left" $ok
done
[ ! -e "$drive_c/Program Files/Quorvel" ] && ok=ok || ok=no; check "no Quorvel folder left" $ok
registry_has 'HKLM\SOFTWARE\Quorvel' && ok=no || ok=ok; check "no registry key HKLM\\SOFTWARE\\Quorvel left" $ok

step "Files"
printf '   bundles in %s, installers in %s\n' "$out/bundles" "$out/installers"
(cd "$out" && ls -1 | sed 's/^/   /')
printf '   everything the tools printed: %s\n' "$log"
if [ "$failures" -ne 0 ]; then
  printf '\n%d check(s) failed\n' "$failures"
  exit 1
fi
printf '\nAll checks passed. Output in %s\n' "$out"
