"""Whether a text can be a file or folder name on Windows, with a reason a vendor can act on."""

FORBIDDEN = '<>:"/\\|?*'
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
