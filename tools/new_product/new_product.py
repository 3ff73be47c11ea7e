"""Writes a plug-in core project of one kind, ready to build against the installed qvcore package
and to make into a product with no edit: its own class code, state layout id and bundle names,
all made from the product's name and vendor.

usage: new-product.sh KIND NAME VENDOR FOLDER [--url URL] [--email ADDRESS]"""
import argparse
import pathlib
import re
import sys

HERE = pathlib.Path(__file__).resolve().parent
KINDS_FOLDER = HERE.parents[1] / "templates" / "kinds"
sys.path.insert(0, str(HERE.parent / "package"))
import windows_names  # noqa: E402

# The longest name or vendor taken: the product name field of the description holds 63 bytes,
# and every name also becomes folders and files under Program Files.
MAX_NAME_BYTES = 63
# The class codes of the two templates: a project made here never takes one.
TEMPLATE_CLASS_CODES = {0x4D795472, 0x4D794472}

STEREO = ["description.setInt32(DescriptionField::StereoLayout, 1);",
          "description.setInt32(DescriptionField::DefaultChannelFormat, ChannelFormat::Stereo);"]
GAIN = ["gain/src/gain_effect.h", "gain/src/gain_effect.cpp"]
SYNTH = ["shared/src/midi_words.h", "synth/src/sine_voices.h", "synth/src/sine_voices.cpp"]


class Kind:
    def __init__(self, summary, lines, sources, hook_config="FixedChannelConfig:stereo"):
        self.summary, self.lines, self.sources, self.hook_config = summary, lines, sources, hook_config


KINDS = {
    "effect": Kind("a stereo effect (a gain)", STEREO, GAIN),
    "mono-effect": Kind("a mono effect (a gain)", [
        "description.setInt32(DescriptionField::MonoLayout, 1);",
        "description.setInt32(DescriptionField::DefaultChannelFormat, ChannelFormat::Mono);"],
        GAIN, "FixedChannelConfig:mono"),
    "sidechain-effect": Kind("a stereo effect with a side-chain input (a ducker keyed by it)", STEREO + [
        "// One side-chain input: hosts show it as \"Stereo Aux In\"; the key arrives in auxInputs[0].",
        "description.setUint32(DescriptionField::AuxInputCount, 1);",
        "description.setUint32(DescriptionField::SubcategoryMask, SubcategoryBit::Dynamics);"],
        ["ducker/src/ducker.h", "ducker/src/ducker.cpp"]),
    "surround-effect": Kind("a 5.1 and 7.1 effect (a gain on every channel)", [
        "// The rows offered: 5.1 and 7.1 in and out; an instance starts in 5.1 (code 8, the codes are",
        "// in qvcore/channel_layouts.h), and the host may switch it to 7.1 (code 12).",
        "description.setInt32(DescriptionField::Surround51Layout, 1);",
        "description.setInt32(DescriptionField::Surround71Layout, 1);",
        "description.setInt32(DescriptionField::DefaultChannelFormat, 8);",
        "// Offered in Reaper too, which is otherwise given no surround layout.",
        "description.setInt32(DescriptionField::SurroundInEveryHost, 1);",
        "description.setUint32(DescriptionField::SubcategoryMask, SubcategoryBit::Surround);"], GAIN),
    "instrument": Kind("an instrument (sine voices from MIDI)", [
        "// An instrument: MIDI in (\"Midi In\"), the main stereo mix out (\"Stereo Out\").",
        "description.setInt32(DescriptionField::Instrument, 1);"] + STEREO + [
        "description.setUint32(DescriptionField::SubcategoryMask, SubcategoryBit::Instrument);"],
        SYNTH + ["synth/src/sine_synth.h", "synth/src/sine_synth.cpp"]),
    "multi-out-instrument": Kind("an instrument with two auxiliary outputs (split at a key)", [
        "// An instrument: MIDI in, the main stereo mix out, and two auxiliary stereo outputs (\"Aux 1\",",
        "// \"Aux 2\" in the host's mixer) in extraOutputs[0] and [1].",
        "description.setInt32(DescriptionField::Instrument, 1);"] + STEREO + [
        "description.setUint32(DescriptionField::AuxOutputCount, 2);",
        "description.setUint32(DescriptionField::SubcategoryMask, SubcategoryBit::Instrument);"],
        SYNTH + ["synth/src/split_synth.h", "synth/src/split_synth.cpp"]),
    "midi-effect": Kind("a stereo effect with MIDI input (a gate its notes open)", [
        "// MIDI in (\"Midi In\") beside the stereo buses: the notes come to hostMidiEvents.",
        "description.setInt32(DescriptionField::EffectTakesMidi, 1);"] + STEREO,
        ["shared/src/midi_words.h", "gate/src/note_gate.h", "gate/src/note_gate.cpp"]),
}
SHARED_SOURCES = ["shared/src/exports.cpp", "shared/src/product_core.h", "shared/src/product_core.cpp"]


