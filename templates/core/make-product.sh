#!/usr/bin/env bash
# Makes the product from the built core: checks the core (qvhost check-core), primes a bundle
# from the package's QvHook.vst3 (qvprime) and turns it into <Name>-setup.exe (package.sh).
# usage: bash make-product.sh [build folder, default ./build]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/build}" && pwd)

# The product: change these with the description in src/description.cpp.
name="My Tremolo"           # bundle, installer and uninstaller name
short_name="MyTremolo"      # the module's SHORTNAME resource
core_dll="my_tremolo.dll"   # the library CMakeLists.txt builds
core_path="C:\\Program Files\\My Company\\$name\\$core_dll"  # where the installer puts the core
hook_config="FixedChannelConfig:stereo"  # add |CoreConfig:<text> to hand the core a text of its own

source "$build/qvcore-tools.sh"  # written by cmake: where the package's tools are
source "$wine_env"
trap qv_wine_stop EXIT
qv_wine_start "$build/wine"
windows_path() { local p="$1"; printf 'Z:%s' "${p//\//\\}"; }

echo "== check-core: $build/check-core.txt"
"$QV_WINE" "$qvhost" check-core "$(windows_path "$build/$core_dll")" --short-name "$short_name" </dev/null \
  | tee "$build/check-core.txt"

echo "== qvprime: $build/$name.vst3"
rm -rf "$build/$name.vst3"
"$QV_WINE" "$qvprime" --module "$(windows_path "$hook_module")" --bundle "$(windows_path "$build/$name.vst3")" \
  --core "$(windows_path "$build/$core_dll")" --short-name "$short_name" --config "$hook_config" \
  --core-path "$core_path" </dev/null

echo "== package.sh: $build/installers"
bash "$package_script" --bundle "$build/$name.vst3" --core "$build/$core_dll" --out "$build/installers"
