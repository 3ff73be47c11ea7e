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
# Instances start in the FixedChannelConfig format: that of the first layout the description
# offers. Add |CoreConfig:<text> to hand the core a text of its own.
hook_config="FixedChannelConfig:stereo"
url="https://www.my-company.example"      # the vendor's web site and support address hosts show
email="support@my-company.example"

source "$build/qvcore-tools.sh"  # written by cmake: where the package's tools are
source "$wine_env"
trap qv_wine_stop EXIT
qv_wine_start "$build/wine"
windows_path() { local p="$1"; printf 'Z:%s' "${p//\//\\}"; }

# The bundle of the last run is taken away only while it holds just what that run made: files a
# vendor put there stay, and the run stops instead.
bundle="$build/$name.vst3"
made_files="$build/.product-files"
bundle_files() { (cd "$build" && find "./$name.vst3" -type f -print0 | sort -z | xargs -0 -r sha256sum); }
if [ -e "$bundle" ]; then
  if [ -f "$made_files" ] && bundle_files | cmp -s - "$made_files"; then
    rm -rf "$bundle"
  else
    echo "error: $bundle holds files this script did not make; move it away, then run it again" >&2
    exit 1
  fi
fi

echo "== check-core: $build/check-core.txt"
"$QV_WINE" "$qvhost" check-core "$(windows_path "$build/$core_dll")" --short-name "$short_name" </dev/null \
  | tee "$build/check-core.txt"

echo "== qvprime: $bundle"
"$QV_WINE" "$qvprime" --module "$(windows_path "$hook_module")" --bundle "$(windows_path "$bundle")" \
  --core "$(windows_path "$build/$core_dll")" --short-name "$short_name" --config "$hook_config" \
  --core-path "$core_path" --url "$url" --email "$email" </dev/null
bundle_files >"$made_files"

echo "== package.sh: $build/installers"
# package.sh never replaces an installer; the one the last run made goes, one put there otherwise stays.
installer="$build/installers/$name-setup.exe"
made_installer="$build/.product-installer"
if [ -f "$installer" ] && [ -f "$made_installer" ] && sha256sum "$installer" | cmp -s - "$made_installer"; then
  rm -f "$installer"
fi
bash "$package_script" --bundle "$bundle" --core "$build/$core_dll" --out "$build/installers"
sha256sum "$installer" >"$made_installer"
