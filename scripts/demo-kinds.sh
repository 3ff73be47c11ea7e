# A demo step, sourced by scripts/demo.sh while the qvcore package is installed in "$vendor/qvcore":
# a product of every kind made with new-product.sh in a folder whose path has a space and a quote,
# built against the package, checked and packaged (make-product.sh), installed, scanned with the
# buses of its kind, played and uninstalled. Uses demo.sh's step, check, run, qvhost, uninstall,
# windows_path, drive_c and vst3_folder.

step "A product of every kind: new-product.sh, built against the installed qvcore package"
kinds_folder="$vendor/new product's kinds"
kinds_vendor="Kinds Demo"
# Level in dB of a file's channel (1 = the first), from start for length seconds.
channel_db() { sox "$1" -n remix "$2" trim "$3" "$4" stats 2>&1 | awk '/^RMS lev dB/ {print $4}'; }
near() { awk -v a="$1" -v b="$2" -v d="$3" 'BEGIN {exit !(a != "-inf" && b != "-inf" && a - b < d && b - a < d)}'; }
below() { awk -v a="$1" -v b="$2" 'BEGIN {exit !(a == "-inf" || a < b)}'; }
sox -n -r 48000 -b 16 -c 2 "$out/kinds-tone.wav" synth 1 sine 441 vol 0.5
sox -n -r 48000 -b 16 -c 1 "$out/kinds-mono-tone.wav" synth 1 sine 441 vol 0.5
sox -n -r 48000 -b 16 -c 6 "$out/kinds-5.1-tone.wav" synth 1 sine 441 vol 0.5
# The side-chain's key: silent for half a second, then a tone well above the ducker's threshold.
sox -n -r 48000 -b 16 -c 2 "$out/kinds-sidechain-key.wav" synth 0.5 sine 100 vol 0.5 pad 0.5 0
printf '0.4 0.3 60 100\n' >"$out/kinds-gate-notes.txt"
printf '0.0 0.3 48 100\n1.5 0.3 72 100\n' >"$out/kinds-split-notes.txt"

