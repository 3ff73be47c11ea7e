"""Whether a text can be a file or folder name on Windows, with a reason a vendor can act on."""

FORBIDDEN = '<>:"/\\|?*'
# The installer's folder variables a vendor may start a folder with; the rest of it is literal.
FOLDER_VARIABLES = ("$PROGRAMFILES64", "$COMMONFILES64", "$PROGRAMFILES", "$COMMONFILES", "$LOCALAPPDATA",
                    "$APPDATA")
RESERVED = {"CON", "PRN", "AUX", "NUL"} | {"COM%d" % n for n in range(1, 10)} | {"LPT%d" % n for n in range(1, 10)}


class PackageError(Exception):
    """A reason the installer cannot be made, for the vendor to read."""


def shown(text):
    """The text as it can be printed, bytes that are not UTF-8 as \\xNN."""
    return text.encode("utf-8", "surrogateescape").decode("utf-8", "backslashreplace")


def check_text(text, what):
    """Refuses a text that is not UTF-8 or holds control characters."""
    try:
        text.encode("utf-8")
    except UnicodeEncodeError:
        raise PackageError("%s %s is not UTF-8: Windows names are Unicode, give it in UTF-8" % (what, shown(text)))
    for char in text:
        if ord(char) < 0x20 or ord(char) == 0x7F:
            raise PackageError("%s %s holds the control character 0x%02X" % (what, shown(text), ord(char)))


def check(name, what):
    """Refuses a text that cannot be one file or folder name on Windows."""
    check_text(name, what)
    if not name.strip():
        raise PackageError("%s is empty" % what)
    for char in name:
        if char in FORBIDDEN:
            raise PackageError("%s \"%s\" cannot be a Windows file name: it contains '%s' (none of %s may appear)"
                               % (what, name, char, " ".join(FORBIDDEN)))
    if name[-1] in " .":
        raise PackageError("%s \"%s\" cannot be a Windows file name: it ends in '%s'" % (what, name, name[-1]))
    if name.split(".")[0].upper().rstrip() in RESERVED:
        raise PackageError("%s \"%s\" cannot be a Windows file name: %s is a device name"
                           % (what, name, name.split(".")[0]))


def split_folder(folder, what, variables=True):
    """(root, [names]) of an absolute Windows folder, the root a drive ("C:") or, with variables,
    one of FOLDER_VARIABLES; refuses a relative folder and any name Windows cannot hold."""
    check_text(folder, what)
    parts = folder.replace("/", "\\").rstrip("\\").split("\\")
    root, names = parts[0], parts[1:]
    drive = len(root) == 2 and root[1] == ":" and root[0].isalpha()
    if not drive and not (variables and root in FOLDER_VARIABLES):
        raise PackageError("%s %s must start with a drive (C:)%s" % (
            what, shown(folder), " or one of " + " ".join(FOLDER_VARIABLES) if variables else ""))
    for name in names:
        check(name, "%s %s: the folder name \"%s\"" % (what, shown(folder), name))
    return root, names