class Refused(Exception):
    """A reason the project is not written, for the vendor to read."""


def words_of(text):
    return re.findall(r"[A-Za-z0-9]+", text)


def identifier_of(name):
    """The product's identifier (class identifier name, short name, CMake project): its ASCII
    letters and digits, each word capitalised."""
    identifier = "".join(word[0].upper() + word[1:] for word in words_of(name))
    if not re.match(r"[A-Za-z]", name):
        raise Refused("the product name \"%s\" must begin with a letter A-Z or a-z: its identifier (the class "
                      "identifier name, the short name, the CMake project) is made of its letters and digits"
                      % name)
    return identifier


def fnv1a(text):
    value = 0x811C9DC5
    for byte in text.encode("utf-8"):
        value = ((value ^ byte) * 0x01000193) & 0xFFFFFFFF
    return value


def class_code_of(vendor, name):
    """A class code of the product's own, from its vendor and name: neither 0 nor a template's."""
    code = fnv1a("class\0%s\0%s" % (vendor, name))
    while code == 0 or code in TEMPLATE_CLASS_CODES:
        code = fnv1a("%08X" % code)
    return code


def check_name(text, what):
    try:
        windows_names.check(text, what)
    except windows_names.PackageError as error:
        raise Refused(str(error))
    if text != text.strip():
        raise Refused("%s \"%s\" begins or ends with a space" % (what, text))
    if len(text.encode("utf-8")) > MAX_NAME_BYTES:
        raise Refused("%s \"%s\" is longer than %d bytes (UTF-8)" % (what, text, MAX_NAME_BYTES))


def check_folder(folder):
    if folder.is_symlink() or (folder.exists() and not folder.is_dir()):
        raise Refused("%s is not a folder: give a new folder, or an empty one" % folder)
    if folder.is_dir() and any(folder.iterdir()):
        raise Refused("%s is not empty: a project is written only into a new folder or an empty one, and nothing "
                      "in it is replaced" % folder)


def c_string(text):
    return '"%s"' % text.replace("\\", "\\\\").replace('"', '\\"')


def shell_word(text):
    return "'%s'" % text.replace("'", "'\\''")


