#!/usr/bin/env bash
# Writes a plug-in core project of one kind (effect, mono-effect, sidechain-effect,
# surround-effect, instrument, multi-out-instrument, midi-effect) with identifiers of its own, which
# builds against the installed qvcore package and makes its product with no edit.
# usage: bash new-product.sh KIND NAME VENDOR FOLDER [--url URL] [--email ADDRESS]   (--help: more)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exec python3 "$here/../tools/new_product/new_product.py" "$@"
