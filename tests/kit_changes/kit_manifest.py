"""What a release of the kit gives vendors, as fingerprints: every public header, the options the
tools print, the records the installer writes and the module's state format. The manifest of the
last release is kept in release_manifest.txt; a change to any of them needs an entry in the
"## Unreleased" section of CHANGELOG.md that names it, until the next release records its manifest.

usage: kit_manifest.py check <built programs folder>     fails naming each change without an entry
       kit_manifest.py record <built programs folder>    writes release_manifest.txt (at a release)"""
import hashlib
import pathlib
import re
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[1]
MANIFEST = HERE / "release_manifest.txt"
WINE = "/usr/lib/wine/wine64"
# Lines of the installer's script that write or read what it leaves on a machine: registry keys
# and values, and the names it gives the uninstaller and the folders.
INSTALLER_RECORD = re.compile(r"(_KEY\s*=|Reg(Str|DWORD|Key|Value)|\"DisplayName\"|Uninstall |UninstallString)")


def digest(text):
    return hashlib.sha256(text.encode("utf-8", "surrogateescape")).hexdigest()[:16]


def tool_output(command):
    done = subprocess.run(command, capture_output=True, text=True, errors="surrogateescape", stdin=subprocess.DEVNULL)
    return (done.stdout + done.stderr).replace("\r\n", "\n")


def fingerprints(root, programs):
    """{subject: fingerprint} of the kit at root, its tools run from programs."""
    found = {}
    for header in sorted((root / "include" / "qvcore").rglob("*.h")):
        found["header " + header.relative_to(root / "include").as_posix()] = digest(header.read_text())
    found["tool qvhost options"] = digest(tool_output([WINE, str(programs / "qvhost.exe"), "help"]))
    found["tool qvprime options"] = digest(tool_output([WINE, str(programs / "qvprime.exe"), "--help"]))
    found["tool package.sh options"] = digest(tool_output(["bash", str(root / "scripts" / "package.sh"), "--help"]))
    script = (root / "tools" / "package" / "installer_script.py").read_text().splitlines()
    found["installer records"] = digest("\n".join(line.strip() for line in script if INSTALLER_RECORD.search(line)))
    state = [root / "include" / "qvcore" / "state_records.h", root / "src" / "hook" / "state_blob.cpp",
             root / "src" / "hook" / "state_blob.h"]
    found["state format"] = digest("".join(path.read_text() for path in state))
    return found


def read_manifest(path):
    manifest = {}
    for line in path.read_text().splitlines():
        if line and not line.startswith("#"):
            subject, _, value = line.rpartition(" ")
            manifest[subject] = value
    return manifest


def unreleased_entries(changelog):
    """The text of the changelog's "## Unreleased" section, empty when there is none."""
    match = re.search(r"(?ms)^## Unreleased\s*$(.*?)(?=^## |\Z)", changelog)
    return match.group(1).strip() if match else ""


def subject_names(subject):
    """The words an entry may name a subject by: a header's file name, a tool's name."""
    kind, _, rest = subject.partition(" ")
    if kind == "header":
        return [rest, pathlib.PurePosixPath(rest).name]
    if kind == "tool":
        return [rest.split()[0]]
    return [subject]


def problems(root, programs, manifest_path, changelog_path):
    """Each change since the recorded release that the changelog's Unreleased section does not name."""
    recorded = read_manifest(manifest_path)
    current = fingerprints(root, programs)
    entries = unreleased_entries(changelog_path.read_text())
    found = []
    for subject in sorted(set(recorded) | set(current)):
        if recorded.get(subject) == current.get(subject):
            continue
        what = "added" if subject not in recorded else "removed" if subject not in current else "changed"
        if not any(name in entries for name in subject_names(subject)):
            found.append("%s %s since the last release, and the changelog's \"## Unreleased\" section does not name "
                         "it (%s)" % (subject, what, " or ".join("`%s`" % n for n in subject_names(subject))))
    return found


def main():
    action, programs = sys.argv[1], pathlib.Path(sys.argv[2])
    if action == "record":
        lines = ["# The kit as its last release gave it: kit_manifest.py record, at each release."]
        lines += ["%s %s" % item for item in sorted(fingerprints(ROOT, programs).items())]
        MANIFEST.write_text("\n".join(lines) + "\n")
        return 0
    found = problems(ROOT, programs, MANIFEST, ROOT / "CHANGELOG.md")
    for problem in found:
        print("kit change without a changelog entry: " + problem)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
