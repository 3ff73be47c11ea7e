#!/usr/bin/env bash
# Turns a primed bundle (made by qvprime --bundle) and its core into <Name>-setup.exe: an installer
# for 64-bit Windows that puts the bundle into the common VST 3 folder and the core where the
# module's PATH resource says, or, for a module primed without PATH, into the folder given by
# --core-dir (default: $PROGRAMFILES64\Quorvel\<Name>) with the registry value CorePath under
# HKLM\SOFTWARE\Quorvel\<short name> naming it. Its uninstaller removes exactly what it installed.
# Both run silently with /S.
#
# usage: scripts/package.sh --bundle <Name.vst3 folder> --core <core.dll> [--core-dir <Windows folder>]
#                           [--out <folder for the installer>]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

bundle='' core='' core_dir='' out="$PWD"
while [ $# -gt 0 ]; do
  case "$1" in
    --bundle) bundle="$2" ;;
    --core) core="$2" ;;
    --core-dir) core_dir="$2" ;;
    --out) out="$2" ;;
    *) echo "package.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift 2
done
if [ -z "$bundle" ] || [ -z "$core" ]; then
  sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
fi

if ! command -v makensis >/dev/null || ! command -v python3 >/dev/null; then
  bash "$root/scripts/install-deps.sh" >/dev/null
fi

name=$(basename "${bundle%/}" .vst3)
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$root/tools/package/installer_script.py" --bundle "$bundle" --core "$core" \
  ${core_dir:+--core-dir "$core_dir"} --out-file "$(cd "$out" && pwd)/$name-setup.exe" --script "$work/installer.nsi"
makensis -V2 "$work/installer.nsi" >&2
echo "$out/$name-setup.exe"
