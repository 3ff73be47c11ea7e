"""Writes the NSIS script of a product's installer: the bundle into the common VST 3 folder, the
core where the module's PATH resource says (or, for a module without one, into a folder the vendor
chooses, named by the CorePath registry value), and an uninstaller that removes exactly that."""
import argparse
import json
import ntpath
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import module_resources  # noqa: E402

VST3_FOLDER = r"$COMMONFILES64\VST3"
REGISTRY_KEY = "SOFTWARE\\Quorvel\\"
# How many of the maker's products use each folder they made, so that the last one removes it.
SHARED_FOLDERS_KEY = REGISTRY_KEY + "Shared Folders"
UNINSTALL_KEY = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"


def literal(text):
    """Text taken as it is inside an NSIS string."""
    return text.replace("$", "$$").replace('"', '$\\"')


def count_folder(index, folder, uninstall_key):
    """Install: one more product of the maker uses the folder, if the folder was made by one of
    them (it is absent now, or already counted); a reinstall does not count again."""
    return ['  ReadRegDWORD $0 HKLM "%s" "CountedFolder%d"' % (uninstall_key, index),
            '  StrCmp $0 1 folder_done_%d' % index,
            '  ClearErrors',
            '  ReadRegDWORD $0 HKLM "%s" "%s"' % (SHARED_FOLDERS_KEY, folder),
            '  IfErrors 0 folder_count_%d' % index,
            '  IfFileExists "%s\\*.*" folder_done_%d' % (folder, index),
            '  StrCpy $0 0',
            'folder_count_%d:' % index,
            '  IntOp $0 $0 + 1',
            '  WriteRegDWORD HKLM "%s" "%s" $0' % (SHARED_FOLDERS_KEY, folder),
            '  WriteRegDWORD HKLM "%s" "CountedFolder%d" 1' % (uninstall_key, index),
            'folder_done_%d:' % index]


def release_folder(index, folder, uninstall_key):
    """Uninstall: one product fewer uses the folder; the last one removes it (if it is empty)."""
    return ['  ReadRegDWORD $0 HKLM "%s" "CountedFolder%d"' % (uninstall_key, index),
            '  StrCmp $0 1 0 folder_released_%d' % index,
            '  ReadRegDWORD $0 HKLM "%s" "%s"' % (SHARED_FOLDERS_KEY, folder),
            '  IntOp $0 $0 - 1',
            '  IntCmp $0 0 folder_remove_%d folder_remove_%d' % (index, index),
            '  WriteRegDWORD HKLM "%s" "%s" $0' % (SHARED_FOLDERS_KEY, folder),
            '  Goto folder_released_%d' % index,
            'folder_remove_%d:' % index,
            '  DeleteRegValue HKLM "%s" "%s"' % (SHARED_FOLDERS_KEY, folder),
            '  RMDir "%s"' % folder,
            'folder_released_%d:' % index]


def ancestors(folder):
    """The folder and every folder above it, deepest first, without the drive or variable root."""
    found = []
    while True:
        parent = ntpath.dirname(folder)
        if not parent or parent == folder or folder.endswith(":") or folder.endswith(":\\"):
            return found
        found.append(folder)
        folder = parent


class Script:
    def __init__(self):
        self.lines = []

    def add(self, *lines):
        self.lines.extend(lines)

    def text(self):
        return "\n".join(self.lines) + "\n"


def bundle_files(bundle):
    """(folder relative to the bundle, file name, source path) of every file, folders in order."""
    for folder, _, files in sorted(os.walk(bundle)):
        relative = os.path.relpath(folder, bundle)
        for name in sorted(files):
            yield ("" if relative == "." else relative.replace("/", "\\")), name, os.path.join(folder, name)


def product_facts(bundle):
    info_path = os.path.join(bundle, "Contents", "Resources", "moduleinfo.json")
    with open(info_path, encoding="utf-8") as info_file:
        info = json.load(info_file)
    return info["Factory Info"]["Vendor"], info["Version"]


