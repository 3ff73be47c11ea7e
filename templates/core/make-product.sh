#!/usr/bin/env bash
# Makes the product from the built core: checks the core (qvhost check-core), primes a bundle
# from the package's QvHook.vst3 (qvprime) and turns it into <Name>-setup.exe (package.sh).
# usage: bash make-product.sh [--force] [--test-bundle] [build folder, default ./build]
#   --force:        make it even with the template's class identifiers (see below)
#   --test-bundle:  only a bundle whose module finds the core in the build folder, for trying the
#                   product before it is installed (build/test-bundle); no installer
# The steps are the package's (share/qvcore/scripts/make-product-steps.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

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

# The template's own identity, as src/description.cpp has it: a product keeping it is refused.
template_class_code=0x4D795472
template_identifier_name=MyTremolo
template_vendor_name="My Company"
template_product_name=MyTremolo

build_folder="$here/build"
for argument in "$@"; do case "$argument" in --*) ;; *) build_folder="$argument" ;; esac; done
if [ ! -f "$build_folder/qvcore-tools.sh" ]; then
  echo "error: $build_folder/qvcore-tools.sh is missing: configure and build the core first (cmake -S . -B build -DCMAKE_PREFIX_PATH=<the qvcore package> && cmake --build build)" >&2
  exit 1
fi
if ! grep -q '^make_product_steps=' "$build_folder/qvcore-tools.sh"; then
  # A CMakeLists.txt of kit 1.1 or before writes qvcore-tools.sh itself, without the steps (and
  # without quoting a path that has a quote in it, so the file is not even sourced).
  echo "error: $build_folder/qvcore-tools.sh does not name the package's steps (make_product_steps): CMakeLists.txt writes it itself, as kit 1.1's did. In CMakeLists.txt, after find_package(qvcore ...), put the line" >&2
  echo "  qvcore_write_product_tools()" >&2
  echo "in place of the file(WRITE \${CMAKE_BINARY_DIR}/qvcore-tools.sh ...) lines, configure and build again, then run this script again" >&2
  exit 1
fi
source "$build_folder/qvcore-tools.sh"  # written by cmake: where the package's tools are
source "$make_product_steps"
