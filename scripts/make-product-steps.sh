# The steps of a template's make-product.sh, which sets the product's variables and sources this
# file with its own arguments: checks the core (qvhost check-core), primes a bundle from the
# package's QvHook.vst3 (qvprime) and turns it into <Name>-setup.exe (package.sh).
#   make-product.sh [--force] [--test-bundle] [build folder, default ./build]
#   --force:        make it even with the template's class identifiers
#   --test-bundle:  only a bundle for trying the product before it is installed, whose module finds
#                   the core in the build folder: <build>/test-bundle/<Name>.vst3; no installer
# Variables the template sets: name short_name core_dll core_path hook_config url email, and its
# own identity: template_class_code template_identifier_name template_vendor_name
# template_product_name. qvcore-tools.sh (written by cmake) gives the package's tools.
force=no test_bundle=no build_argument=""
for argument in "$@"; do
  case "$argument" in
    --force) force=yes ;;
    --test-bundle) test_bundle=yes ;;
    --*) echo "error: unknown option $argument (known: --force, --test-bundle)" >&2; exit 2 ;;
    *) build_argument="$argument" ;;
  esac
done
build=$(cd "${build_argument:-$here/build}" && pwd)

# Where a run stops, and why, in one line: the step and the command that failed.
set -E
step_name="start"
step() { step_name="$1"; echo "== $1"; }
trap 'status=$?; echo "make-product.sh stopped at \"$step_name\": \"$BASH_COMMAND\" exited with status $status" >&2' ERR

source "$wine_env"
trap qv_wine_stop EXIT
qv_wine_start "$build/wine"
windows_path() { local p="$1"; printf 'Z:%s' "${p//\//\\}"; }

# A folder this script made is taken away only while it holds just what the last run made: files,
# folders and links a vendor put there stay, and the run stops instead.
folder_listing() {
  (cd "$1/.." && find "./$(basename "$1")" -print0 | sort -z | while IFS= read -r -d '' entry; do
      if [ -L "$entry" ]; then printf 'link %s -> %s\n' "$entry" "$(readlink "$entry")"
      elif [ -d "$entry" ]; then printf 'folder %s\n' "$entry"
      else printf 'file %s %s\n' "$(sha256sum <"$entry" | cut -d' ' -f1)" "$entry"; fi
    done)
}
# The record of a kit before 1.1 listed the files alone.
file_listing() { (cd "$1/.." && find "./$(basename "$1")" -type f -print0 | sort -z | xargs -0 -r sha256sum); }
take_away_what_was_made() {  # folder, record of what the last run made there
  [ -e "$1" ] || [ -L "$1" ] || return 0
  if [ -f "$2" ] && { folder_listing "$1" | cmp -s - "$2" || file_listing "$1" | cmp -s - "$2"; }; then
    rm -rf "$1"
  else
    step_name="the bundle of the last run"
    echo "error: $1 holds files, folders or links this script did not make; move it away, then run it again" >&2
    exit 1
  fi
}

# The states of every build made so far stay beside the product: each make restores them into this
# build and stops before priming when one comes back to other values; this build's layout adds its
# own the first time, from a product build (a test bundle is for trying a build out) that passed
# every check. The core is checked with the CoreConfig the product's hook configuration gives it.
states="$here/states"
save_states=(--save-states "$(windows_path "$states")")
[ "$test_bundle" = no ] || save_states=()
step "check-core: $build/check-core.txt (states kept in $states)"
check_status=0
"$QV_WINE" "$qvhost" check-core "$(windows_path "$build/$core_dll")" --short-name "$short_name" \
  --hook-config "$hook_config" --compare-states "$(windows_path "$states")" "${save_states[@]}" </dev/null \
  | tee "$build/check-core.txt" || check_status=$?
if [ "$check_status" -ne 0 ]; then
  # A damaged kept file or another product's states say what to do in their own lines.
  if grep '^FAIL state layout-' "$build/check-core.txt" |
    grep -qv -e ': not a state check-core kept' -e ': kept with layout id '; then
    echo "error: this build restores a state kept in $states to other values, or refuses it (the FAIL state lines above): a host would restore a musician's saved song so; raise StateLayoutVersion in src/description.h and convert the older layout in loadRawState, or keep the layout as it was" >&2
  fi
  echo "make-product.sh stopped at \"check-core\": a check failed (see $build/check-core.txt)" >&2
  exit 1
fi

# The template's own identity. The class identifiers come from the class code and the first 9
# bytes of the identifier name: a product that keeps both is, to a host, the same plug-in as every
# other product made from the template, and only one of them shows. The instance mutex is named
# after the vendor and product names.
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
    echo "make-product.sh stopped at \"check-core\": the template's class identifiers" >&2
    exit 1
  fi
  echo "warning: $clash (made all the same: --force)" >&2
fi
if [ "$vendor_name" = "$template_vendor_name" ] && [ "$product_name" = "$template_product_name" ]; then
  echo "warning: VendorName \"$vendor_name\" and ProductName \"$product_name\" in src/description.cpp are the template's: unless MutexNamePart is set, its instances take the instance mutex name of every other product made from the template; give them values of your own" >&2
fi

if [ "$test_bundle" = yes ]; then
  # The module finds the core where it was built: nothing to install but the bundle.
  bundle="$build/test-bundle/$name.vst3"
  made="$build/.test-bundle-made"
  take_away_what_was_made "$bundle" "$made"
  mkdir -p "$build/test-bundle"
  step "qvprime (test bundle): $bundle"
  "$QV_WINE" "$qvprime" --module "$(windows_path "$hook_module")" --bundle "$(windows_path "$bundle")" \
    --core "$(windows_path "$build/$core_dll")" --short-name "$short_name" --config "$hook_config" \
    --core-path "$(windows_path "$build/$core_dll")" --url "$url" --email "$email" </dev/null
  folder_listing "$bundle" >"$made"
  echo "test bundle: $bundle (its module loads $build/$core_dll; copy the bundle into a VST3 folder of the Wine prefix, or point a host at it)"
  exit 0
fi

bundle="$build/$name.vst3"
made_files="$build/.product-files"
take_away_what_was_made "$bundle" "$made_files"
step "qvprime: $bundle"
"$QV_WINE" "$qvprime" --module "$(windows_path "$hook_module")" --bundle "$(windows_path "$bundle")" \
  --core "$(windows_path "$build/$core_dll")" --short-name "$short_name" --config "$hook_config" \
  --core-path "$core_path" --url "$url" --email "$email" </dev/null
folder_listing "$bundle" >"$made_files"

step "package.sh: $build/installers"
# package.sh never replaces an installer; the one the last run made goes, one put there otherwise stays.
installer="$build/installers/$name-setup.exe"
made_installer="$build/.product-installer"
if [ -f "$installer" ] && [ -f "$made_installer" ] && sha256sum "$installer" | cmp -s - "$made_installer"; then
  rm -f "$installer"
fi
bash "$package_script" --bundle "$bundle" --core "$build/$core_dll" --out "$build/installers"
sha256sum "$installer" >"$made_installer"
echo "installer: $installer"