def project_files(kind_name, name, vendor, url, email):
    """{relative path: text} of the project."""
    kind = KINDS[kind_name]
    identifier = identifier_of(name)
    target = "_".join(word.lower() for word in re.findall(r"[A-Z]+[a-z0-9]*|[a-z0-9]+", identifier))
    core_dll = target + ".dll"
    slug = "-".join(word.lower() for word in words_of(vendor)) or "vendor"
    values = {
        "NAME": name, "IDENTIFIER": identifier, "TARGET": target, "KIND": kind_name,
        "C_NAME": c_string(name), "C_VENDOR": c_string(vendor), "C_IDENTIFIER": c_string(identifier),
        "CLASS_CODE": "0x%08X" % class_code_of(vendor, name),
        "STATE_LAYOUT_ID": "0x%08X" % fnv1a("state\0%s\0%s" % (vendor, name)),
        "KIND_LINES": "\n".join("    " + line for line in kind.lines),
        "Q_NAME": shell_word(name), "Q_IDENTIFIER": shell_word(identifier), "Q_CORE_DLL": shell_word(core_dll),
        "Q_CORE_PATH": shell_word("C:\\Program Files\\%s\\%s\\%s" % (vendor, name, core_dll)),
        "Q_HOOK_CONFIG": shell_word(kind.hook_config),
        "Q_URL": shell_word(url or "https://www.%s.example" % slug),
        "Q_EMAIL": shell_word(email or "support@%s.example" % slug),
    }
    sources = SHARED_SOURCES + kind.sources
    values["SOURCES"] = " ".join("src/" + pathlib.PurePath(path).name
                                 for path in sources + ["description.cpp"] if path.endswith(".cpp"))

    def filled(template):
        text = (KINDS_FOLDER / template).read_text()
        return re.sub(r"@([A-Z_]+)@", lambda match: values[match.group(1)], text)

    files = {"CMakeLists.txt": filled("shared/CMakeLists.txt.in"), "make-product.sh": filled("shared/make-product.sh.in"),
             "src/description.h": filled("shared/src/description.h.in"),
             "src/description.cpp": filled("shared/src/description.cpp.in")}
    for path in sources:
        files["src/" + pathlib.PurePath(path).name] = (KINDS_FOLDER / path).read_text()
    return files


def write_project(folder, files):
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "src").mkdir()
    for path, text in files.items():
        with open(folder / path, "x") as file:  # never replaces a file
            file.write(text)
    (folder / "make-product.sh").chmod(0o755)


def main(argv):
    parser = argparse.ArgumentParser(
        prog="new-product.sh", description="Writes a plug-in core project of one kind, with identifiers of its own.",
        epilog="kinds: " + "; ".join("%s: %s" % (name, kind.summary) for name, kind in KINDS.items()))
    parser.add_argument("kind", choices=list(KINDS), metavar="KIND", help="one of: " + ", ".join(KINDS))
    parser.add_argument("name", metavar="NAME", help='the product\'s name, as hosts list it ("My Ducker")')
    parser.add_argument("vendor", metavar="VENDOR", help='the vendor\'s name ("My Company")')
    parser.add_argument("folder", metavar="FOLDER", help="a new folder, or an empty one, for the project")
    parser.add_argument("--url", help="the vendor's web site (default https://www.<vendor>.example)")
    parser.add_argument("--email", help="the support address (default support@<vendor>.example)")
    options = parser.parse_args(argv)
    folder = pathlib.Path(options.folder).absolute()
    try:
        check_name(options.name, "the product name")
        check_name(options.vendor, "the vendor")
        for text, what in ((options.url, "the web site"), (options.email, "the support address")):
            if text is not None:
                try:
                    windows_names.check_text(text, what)
                except windows_names.PackageError as error:
                    raise Refused(str(error))
        check_folder(folder)
        files = project_files(options.kind, options.name, options.vendor, options.url, options.email)
        write_project(folder, files)
    except Refused as refused:
        print("error: %s" % refused, file=sys.stderr)
        return 2
    print("%s: %s, \"%s\" by \"%s\" (class code %s in src/description.cpp)" % (
        folder, KINDS[options.kind].summary, options.name, options.vendor,
        re.search(r"ClassCode, (0x[0-9A-F]+)", files["src/description.cpp"]).group(1)))
    build = shell_word(str(folder / "build"))
    print("next: cmake -S %s -B %s -DCMAKE_PREFIX_PATH=<the qvcore package> && cmake --build %s && bash %s" % (
        shell_word(str(folder)), build, build, shell_word(str(folder / "make-product.sh"))))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