for kind in effect mono-effect sidechain-effect surround-effect instrument multi-out-instrument midi-effect; do
  name="Kinds ${kind//-/ }"
  project="$kinds_folder/$kind"
  printf '   -- %s: "%s"\n' "$kind" "$name"
  bash "$vendor/qvcore/share/qvcore/scripts/new-product.sh" "$kind" "$name" "$kinds_vendor" "$project" >>"$log" 2>&1 &&
    { cmake -S "$project" -B "$project/build" -DCMAKE_PREFIX_PATH="$vendor/qvcore" && cmake --build "$project/build"; } \
      >>"$log" 2>&1 && bash "$project/make-product.sh" >>"$log" 2>&1 &&
    [ -f "$project/build/installers/$name-setup.exe" ] && ok=ok || ok=no
  check "  made, built, checked and packaged with no edit" $ok
  run "$(windows_path "$project/build/installers/$name-setup.exe")" /S >>"$log" 2>&1 && ok=ok || ok=no
  module="$vst3_folder\\$name.vst3\\Contents\\x86_64-win\\$name.vst3"
  qvhost scan "$module" >"$out/kinds-$kind-scan.txt" 2>>"$log" || ok=no
  grep -E '^  (audio|event) (input|output) ' "$out/kinds-$kind-scan.txt" | sed 's/^  /       /; s/, arrangement.*//'
  case "$kind" in
    effect) buses='audio input 0: "Stereo In", main, 2 channels|audio output 0: "Stereo Out", main, 2 channels' ;;
    mono-effect) buses='audio input 0: "Mono In", main, 1 channels|audio output 0: "Mono Out", main, 1 channels' ;;
    sidechain-effect) buses='audio input 0: "Stereo In", main, 2 channels|audio input 1: "Stereo Aux In", aux, 2 channels' ;;
    surround-effect) buses='audio input 0: "5.1 In", main, 6 channels|audio output 0: "5.1 Out", main, 6 channels' ;;
    instrument) buses='event input 0: "Midi In", main, 16 channels|audio output 0: "Stereo Out", main, 2 channels' ;;
    multi-out-instrument) buses='audio output 1: "Aux 1", main, 2 channels|audio output 2: "Aux 2", main, 2 channels' ;;
    midi-effect) buses='event input 0: "Midi In", main, 16 channels|audio input 0: "Stereo In", main, 2 channels' ;;
  esac
  IFS='|' read -ra expected <<<"$buses"
  for line in "${expected[@]}"; do grep -qF "  $line" "$out/kinds-$kind-scan.txt" || ok=no; done
  check "  installed, scanned with the buses of its kind" $ok

  played="$out/kinds-$kind.wav"
  kinds_render() { qvhost render "$module" --out "$(windows_path "$played")" --format pcm16 "$@" >>"$log" 2>&1; }
  case "$kind" in
    effect | mono-effect | surround-effect)
      source_file="$out/kinds-tone.wav" layout=()
      [ "$kind" = mono-effect ] && source_file="$out/kinds-mono-tone.wav"
      [ "$kind" = surround-effect ] && source_file="$out/kinds-5.1-tone.wav" layout=(--in-layout 5.1 --out-layout 5.1)
      kinds_render --in "$(windows_path "$source_file")" --set Gain=plain:-6 "${layout[@]}" && ok=ok || ok=no
      channels=$(soxi -c "$played" 2>/dev/null || echo 0)
      [ "$channels" = "$(soxi -c "$source_file")" ] || ok=no
      for ((channel = 1; channel <= channels; channel++)); do
        level_in=$(channel_db "$source_file" "$channel" 0.1 0.8) level_out=$(channel_db "$played" "$channel" 0.1 0.8)
        near "$(awk -v a="$level_out" -v b="$level_in" 'BEGIN {print a - b}')" -6 0.1 || ok=no
      done
      printf '   Gain -6 dB on each of %s channels: %s dB in, %s dB out (the last)\n' "$channels" "$level_in" "$level_out"
      check "  played: the gain on every channel" $ok ;;
    sidechain-effect)
      kinds_render --in "$(windows_path "$out/kinds-tone.wav")" --sidechain "$(windows_path "$out/kinds-sidechain-key.wav")" \
        --set Depth=plain:18 && ok=ok || ok=no
      before=$(channel_db "$played" 1 0.05 0.4) ducked=$(channel_db "$played" 1 0.6 0.35)
      level_in=$(channel_db "$out/kinds-tone.wav" 1 0.05 0.4)
      printf '   input %s dB; output %s dB before the key, %s dB while it sounds (Depth 18 dB)\n' "$level_in" "$before" "$ducked"
      near "$before" "$level_in" 0.1 && near "$(awk -v a="$ducked" -v b="$level_in" 'BEGIN {print a - b}')" -18 0.2 || ok=no
      check "  played with a side-chain file: ducked by its key" $ok ;;
    midi-effect)
      kinds_render --in "$(windows_path "$out/kinds-tone.wav")" --notes "$(windows_path "$out/kinds-gate-notes.txt")" && ok=ok || ok=no
      closed=$(channel_db "$played" 1 0.05 0.3) open=$(channel_db "$played" 1 0.45 0.2)
      level_in=$(channel_db "$out/kinds-tone.wav" 1 0.45 0.2)
      printf '   output %s dB before the note, %s dB while it is held (input %s dB)\n' "$closed" "$open" "$level_in"
      below "$closed" -60 && near "$open" "$level_in" 0.2 || ok=no
      check "  played with notes: they open the gate" $ok ;;
    instrument)
      kinds_render --notes "$(windows_path "$out/kinds-gate-notes.txt")" --length 2.5 && ok=ok || ok=no
      note=$(channel_db "$played" 1 0.45 0.2) after=$(channel_db "$played" 1 2.2 0.2)
      printf '   %s dB while the note is held, %s dB after its release\n' "$note" "$after"
      below -30 "$note" && below "$after" -60 || ok=no
      check "  played with notes" $ok ;;
    multi-out-instrument)
      aux="$out/kinds-$kind-auxiliary.wav"
      kinds_render --notes "$(windows_path "$out/kinds-split-notes.txt")" --length 2.5 --aux-out "$(windows_path "$aux")" &&
        [ "$(soxi -c "$aux" 2>/dev/null)" = 4 ] && ok=ok || ok=no
      low_on_1=$(channel_db "$aux" 1 0.1 0.15) high_on_1=$(channel_db "$aux" 1 1.6 0.15)
      low_on_2=$(channel_db "$aux" 3 0.1 0.15) high_on_2=$(channel_db "$aux" 3 1.6 0.15)
      printf '   key 48: %s dB on Aux 1, %s dB on Aux 2; key 72: %s dB on Aux 1, %s dB on Aux 2\n' \
        "$low_on_1" "$low_on_2" "$high_on_1" "$high_on_2"
      below -30 "$low_on_1" && below -30 "$high_on_2" && below "$high_on_1" -60 && below "$low_on_2" -60 || ok=no
      check "  played with notes: each part on its auxiliary output" $ok ;;
  esac
  uninstall "$kinds_vendor $name" >>"$log" 2>&1 && ok=ok || ok=no
  [ ! -e "$drive_c/Program Files/$kinds_vendor/$name" ] &&
    [ ! -e "$drive_c/Program Files/Common Files/VST3/$name.vst3" ] || ok=no
  check "  uninstalled, nothing left" $ok
done
[ ! -e "$drive_c/Program Files/$kinds_vendor" ] && ok=ok || ok=no
check "no folder of $kinds_vendor left" $ok
