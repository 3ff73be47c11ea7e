#!/usr/bin/env bash
# Turns a primed bundle (made by qvprime --bundle) and its core into <Name>-setup.exe, an NSIS
# installer for 64-bit Windows; tools/package/installer_script.py writes its script.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

usage() {
  cat <<'TEXT'
usage: scripts/package.sh --bundle <Name.vst3 folder> --core <core.dll> [--core-file <file or folder>]...
                          [--core-dir <Windows folder>] [--out <folder for the installer>]
                          [--compressor lzma|bzip2|zlib]

Writes <Name>-setup.exe into --out (default: the current folder); an existing file there is never
overwritten. The installer puts the bundle into the common VST 3 folder and the core where the
module's PATH resource says; a module primed without PATH gets its core in --core-dir (default
$PROGRAMFILES64\<Vendor>\<Name>, the vendor from the core's description) and the registry value
CorePath under HKLM\SOFTWARE\Quorvel\<short name> naming it. Each --core-file (a file, or a folder
whose files keep their subfolders) goes beside the core. The uninstaller, listed as
"<Vendor> <Name>" among the system's programs, removes exactly what was installed; a core file or
folder that other products installed the same way still use stays until the last of them goes.
--compressor is NSIS's: lzma (the default) makes the smallest installer, bzip2 or zlib one that is
built in a fraction of the time, for trying an installer out.
The installer changes nothing and exits with 2 where a file it would write is already there and
no product installed the same way put it there. Both run silently with /S.
TEXT
}

bundle='' core='' core_dir='' out="$PWD" compressor=lzma core_files=()
while [ $# -gt 0 ]; do
  case "$1" in
    -h|--help) usage; exit 0 ;;
    --bundle|--core|--core-file|--core-dir|--out|--compressor)
      if [ $# -lt 2 ]; then echo "package.sh: option $1 needs a value" >&2; exit 2; fi ;;
    *) echo "package.sh: unknown option $1" >&2; usage >&2; exit 2 ;;
  esac
  case "$1" in
    --bundle) bundle="$2" ;;
    --core) core="$2" ;;
    --core-file) core_files+=(--core-file "$2") ;;
    --core-dir) core_dir="$2" ;;
    --out) out="$2" ;;
    --compressor) compressor="$2" ;;
  esac
  shift 2
done
if [ -z "$bundle" ] || [ -z "$core" ]; then
  usage >&2
  exit 2
fi
case "$compressor" in
  lzma|bzip2|zlib) ;;
  *) echo "package.sh: --compressor $compressor: give lzma, bzip2 or zlib" >&2; exit 2 ;;
esac

if ! command -v makensis >/dev/null || ! command -v python3 >/dev/null; then
  bash "$root/scripts/install-deps.sh" >/dev/null
fi

name=$(basename "${bundle%/}" .vst3)
installer="$out/$name-setup.exe"
if [ -e "$installer" ] || [ -L "$installer" ]; then
  echo "package.sh: $installer already exists: remove it or give another --out" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$root/tools/package/installer_script.py" --bundle "$bundle" --core "$core" "${core_files[@]}" \
  ${core_dir:+--core-dir "$core_dir"} --compressor "$compressor" --out-file "$work/installer.exe" --script "$work/installer.nsi"
makensis -V2 "$work/installer.nsi" >&2
mkdir -p "$out"
# Refuses to replace a file that appeared meanwhile (newer mv -n fails then, older ones skip it).
mv -n "$work/installer.exe" "$installer" 2>/dev/null || true
if [ -e "$work/installer.exe" ]; then
  if [ -e "$installer" ] || [ -L "$installer" ]; then
    echo "package.sh: $installer already exists: remove it or give another --out" >&2
  else
    echo "package.sh: cannot write $installer" >&2
  fi
  exit 1
fi
echo "$installer"