def build(args):
    bundle = os.path.abspath(args.bundle.rstrip("/"))
    name = os.path.splitext(os.path.basename(bundle))[0]
    module = os.path.join(bundle, "Contents", "x86_64-win", name + ".vst3")
    resources = module_resources.read_resources(module)
    short_name = module_resources.resource_text(resources, "QVHOOK", "SHORTNAME")
    core_path = module_resources.resource_text(resources, "QVCORE", "PATH")
    if not short_name:
        raise SystemExit("%s has no short name: prime it with qvprime first" % module)
    vendor, version = product_facts(bundle)

    installed_bundle = VST3_FOLDER + "\\" + literal(name) + ".vst3"
    product_folder = r"$PROGRAMFILES64\Quorvel" + "\\" + literal(name)
    if core_path is None:
        core_folder = args.core_dir or product_folder
        core_name = os.path.basename(args.core)
        registry_core = True
    elif "\\" in core_path or "/" in core_path:
        core_folder, core_name = ntpath.split(literal(core_path.replace("/", "\\")))
        registry_core = False
    else:
        core_folder, core_name = installed_bundle + r"\Contents\x86_64-win", literal(core_path)
        registry_core = False
    uninstaller_folder = product_folder if core_folder.startswith(installed_bundle) else core_folder
    uninstaller = uninstaller_folder + "\\Uninstall " + literal(name) + ".exe"
    uninstall_key = UNINSTALL_KEY + "Quorvel " + literal(name)
    registry_key = REGISTRY_KEY + literal(short_name)

    # Folders the installer makes, deepest first, shared with the maker's other products.
    made_folders = []
    for folder in ancestors(core_folder) + ancestors(uninstaller_folder) + ancestors(VST3_FOLDER):
        if folder not in made_folders and not folder.startswith(installed_bundle):
            made_folders.append(folder)
    bundle_folders = [installed_bundle]
    files = list(bundle_files(bundle))
    for relative, _, _ in files:
        folder = installed_bundle + ("\\" + literal(relative) if relative else "")
        for above in reversed(ancestors(folder)):
            if above.startswith(installed_bundle) and above not in bundle_folders:
                bundle_folders.append(above)

    s = Script()
    s.add("Unicode true", "Target amd64-unicode", "SetCompressor /SOLID lzma", "RequestExecutionLevel admin",
          'Name "%s"' % literal(name), 'OutFile "%s"' % args.out_file.replace('"', ""),
          'InstallDir "%s"' % installed_bundle, "ShowInstDetails show", "ShowUninstDetails show",
          "Page instfiles", "UninstPage instfiles", "")
    s.add('Section "Install"', "  SetRegView 64")
    for index, folder in enumerate(made_folders):
        s.add(*count_folder(index, folder, uninstall_key))
    for relative, file_name, source in files:
        s.add('  SetOutPath "%s"' % (installed_bundle + ("\\" + literal(relative) if relative else "")),
              '  File "/oname=%s" "%s"' % (literal(file_name), source))
    s.add('  SetOutPath "%s"' % core_folder, '  File "/oname=%s" "%s"' % (core_name, os.path.abspath(args.core)))
    if registry_core:
        s.add('  WriteRegStr HKLM "%s" "CorePath" "%s\\%s"' % (registry_key, core_folder, core_name))
    s.add('  CreateDirectory "%s"' % uninstaller_folder, '  WriteUninstaller "%s"' % uninstaller,
          '  WriteRegStr HKLM "%s" "DisplayName" "%s"' % (uninstall_key, literal(name)),
          '  WriteRegStr HKLM "%s" "DisplayVersion" "%s"' % (uninstall_key, literal(version)),
          '  WriteRegStr HKLM "%s" "Publisher" "%s"' % (uninstall_key, literal(vendor)),
          '  WriteRegStr HKLM "%s" "UninstallString" "$\\"%s$\\""' % (uninstall_key, uninstaller),
          '  WriteRegStr HKLM "%s" "QuietUninstallString" "$\\"%s$\\" /S"' % (uninstall_key, uninstaller),
          "SectionEnd", "")

    s.add('Section "Uninstall"', "  SetRegView 64")
    for relative, file_name, _ in files:
        s.add('  Delete "%s\\%s"' % (installed_bundle + ("\\" + literal(relative) if relative else ""), literal(file_name)))
    s.add('  Delete "%s\\%s"' % (core_folder, core_name), '  Delete "%s"' % uninstaller)
    for folder in sorted(bundle_folders, key=len, reverse=True):
        s.add('  RMDir "%s"' % folder)
    for index, folder in enumerate(made_folders):
        s.add(*release_folder(index, folder, uninstall_key))
    if registry_core:
        s.add('  DeleteRegValue HKLM "%s" "CorePath"' % registry_key,
              '  DeleteRegKey /ifempty HKLM "%s"' % registry_key)
    s.add('  DeleteRegKey /ifempty HKLM "%s"' % SHARED_FOLDERS_KEY,
          '  DeleteRegKey /ifempty HKLM "%s"' % REGISTRY_KEY.rstrip("\\"))
    s.add('  DeleteRegKey HKLM "%s"' % uninstall_key, "SectionEnd")
    return s.text()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--bundle", required=True, help="the primed bundle, <Name>.vst3 with its module info")
    parser.add_argument("--core", required=True, help="the core file")
    parser.add_argument("--core-dir", help="for a module without PATH: the core's folder (NSIS folder variables allowed)")
    parser.add_argument("--out-file", required=True, help="the installer to write")
    parser.add_argument("--script", required=True, help="the NSIS script to write")
    args = parser.parse_args()
    with open(args.script, "w", encoding="utf-8") as script:
        script.write(build(args))


if __name__ == "__main__":
    main()
