#!/usr/bin/env bash
# Makes the product from the built core: checks the core (qvhost check-core), primes a bundle
# from the package's QvHook.vst3 (qvprime) and turns it into <Name>-setup.exe (package.sh).
# usage: bash make-product.sh [--force] [build folder, default ./build]
#   --force: make it even with the template's class identifiers (see below)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
force=no
if [ "${1:-}" = "--force" ]; then force=yes; shift; fi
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

# The template's own identity, as src/description.cpp has it. The class identifiers come from the
# class code and the first 9 bytes of the identifier name: a product that keeps both is, to a
# host, the same plug-in as every other product made from the template, and only one of them
# shows. The instance mutex is named after the vendor and product names.
template_class_code=0x4D795472
template_identifier_name=MyTremolo
template_vendor_name="My Company"
template_product_name=MyTremolo
class_pattern='^  class code (0x[0-9A-F]+), identifier name "(.*)", subcategory mask '
names_pattern='^  plug-in ".*" by "(.*)", product name "(.*)", version '
class_code="" identifier_name="" vendor_name="" product_name=""
while IFS= read -r line; do
  line=${line%$'\r'}
  if [[ $line =~ $class_pattern ]]; then
    class_code=${BASH_REMATCH[1]} identifier_name=${BASH_REMATCH[2]}
  elif [[ $line =~ $names_pattern ]]; then
    vendor_name=${BASH_REMATCH[1]} product_name=${BASH_REMATCH[2]}
  fi
done <"$build/check-core.txt"
first_9_bytes() { local LC_ALL=C; printf '%s' "${1:0:9}"; }
if [ "$class_code" = "$template_class_code" ] &&
  [ "$(first_9_bytes "$identifier_name")" = "$(first_9_bytes "$template_identifier_name")" ]; then
  clash="the product keeps the template's class identifiers (ClassCode $class_code and IdentifierName \"$identifier_name\" in src/description.cpp), so a host takes it for every other product made from the template and shows only one of them: give ClassCode and IdentifierName values of your own, build the core again and run this again"
  if [ "$force" = no ]; then
    echo "error: $clash; or give --force to make it all the same" >&2
    exit 1
  fi
  echo "warning: $clash (made all the same: --force)" >&2
fi
if [ "$vendor_name" = "$template_vendor_name" ] && [ "$product_name" = "$template_product_name" ]; then
  echo "warning: VendorName \"$vendor_name\" and ProductName \"$product_name\" in src/description.cpp are the template's: unless MutexNamePart is set, its instances take the instance mutex name of every other product made from the template; give them values of your own" >&2
fi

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
