"""What a release of the kit gives vendors, as fingerprints: every public header, each option and
command the tools' usage texts describe, the records the installer writes and the module's state
format. The manifest of the last release is kept in release_manifest.txt; a change to any of them
needs an entry in the "## Unreleased" section of CHANGELOG.md that names it by its whole name (the
header's file name, the option, the command), until the next release records its manifest.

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


OPTION = re.compile(r"(?<![\w-])--[a-z][\w-]*")
# A usage line of a command: the tool's name, then the command's words up to its first argument.
COMMAND = re.compile(r"^\s*qvhost((?: [a-z][\w-]*)+)")
# Where a usage line gives an option: its bracketed group, or the option and its argument words.
OPTION_GROUP = re.compile(r"\[[^\[\]]*--[a-z][^\[\]]*\]|--[a-z][\w-]*(?: (?![\[-])[^\s\[]+)*")
# The options an option's own lines begin with: "--playing, --stopped   host transport state".
OPTION_HEAD = re.compile(r"^\s*(--[a-z][\w-]*(?:, --[a-z][\w-]*)*)")


def usage_blocks(text):
    """The usage text in blocks: a line, and the lines below it indented deeper that are neither an
    option's nor a usage line (its continuation)."""
    blocks = []
    for line in text.splitlines():
        indent = len(line) - len(line.lstrip())
        starts = line.lstrip().startswith(("--", "or:", "usage:")) or COMMAND.match(line)
        if blocks and line.strip() and not starts and indent > blocks[-1][0]:
            blocks[-1][1].append(line)
        elif line.strip():
            blocks.append((indent, [line]))
    return ["\n".join(lines) for _, lines in blocks]


def tool_subjects(tool, text):
    """{subject: fingerprint} of a tool's usage text: an option by its own lines and where usage
    lines give it, a command by its usage line without those, and the rest as the tool's
    "options", so that a change is named by the option or command it changes."""
    parts = {}
    for block in usage_blocks(text):
        head = OPTION_HEAD.match(block)
        if head:
            for option in head.group(1).split(", "):
                parts.setdefault("option " + option, []).append(block)
            continue
        command = COMMAND.match(block)
        if command or block.lstrip().startswith(("or:", "usage:")):
            for group in OPTION_GROUP.findall(block):
                for option in dict.fromkeys(OPTION.findall(group)):
                    parts.setdefault("option " + option, []).append(group)
            block = " ".join(OPTION_GROUP.sub(" ", block).split())
        parts.setdefault("command" + command.group(1) if command else "options", []).append(block)
    return {"tool %s %s" % (tool, what): digest("\n".join(lines)) for what, lines in parts.items()}


def fingerprints(root, programs):
    """{subject: fingerprint} of the kit at root, its tools run from programs."""
    found = {}
    for header in sorted((root / "include" / "qvcore").rglob("*.h")):
        found["header " + header.relative_to(root / "include").as_posix()] = digest(header.read_text())
    found.update(tool_subjects("qvhost", tool_output([WINE, str(programs / "qvhost.exe"), "help"])))
    found.update(tool_subjects("qvprime", tool_output([WINE, str(programs / "qvprime.exe"), "--help"])))
    found.update(tool_subjects("package.sh", tool_output(["bash", str(root / "scripts" / "package.sh"), "--help"])))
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
    """The names an entry may name a subject by: a header's path or file name, an option, a command
    (a command of one word with its tool's name before it: "qvhost scan"), a tool's name for the
    rest of its usage text."""
    kind, _, rest = subject.partition(" ")
    if kind == "header":
        return [rest, pathlib.PurePosixPath(rest).name]
    if kind == "tool":
        tool, _, what = rest.partition(" ")
        if what.startswith("option "):
            return [what.split(" ", 1)[1]]
        if what.startswith("command "):
            words = what.split(" ", 1)[1]
            return [tool + " " + words] + ([words] if " " in words or "-" in words else [])
        return [tool]
    return [subject]


def names(name, text):
    """Whether the text names it as a whole: product_version.h does not name version.h, nor
    --core-file --core."""
    return re.search(r"(?<![\w.-])" + re.escape(name) + r"(?![\w-])", text) is not None


def uncovered(recorded, current, entries):
    """Each subject whose fingerprint differs between the two that the entries do not name."""
    found = []
    for subject in sorted(set(recorded) | set(current)):
        if recorded.get(subject) == current.get(subject):
            continue
        what = "added" if subject not in recorded else "removed" if subject not in current else "changed"
        if not any(names(name, entries) for name in subject_names(subject)):
            found.append("%s %s since the last release, and the changelog's \"## Unreleased\" section does not name "
                         "it (%s)" % (subject, what, " or ".join("`%s`" % n for n in subject_names(subject))))
    return found


def problems(root, programs, manifest_path, changelog_path):
    """Each change since the recorded release that the changelog's Unreleased section does not name."""
    return uncovered(read_manifest(manifest_path), fingerprints(root, programs),
                     unreleased_entries(changelog_path.read_text()))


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
