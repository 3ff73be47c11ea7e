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
registry_has() { "$QV_WINE" "$QV_SYSTEM32\reg.exe" query "$1" </dev/null >/dev/null 2>&1; }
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
rm -rf "$drive_c/Program Files/Common Files/VST3/Demo "*.vst3 "$drive_c/Program Files/Quorvel" \
  "$drive_c/Program Files/Common Files/VST3/My Tremolo.vst3" "$drive_c/Program Files/My Company"
for key in 'HKLM\SOFTWARE\Quorvel' "$uninstall_keys\\Quorvel Demo Effect" "$uninstall_keys\\Quorvel Demo Synth" \
  "$uninstall_keys\\My Company My Tremolo"; do
  "$QV_WINE" "$QV_SYSTEM32\reg.exe" delete "$key" /f </dev/null >/dev/null 2>&1 || true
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
synth_core=$("$QV_WINE" "$QV_SYSTEM32\reg.exe" query 'HKLM\SOFTWARE\Quorvel\DemoSynth' /v CorePath </dev/null 2>/dev/null | tr -d '\r' |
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
# A parameter with a name for each step is a menu in hosts, not a slider.
grep -qE '^  id [0-9]+: "Mode" .* flags ([a-z-]+\|)*list' "$out/demo-effect-scan.txt" &&
  grep -qE '^  id [0-9]+: "Waveform" .* flags ([a-z-]+\|)*list' "$out/demo-synth-scan.txt" && ok=ok || ok=no
check "effect's Mode and synth's Waveform flagged as lists" $ok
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
uninstall() {  # entry: runs the uninstaller that the uninstall entry ("<Vendor> <Name>") names and waits for it
  local command uninstaller folder words copy="$out/uninstaller-copy.exe"
  command=$("$QV_WINE" "$QV_SYSTEM32\reg.exe" query "$uninstall_keys\\$1" /v UninstallString </dev/null 2>/dev/null | tr -d '\r' |
    awk '/UninstallString/ {sub(/.*REG_SZ[ \t]+/, ""); print}')
  uninstaller=${command//\"/}
  [ -n "$uninstaller" ] || return 1
  folder=${uninstaller%\\*}
  printf '   %s (a copy of it) /S _?=%s\n' "$uninstaller" "$folder"
  # With _?= (last, unquoted) it returns when it is done; run from a copy, as NSIS itself does, it
  # can delete its own file. Wine's launcher would quote one argument with spaces, so the words of
  # _?= go separately.
  local file="$drive_c/${uninstaller#C:\\}"
  cp "${file//\\//}" "$copy" || return 1
  read -ra words <<<"_?=$folder"
  run "$(windows_path "$copy")" /S "${words[@]}" >>"$log" 2>&1 || return 1
  rm -f "$copy"
  ! registry_has "$uninstall_keys\\$1"
}
for name in "Demo Effect" "Demo Synth"; do
  uninstall "Quorvel $name" && ok=ok || ok=no
  check "$name uninstaller ran" $ok
  left=$(cd "$drive_c" && find "Program Files/Common Files/VST3/$name.vst3" "Program Files/Quorvel/$name" 2>/dev/null || true)
  [ -z "$left" ] && ok=ok || { ok=no; printf '%s\n' "$left" | sed 's/^/     left: /'; }
  check "  no file of $name left" $ok
  registry_has "$uninstall_keys\\Quorvel $name" && ok=no || ok=ok
  check "  no uninstall entry of $name left" $ok
done
[ ! -e "$drive_c/Program Files/Quorvel" ] && ok=ok || ok=no; check "no Quorvel folder left" $ok
registry_has 'HKLM\SOFTWARE\Quorvel' && ok=no || ok=ok; check "no registry key HKLM\\SOFTWARE\\Quorvel left" $ok

# ---- what a vendor does with the installed package alone, in a folder of its own
step "A vendor's product: the core template built against the installed qvcore package"
# A quote, a space and a '$' in the folder: the package, the build and the scripts take any name.
vendor=$(mktemp -d "${TMPDIR:-/tmp}/qv vendor's \$folder.XXXXXX")
cmake --install "$build" --prefix "$vendor/qvcore" >>"$log" 2>&1 && ok=ok || ok=no
check "cmake --install: the qvcore package in a folder outside the tree" $ok
cp -r "$vendor/qvcore/share/qvcore/templates/core" "$vendor/my-tremolo"
{ cmake -S "$vendor/my-tremolo" -B "$vendor/my-tremolo/build" -DCMAKE_PREFIX_PATH="$vendor/qvcore" &&
  cmake --build "$vendor/my-tremolo/build"; } >>"$log" 2>&1 && ok=ok || ok=no
check "the template's core built with one cmake line" $ok
{ cmake -S "$vendor/my-tremolo" -B "$vendor/by-package-folder" -Dqvcore_DIR="$vendor/qvcore/lib/cmake/qvcore" &&
  cmake --build "$vendor/by-package-folder"; } >>"$log" 2>&1 && ok=ok || ok=no
check "the same with qvcore_DIR instead of the prefix" $ok
# A project of the vendor's own that forgets the toolchain is told which file to give.
mkdir "$vendor/native"
printf 'cmake_minimum_required(VERSION 3.25)\nproject(Native LANGUAGES CXX)\nfind_package(qvcore REQUIRED)\n' \
  >"$vendor/native/CMakeLists.txt"
cmake -S "$vendor/native" -B "$vendor/native/build" -DCMAKE_PREFIX_PATH="$vendor/qvcore" >"$vendor/native.txt" 2>&1 \
  && ok=no || ok=ok
tr -s ' \n' ' ' <"$vendor/native.txt" | grep -qF "a plug-in core is a 64-bit Windows DLL, and this project builds for Linux: configure it afresh with -DCMAKE_TOOLCHAIN_FILE=$vendor/qvcore/lib/cmake/qvcore/mingw-w64-x86_64.cmake" \
  || ok=no
check "a build for the Linux machine is refused, the toolchain named" $ok
# As copied, the product has the template's class identifiers: to a host the same plug-in as every
# other product made from the template.
installer="$vendor/my-tremolo/build/installers/My Tremolo-setup.exe"
bash "$vendor/my-tremolo/make-product.sh" >"$vendor/as-copied.txt" 2>&1 && ok=no || ok=ok
grep -qF "error: the product keeps the template's class identifiers (ClassCode 0x4D795472 and IdentifierName \"MyTremolo\" in src/description.cpp)" \
  "$vendor/as-copied.txt" && grep -qF "give ClassCode and IdentifierName values of your own" "$vendor/as-copied.txt" &&
  [ ! -e "$installer" ] || ok=no
grep -qF 'make-product.sh stopped at "check-core": the template'"'"'s class identifiers' "$vendor/as-copied.txt" || ok=no
cat "$vendor/as-copied.txt" >>"$log"
check "template's class identifiers refused, fields and file named" $ok
bash "$vendor/my-tremolo/make-product.sh" --force >"$vendor/forced.txt" 2>&1 && [ -f "$installer" ] && ok=ok || ok=no
grep -qF "warning: the product keeps the template's class identifiers" "$vendor/forced.txt" || ok=no
cat "$vendor/forced.txt" >>"$log"
check "made all the same with --force, with the warning" $ok
# What the vendor then does: a class code, an identifier name and a product name of its own.
sed -i -e '/ClassCode/s/0x4D795472/0x51765472/' -e '/IdentifierName/s/"MyTremolo"/"QvTremolo"/' \
  -e '/ProductName/s/"MyTremolo"/"QvTremolo"/' "$vendor/my-tremolo/src/description.cpp"
cmake --build "$vendor/my-tremolo/build" >>"$log" 2>&1 &&
  bash "$vendor/my-tremolo/make-product.sh" >"$vendor/own.txt" 2>&1 && [ -f "$installer" ] && ok=ok || ok=no
grep -q "warning" "$vendor/own.txt" && ok=no
cat "$vendor/own.txt" >>"$log"
check "own identifiers: checked, primed, packaged, no warning" $ok
bash "$vendor/my-tremolo/make-product.sh" >>"$log" 2>&1 && ok=ok || ok=no
check "made again over the bundle of the first run" $ok
# The README's commands by hand, as printed with <qvcore> filled in, in a shell of a vendor's: the
# `wine` on PATH, no display, a Wine prefix of its own made on first use, nothing but the tools'
# own output. The core is the effect's, for the editor its snapshot needs.
readme="$vendor/by-hand"
mkdir -p "$readme/home"
cp "$build/bin/demo_effect.dll" "$readme/my_core.dll"
by_hand() { (cd "$readme" && env -u DISPLAY -u WINEPREFIX -u WINEDEBUG -u WINEDLLOVERRIDES HOME="$readme/home" "$@" </dev/null); }
qvcore="$vendor/qvcore"
by_hand wine "$qvcore/bin/qvhost.exe" check-core my_core.dll --config edition=pro --short-name MyPlug \
  >"$readme/check-core.txt" 2>"$readme/check-core.err" && grep -q '^all checks passed' "$readme/check-core.txt" && ok=ok || ok=no
printf '   wine qvhost.exe check-core: %s\n' "$(tail -n 1 "$readme/check-core.txt")"
# Its one line on stderr is the prefix made on first use.
grep -v '^wine: making the Wine prefix' "$readme/check-core.err" | sed 's/^/     stderr: /' | grep . && ok=no
check "wine qvhost.exe: on PATH, quiet, without a display" $ok
by_hand wine "$qvcore/bin/qvprime.exe" --module "$qvcore/bin/QvHook.vst3" --bundle "My Plug.vst3" --core my_core.dll \
  --short-name MyPlug --config "FixedChannelConfig:stereo|CoreConfig:edition=pro" \
  --core-path "C:\Program Files\My Company\My Plug\my_core.dll" --snapshot \
  --url https://www.my-company.example --email support@my-company.example >"$readme/qvprime.txt" 2>"$readme/qvprime.err" &&
  ls "$readme/My Plug.vst3/Contents/Resources/Snapshots/"*_snapshot.png >/dev/null 2>&1 && ok=ok || ok=no
sed 's/^/     stderr: /' "$readme/qvprime.err" | grep . && ok=no
check "wine qvprime.exe --snapshot: the editor's picture without a display" $ok
by_hand bash "$qvcore/share/qvcore/scripts/package.sh" --bundle "My Plug.vst3" --core my_core.dll >>"$log" 2>&1 &&
  [ -f "$readme/My Plug-setup.exe" ] && ok=ok || ok=no
check "the package's share/qvcore/scripts/package.sh, outside the tree" $ok
cat "$readme"/*.txt "$readme"/*.err >>"$log"
# The states of the first build stay beside the product; a build that saves its fields in another
# order under the same layout version would restore a musician's songs wrongly: the make stops.
[ -f "$vendor/my-tremolo/states/layout-4D795472-v1/every-parameter-moved.state" ] && ok=ok || ok=no
check "the first build's states kept beside the product" $ok
tremolo_source="$vendor/my-tremolo/src/tremolo.cpp"
cp "$tremolo_source" "$vendor/tremolo.cpp.kept"
sed -i -e 's/        values\[index\] = values_\[index\];/        values[index] = values_[kParameterCount - 1 - index];/' \
  -e 's/        setParameterValue(index, values\[index\]);/        setParameterValue(index, values[kParameterCount - 1 - index]);/' "$tremolo_source"
cmake --build "$vendor/my-tremolo/build" >>"$log" 2>&1 && ok=ok || ok=no
[ "$(grep -c 'kParameterCount - 1 - index' "$tremolo_source")" -eq 2 ] || ok=no
bash "$vendor/my-tremolo/make-product.sh" >"$vendor/reordered.txt" 2>&1 && ok=no
grep -qF 'FAIL state layout-4D795472-v1/every-parameter-moved: "Depth" restores' "$vendor/reordered.txt" &&
  grep -qF 'raise StateLayoutVersion in src/description.h' "$vendor/reordered.txt" &&
  ! grep -q '^== qvprime' "$vendor/reordered.txt" || ok=no
cat "$vendor/reordered.txt" >>"$log"
cp "$vendor/tremolo.cpp.kept" "$tremolo_source"
cmake --build "$vendor/my-tremolo/build" >>"$log" 2>&1 || ok=no
check "a build restoring the kept states otherwise stops before priming" $ok
foreign="$vendor/my-tremolo/build/My Tremolo.vst3/Contents/notes.txt"
echo "a file of the vendor's" >"$foreign"
bash "$vendor/my-tremolo/make-product.sh" >>"$log" 2>&1 && ok=no || ok=ok
[ -f "$foreign" ] || ok=no
check "stops at a file in the bundle it did not make, and keeps it" $ok
rm -f "$foreign"
# A folder or a link of the vendor's is kept the same way.
mkdir "$vendor/my-tremolo/build/My Tremolo.vst3/Contents/presets"
bash "$vendor/my-tremolo/make-product.sh" >"$vendor/folder.txt" 2>&1 && ok=no || ok=ok
grep -qF "holds files, folders or links this script did not make" "$vendor/folder.txt" || ok=no
[ -d "$vendor/my-tremolo/build/My Tremolo.vst3/Contents/presets" ] || ok=no
rmdir "$vendor/my-tremolo/build/My Tremolo.vst3/Contents/presets"
ln -s "$vendor/qvcore" "$vendor/my-tremolo/build/My Tremolo.vst3/Contents/kit"
bash "$vendor/my-tremolo/make-product.sh" >>"$log" 2>&1 && ok=no
[ -L "$vendor/my-tremolo/build/My Tremolo.vst3/Contents/kit" ] && [ -d "$vendor/qvcore/bin" ] || ok=no
rm "$vendor/my-tremolo/build/My Tremolo.vst3/Contents/kit"
check "stops at a folder or a link it did not make, and keeps them" $ok
bash "$vendor/my-tremolo/make-product.sh" >>"$log" 2>&1 && ok=ok || ok=no
check "made again once they are gone" $ok
printf '   %s\n' "$(tail -n 1 "$vendor/my-tremolo/build/check-core.txt")"
cp "$vendor/my-tremolo/build/installers/My Tremolo-setup.exe" "$out/installers/"
run "$(windows_path "$out/installers/My Tremolo-setup.exe")" /S >>"$log" 2>&1 && ok=ok || ok=no
check "My Tremolo installed" $ok
tremolo="$vst3_folder\\My Tremolo.vst3\\Contents\\x86_64-win\\My Tremolo.vst3"
qvhost scan "$tremolo" >"$out/my-tremolo-scan.txt" 2>>"$log" && grep -q '^parameters: 2' "$out/my-tremolo-scan.txt" \
  && ok=ok || ok=no
check "My Tremolo scanned with its 2 parameters" $ok
# Full depth at a quarter note's rate: the level dips to nothing half-way between the beats.
for tempo in 60 120; do
  qvhost render "$tremolo" --in "$(windows_path "$out/test-tone.wav")" --tempo "$tempo" --set Depth=100 \
    --set Rate=1/4 --out "$(windows_path "$out/my-tremolo-$tempo-bpm.wav")" >>"$log" 2>&1
done
peak_at_half_second() { sox "$1" -n trim 0.48 0.04 stats 2>&1 | awk '/^Pk lev dB/ {print $4}'; }
peak_60=$(peak_at_half_second "$out/my-tremolo-60-bpm.wav")
peak_120=$(peak_at_half_second "$out/my-tremolo-120-bpm.wav")
printf '   peak around 0.5 s: %s dB at 60 bpm (between beats), %s dB at 120 bpm (on a beat)\n' "$peak_60" "$peak_120"
awk -v a="$peak_60" -v b="$peak_120" 'BEGIN {exit !((a == "-inf" || a < -40) && b > -15)}' && ok=ok || ok=no
check "the tremolo follows the tempo given to render" $ok
uninstall "My Company My Tremolo" && ok=ok || ok=no
[ ! -e "$drive_c/Program Files/My Company" ] && [ ! -e "$drive_c/Program Files/Common Files/VST3/My Tremolo.vst3" ] \
  || ok=no
check "My Tremolo uninstalled, nothing left" $ok

step "A vendor's instrument: the instrument template built against the installed qvcore package"
drums="$vendor/my-drums"
cp -r "$vendor/qvcore/share/qvcore/templates/instrument" "$drums"
# A class code, an identifier name and a product name of the vendor's own, as the guide says.
sed -i -e '/ClassCode/s/0x4D794472/0x51764472/' -e '/IdentifierName/s/"MyDrums"/"QvDrums"/' \
  -e '/ProductName/s/"MyDrums"/"QvDrums"/' "$drums/src/description.cpp"
{ cmake -S "$drums" -B "$drums/build" -DCMAKE_PREFIX_PATH="$vendor/qvcore" && cmake --build "$drums/build"; } \
  >>"$log" 2>&1 && ok=ok || ok=no
check "the instrument template's core built with one cmake line" $ok
bash "$drums/make-product.sh" --test-bundle >"$vendor/drums-test.txt" 2>&1 && ok=ok || ok=no
cat "$vendor/drums-test.txt" >>"$log"
test_module="$drums/build/test-bundle/My Drums.vst3/Contents/x86_64-win/My Drums.vst3"
qvhost scan "$(windows_path "$test_module")" >"$out/my-drums-test-scan.txt" 2>>"$log" &&
  grep -qF 'audio output 1: "Aux 1", main, 2 channels' "$out/my-drums-test-scan.txt" || ok=no
[ ! -e "$drums/build/installers" ] || ok=no
check "a test bundle, its core in the build folder, scanned" $ok
bash "$drums/make-product.sh" >"$vendor/drums-own.txt" 2>&1 && [ -f "$drums/build/installers/My Drums-setup.exe" ] &&
  ok=ok || ok=no
grep -q "warning" "$vendor/drums-own.txt" && ok=no
grep -qF 'PASS outputs Stereo (code 1) (every output written: the main output and 1 auxiliary)' "$drums/build/check-core.txt" &&
  grep -qF 'PASS absent auxiliary output 1 ("Aux 1") (null pointers left alone)' "$drums/build/check-core.txt" &&
  grep -qF 'all checks passed' "$drums/build/check-core.txt" || ok=no
cat "$vendor/drums-own.txt" >>"$log"
check "checked (every output written, an absent one left alone), primed, packaged" $ok
cp "$drums/build/installers/My Drums-setup.exe" "$out/installers/"
run "$(windows_path "$out/installers/My Drums-setup.exe")" /S >>"$log" 2>&1 && ok=ok || ok=no
check "My Drums installed" $ok
drum_module="$vst3_folder\\My Drums.vst3\\Contents\\x86_64-win\\My Drums.vst3"
qvhost scan "$drum_module" >"$out/my-drums-scan.txt" 2>>"$log" && grep -q '^parameters: 133' "$out/my-drums-scan.txt" &&
  grep -qF 'audio output 1: "Aux 1", main, 2 channels' "$out/my-drums-scan.txt" && ok=ok || ok=no
check "My Drums scanned: 3 parameters and the MIDI proxies, Aux 1" $ok
# A kick at the start and a hat half a second later (start, length in seconds, key, velocity).
printf '0.0 0.4 36 120\n0.5 0.1 42 100\n' >"$out/my-drums-notes.txt"
qvhost render "$drum_module" --notes "$(windows_path "$out/my-drums-notes.txt")" --length 1 \
  --out "$(windows_path "$out/my-drums.wav")" >>"$log" 2>&1 && ok=ok || ok=no
# The kick's peak, and the hat's high end (above 5 kHz) before and where its note is.
peak_of() { sox "$out/my-drums.wav" -n trim "$1" "$2" "${@:3}" stats 2>&1 | awk '/^Pk lev dB/ {print $4}'; }
kick_peak=$(peak_of 0 0.2)
before_hat=$(peak_of 0.44 0.05 highpass 5000)
hat_peak=$(peak_of 0.5 0.05 highpass 5000)
printf '   peak: kick %s dB; above 5 kHz %s dB before the hat, %s dB at it\n' "$kick_peak" "$before_hat" "$hat_peak"
awk -v k="$kick_peak" -v b="$before_hat" -v h="$hat_peak" \
  'BEGIN {exit !(k > -12 && h > -40 && (b == "-inf" || h > b + 20))}' || ok=no
check "the kick and the hat sound where the notes are" $ok
soxi "$out/my-drums.wav" >"$out/my-drums-soxi.txt" 2>&1 && ! grep -q WARN "$out/my-drums-soxi.txt" && ok=ok || ok=no
check "the rendered 32-bit float file read by sox without a warning" $ok
uninstall "My Company My Drums" && ok=ok || ok=no
[ ! -e "$drive_c/Program Files/My Company" ] && [ ! -e "$drive_c/Program Files/Common Files/VST3/My Drums.vst3" ] \
  || ok=no
check "My Drums uninstalled, nothing left" $ok
source "$root/scripts/demo-kinds.sh"  # a product of every kind, from new-product.sh
rm -rf "$vendor"

step "Files"
printf '   bundles in %s, installers in %s\n' "$out/bundles" "$out/installers"
(cd "$out" && ls -1 | sed 's/^/   /')
printf '   everything the tools printed: %s\n' "$log"
if [ "$failures" -ne 0 ]; then
  printf '\n%d check(s) failed\n' "$failures"
  exit 1
fi
printf '\nAll checks passed. Output in %s\n' "$out"
