"""Writes the NSIS script of a product's installer: the bundle into the common VST 3 folder, the
core and its companion files where the module's PATH resource says (or, for a module without one,
into a folder the vendor chooses, named by the CorePath registry value), and an uninstaller that
removes exactly that.

Every file and folder the installer makes is counted under SOFTWARE\\Quorvel, keyed by its path,
and marked as this product's, so that products sharing a core or a folder keep it until the last
of them is uninstalled, and an upgrade with other paths neither loses nor double-counts one."""
import argparse
import filecmp
import json
import ntpath
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import module_resources  # noqa: E402
import windows_names  # noqa: E402
from windows_names import PackageError  # noqa: E402

VST3_FOLDER = r"$COMMONFILES64\VST3"
REGISTRY_KEY = "SOFTWARE\\Quorvel\\"
# How many of the kit's products use each file and folder they made.
SHARED_FILES_KEY = REGISTRY_KEY + "Shared Files"
SHARED_FOLDERS_KEY = REGISTRY_KEY + "Shared Folders"
# Per product, the paths it counted: 0 for a file, the folder's depth on the machine for a folder.
INSTALLED_KEY = REGISTRY_KEY + "Installed"
UNINSTALL_KEY = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"


def literal(text):
    """Text taken as it is inside an NSIS string."""
    return text.replace("$", "$$").replace('"', '$\\"')


def depth(folder):
    return folder.count("\\") + 1


def count_file(index, path, marks):
    """Install: one more product uses the file, unless this product counted it already."""
    return ['  ClearErrors',
            '  ReadRegDWORD $0 HKLM "%s" "%s"' % (marks, path),
            '  IfErrors 0 file_counted_%d' % index,
            '  ReadRegDWORD $0 HKLM "%s" "%s"' % (SHARED_FILES_KEY, path),
            '  IntOp $0 $0 + 1',
            '  WriteRegDWORD HKLM "%s" "%s" $0' % (SHARED_FILES_KEY, path),
            '  WriteRegDWORD HKLM "%s" "%s" 0' % (marks, path),
            'file_counted_%d:' % index]


def refuse_foreign(index, path, adoptable):
    """Install: a file already there that none of the kit's products installed is someone else's;
    the installer stops before it writes anything rather than replace it (or, later, delete it).
    Only what an earlier installer of this product could have written there is taken over: with
    that product found (find_earlier), a file in the bundle's folder, or its core or uninstaller
    (adoptable: the path can be either)."""
    lines = ['  IfFileExists "%s" 0 file_free_%d' % (path, index),
             '  ClearErrors',
             '  ReadRegDWORD $0 HKLM "%s" "%s"' % (SHARED_FILES_KEY, path),
             '  IfErrors 0 file_free_%d' % index]
    if adoptable == "bundle":
        lines += ['  StrCmp $R6 1 file_free_%d' % index]
    elif adoptable == "core or uninstaller":
        lines += ['  StrCmp $R6 1 0 file_foreign_%d' % index,
                  '  StrCmp "%s" $R7 file_free_%d' % (path, index),
                  '  StrCmp "%s" $R8 file_free_%d' % (path, index),
                  'file_foreign_%d:' % index]
    return lines + ['  MessageBox MB_OK|MB_ICONSTOP "%s is already there and was not installed by this product or one of '
                    'its kind. Nothing was installed: move it away and run the installer again." /SD IDOK' % path,
                    '  SetErrorLevel 2',
                    '  Quit',
                    'file_free_%d:' % index]


def count_folder(index, folder, marks):
    """Install: one more product uses the folder, if the folder was made by one of them (it is
    absent now, or already counted) and this product did not count it already. A mark an earlier
    release wrote may hold the depth of the folder's text: it is written again as the machine's."""
    return ['  ClearErrors',
            '  ReadRegDWORD $0 HKLM "%s" "%s"' % (marks, folder),
            '  IfErrors folder_unmarked_%d' % index,
            '  StrCpy $R0 "%s"' % folder,
            '  Call FolderDepth',
            '  WriteRegDWORD HKLM "%s" "%s" $R1' % (marks, folder),
            '  Goto folder_counted_%d' % index,
            'folder_unmarked_%d:' % index,
            '  ClearErrors',
            '  ReadRegDWORD $0 HKLM "%s" "%s"' % (SHARED_FOLDERS_KEY, folder),
            '  IfErrors 0 folder_count_%d' % index,
            '  IfFileExists "%s\\*.*" folder_counted_%d' % (folder, index),
            '  StrCpy $0 0',
            'folder_count_%d:' % index,
            '  IntOp $0 $0 + 1',
            '  WriteRegDWORD HKLM "%s" "%s" $0' % (SHARED_FOLDERS_KEY, folder),
            '  StrCpy $R0 "%s"' % folder,
            '  Call FolderDepth',
            '  WriteRegDWORD HKLM "%s" "%s" $R1' % (marks, folder),
            'folder_counted_%d:' % index]


# The uninstall entry of a product that the installers before the file counts put here: they
# counted only the folders they made ("CountedFolder<i>" in this entry, i in the order below) and no
# file, under the vendor's name "Quorvel".
EARLIER_VENDOR = "Quorvel"


def variable_root(folder):
    """The NSIS folder variable a folder starts from ($PROGRAMFILES64), or "" for a drive path."""
    first = folder.split("\\")[0]
    return first if first.startswith("$") else ""


def earlier_layout(name, core_folder, installed_bundle):
    """What is known, before it runs, of what an installer before the file counts put here for this
    product: its uninstall entry, and the folders it counted, as segments in their order (a folder
    read from the machine, or a fixed one, and the folder variable it was named from). Where the
    core is not in the bundle, its folder (and the uninstaller's) may have moved between releases:
    it is the folder of the uninstaller the entry names (find_earlier), the root taken as today's."""
    core_in_bundle = core_folder.startswith(installed_bundle)
    if core_in_bundle:
        # The core's folders in the bundle were not counted, the VST 3 folder above them was;
        # the uninstaller was in the kit's folder.
        segments = [(VST3_FOLDER, "$COMMONFILES64"), ("$R9", "$PROGRAMFILES64")]
    else:
        segments = [("$R9", variable_root(core_folder)), (VST3_FOLDER, "$COMMONFILES64")]
    return {"entry": UNINSTALL_KEY + EARLIER_VENDOR + " " + literal(name),
            "marks": INSTALLED_KEY + "\\" + EARLIER_VENDOR + " " + literal(name),
            "installed_bundle": installed_bundle,
            "core_in_bundle": core_in_bundle,
            "segments": segments}


def find_earlier(earlier, core_name, registry_key):
    """Install, before anything is written: $R6 is 1 where a product an installer before the file
    counts put here is found (its entry, and no marks: a later installer's entry has them), $R8 its
    uninstaller and $R9 that one's folder (from the entry's UninstallString), $R7 its core (the
    CorePath it wrote, else the core's name in the uninstaller's folder; none in the bundle)."""
    lines = ['  StrCpy $R6 0',
             '  StrCpy $R7 ""',
             '  StrCpy $R8 ""',
             '  ClearErrors',
             '  ReadRegStr $R8 HKLM "%s" "UninstallString"' % earlier["entry"],
             '  IfErrors earlier_found',
             '  EnumRegValue $0 HKLM "%s" 0' % earlier["marks"],
             '  StrCmp $0 "" 0 earlier_found',
             '  StrCpy $R6 1',
             '  StrCpy $0 $R8 1',
             '  StrCmp $0 \'"\' 0 earlier_unquoted',
             '  StrCpy $R8 $R8 "" 1',
             '  StrCpy $R8 $R8 -1',
             'earlier_unquoted:',
             '  ${GetParent} $R8 $R9']
    if not earlier["core_in_bundle"]:
        lines += ['  ClearErrors',
                  '  ReadRegStr $R7 HKLM "%s" "CorePath"' % registry_key,
                  '  IfErrors 0 earlier_found',
                  '  StrCpy $R7 "$R9\\%s"' % core_name]
    return lines + ['earlier_found:']


def adopt_earlier(earlier, adoptable_paths, uninstall_key, marks):
    """Install over a product an earlier installer put here (find_earlier): what lies in the
    bundle's folder, and its core and uninstaller where this one installs, become this product's
    in the counts (they are replaced then); its core and uninstaller elsewhere go; the folders it
    counted are marked as this product's; its uninstall entry makes way for this one's."""
    lines = ['  StrCmp $R6 1 0 earlier_done',
             '  StrCpy $7 "%s"' % earlier["installed_bundle"],
             '  IfFileExists "$7\\*.*" 0 earlier_bundle_done',
             '  Call AdoptEarlierBundle',
             'earlier_bundle_done:']
    for index, path in enumerate(adoptable_paths):
        lines += ['  StrCmp "%s" $R7 earlier_adopt_%d' % (path, index),
                  '  StrCmp "%s" $R8 earlier_adopt_%d earlier_file_%d' % (path, index, index),
                  'earlier_adopt_%d:' % index,
                  '  IfFileExists "%s" 0 earlier_file_%d' % (path, index),
                  '  ClearErrors',
                  '  ReadRegDWORD $0 HKLM "%s" "%s"' % (SHARED_FILES_KEY, path),
                  '  IfErrors 0 earlier_file_%d' % index,
                  '  WriteRegDWORD HKLM "%s" "%s" 1' % (SHARED_FILES_KEY, path),
                  '  WriteRegDWORD HKLM "%s" "%s" 0' % (marks, path),
                  'earlier_file_%d:' % index]
    # What no product counts now (not adopted above, nor shared with a product of the file counts)
    # was the earlier installer's alone.
    for index, register in enumerate(("$R7", "$R8")):
        lines += ['  StrCmp %s "" earlier_kept_%d' % (register, index),
                  '  ClearErrors',
                  '  ReadRegDWORD $0 HKLM "%s" %s' % (SHARED_FILES_KEY, register),
                  '  IfErrors 0 earlier_kept_%d' % index,
                  '  Delete %s' % register,
                  'earlier_kept_%d:' % index]
    lines += ['  StrCpy $R4 0']
    for folder, root in earlier["segments"]:
        lines += ['  StrCpy $R0 "%s"' % folder, '  StrCpy $R5 "%s"' % root, '  Call MarkEarlierFolders']
    if earlier["entry"] != uninstall_key:
        lines += ['  DeleteRegKey HKLM "%s"' % earlier["entry"]]
    return lines + ['earlier_done:']


def earlier_functions(earlier, marks):
    """AdoptEarlierBundle: every file and folder below $7 that no product counts becomes this
    product's. MarkEarlierFolders: $R0 and the folders above it, up to the folder variable $R5 came
    from (or the drive), are the earlier installer's folders $R4, $R4 + 1, ...: each it counted is
    marked as this product's."""
    return ['Function AdoptEarlierBundle',
            '  ClearErrors',
            '  ReadRegDWORD $0 HKLM "%s" $7' % SHARED_FOLDERS_KEY,
            '  IfErrors 0 bundle_folder_counted',
            '  WriteRegDWORD HKLM "%s" $7 1' % SHARED_FOLDERS_KEY,
            '  StrCpy $R0 $7',
            '  Call FolderDepth',
            '  WriteRegDWORD HKLM "%s" $7 $R1' % marks,
            'bundle_folder_counted:',
            '  FindFirst $8 $9 "$7\\*.*"',
            'bundle_next:',
            '  StrCmp $9 "" bundle_done',
            '  StrCmp $9 "." bundle_skip',
            '  StrCmp $9 ".." bundle_skip',
            '  IfFileExists "$7\\$9\\*.*" 0 bundle_file',
            '  Push $7',
            '  Push $8',
            '  Push $9',
            '  StrCpy $7 "$7\\$9"',
            '  Call AdoptEarlierBundle',
            '  Pop $9',
            '  Pop $8',
            '  Pop $7',
            '  Goto bundle_skip',
            'bundle_file:',
            '  ClearErrors',
            '  ReadRegDWORD $0 HKLM "%s" "$7\\$9"' % SHARED_FILES_KEY,
            '  IfErrors 0 bundle_skip',
            '  WriteRegDWORD HKLM "%s" "$7\\$9" 1' % SHARED_FILES_KEY,
            '  WriteRegDWORD HKLM "%s" "$7\\$9" 0' % marks,
            'bundle_skip:',
            '  FindNext $8 $9',
            '  Goto bundle_next',
            'bundle_done:',
            '  FindClose $8',
            'FunctionEnd',
            '',
            'Function MarkEarlierFolders',
            'earlier_folder_next:',
            '  StrLen $0 $R0',
            '  IntCmp $0 3 earlier_folders_done earlier_folders_done',  # C:\ or shorter: the drive
            '  StrCmp $R0 $R5 earlier_folders_done',
            '  ReadRegDWORD $0 HKLM "%s" "CountedFolder$R4"' % earlier["entry"],
            '  IntOp $R4 $R4 + 1',
            '  StrCmp $0 1 0 earlier_folder_up',
            '  Call FolderDepth',
            '  WriteRegDWORD HKLM "%s" $R0 $R1' % marks,
            'earlier_folder_up:',
            '  ${GetParent} $R0 $R0',
            '  Goto earlier_folder_next',
            'earlier_folders_done:',
            'FunctionEnd']


# The depth of the folder in $R0 as the machine names it, in $R1: the uninstaller removes deeper
# folders first, and a folder reached through a folder variable and the same folder reached
# through a drive path must compare alike.
FOLDER_DEPTH = ['Function FolderDepth',
                '  StrCpy $R1 1',
                '  StrCpy $R2 0',
                'folder_depth_next:',
                '  StrCpy $R3 $R0 1 $R2',
                '  StrCmp $R3 "" folder_depth_done',
                '  IntOp $R2 $R2 + 1',
                '  StrCmp $R3 "\\" 0 folder_depth_next',
                '  IntOp $R1 $R1 + 1',
                '  Goto folder_depth_next',
                'folder_depth_done:',
                'FunctionEnd']


def release_marked(marks):
    """Uninstall: every path this product (in any version) counted, files first, then folders
    deepest first; the last product out removes the file or the (empty) folder. A released path's
    mark is deleted, so the enumeration index stays where it is."""
    return ['  StrCpy $6 0',  # the deepest folder marked
            '  StrCpy $1 0',
            'release_deepest:',
            '  EnumRegValue $2 HKLM "%s" $1' % marks,
            '  StrCmp $2 "" release_deepest_found',
            '  ReadRegDWORD $3 HKLM "%s" $2' % marks,
            '  IntOp $1 $1 + 1',
            '  IntCmp $3 $6 release_deepest release_deepest',
            '  StrCpy $6 $3',
            '  Goto release_deepest',
            'release_deepest_found:',
            '  StrCpy $4 0',  # the depth released now: 0 for the files
            'release_depth:',
            '  StrCpy $1 0',
            'release_next:',
            '  EnumRegValue $2 HKLM "%s" $1' % marks,
            '  StrCmp $2 "" release_depth_done',
            '  ReadRegDWORD $3 HKLM "%s" $2' % marks,
            '  IntCmp $3 $4 release_this',
            '  IntOp $1 $1 + 1',
            '  Goto release_next',
            'release_this:',
            '  StrCpy $5 "%s"' % SHARED_FOLDERS_KEY,
            '  IntCmp $4 0 0 release_count release_count',
            '  StrCpy $5 "%s"' % SHARED_FILES_KEY,
            'release_count:',
            '  ReadRegDWORD $0 HKLM $5 $2',
            '  IntOp $0 $0 - 1',
            '  IntCmp $0 0 release_remove release_remove',
            '  WriteRegDWORD HKLM $5 $2 $0',
            '  Goto release_unmark',
            'release_remove:',
            '  DeleteRegValue HKLM $5 $2',
            '  IntCmp $4 0 0 release_folder release_folder',
            '  Delete $2',
            '  Goto release_unmark',
            'release_folder:',
            '  RMDir $2',
            'release_unmark:',
            '  DeleteRegValue HKLM "%s" $2' % marks,
            '  Goto release_next',
            'release_depth_done:',
            '  IntCmp $4 0 0 release_shallower release_shallower',
            '  StrCpy $4 $6',  # after the files, the folders from the deepest up
            '  IntCmp $4 0 release_done release_done release_depth',
            'release_shallower:',
            '  IntOp $4 $4 - 1',
            '  IntCmp $4 0 release_done release_done release_depth',
            'release_done:']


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


def files_below(top):
    """(folder relative to top in Windows form, file name, source path) of every file, in order."""
    for folder, _, files in sorted(os.walk(top)):
        relative = os.path.relpath(folder, top)
        for name in sorted(files):
            yield ("" if relative == "." else relative.replace("/", "\\")), name, os.path.join(folder, name)


def product_facts(bundle):
    info_path = os.path.join(bundle, "Contents", "Resources", "moduleinfo.json")
    try:
        with open(info_path, encoding="utf-8") as info_file:
            info = json.load(info_file)
        return info["Factory Info"]["Vendor"], info["Version"]
    except FileNotFoundError:
        raise PackageError("%s is missing: make the bundle with qvprime --bundle" % info_path)
    except (ValueError, KeyError, TypeError) as error:
        raise PackageError("%s cannot be read (%s): make the bundle again with qvprime --bundle"
                           % (info_path, error))


def core_files(core, companions):
    """(folder relative to the core's folder, file name, source) of the core and every companion
    file: a companion folder's files keep their place below it."""
    found = [("", os.path.basename(core), core)]
    for companion in companions:
        if os.path.isdir(companion):
            found += files_below(companion)
        elif os.path.isfile(companion):
            found.append(("", os.path.basename(companion), companion))
        else:
            raise PackageError("--core-file %s: no such file or folder" % windows_names.shown(companion))
    return found


def one_source_each(targets):
    """The targets with each installed path once: the same bytes named twice (a core that qvprime
    already put into the bundle, a companion given twice) are installed once; different bytes for
    one path are refused."""
    unique, sources = [], {}
    for folder, file_name, source in targets:
        path = folder + "\\" + file_name
        if path.lower() in sources:
            if not filecmp.cmp(sources[path.lower()], source, shallow=False):
                raise PackageError("%s and %s would both be installed as %s"
                                   % (windows_names.shown(sources[path.lower()]), windows_names.shown(source), path))
            continue
        sources[path.lower()] = source
        unique.append((folder, file_name, source))
    return unique


def check_module_names(short_name, core_path):
    windows_names.check_text(short_name, "the module's short name")
    if core_path is not None:
        windows_names.check_text(core_path, "the module's PATH resource")
        folder, file_name = ntpath.split(core_path.replace("/", "\\"))
        windows_names.check(file_name, "the core's file name in the PATH resource")
        if folder:
            windows_names.split_folder(folder, "the module's PATH resource", variables=False)


def installed_folder(folder, what):
    """A vendor's Windows folder as NSIS text: its folder variable kept, every name taken as it is."""
    root, names = windows_names.split_folder(folder, what)
    return "\\".join([root] + [literal(name) for name in names])


def check_installed_names(installed):
    for relative, file_name, source in installed:
        for part in relative.split("\\") if relative else []:
            windows_names.check(part, "the folder %s" % windows_names.shown(part))
        windows_names.check(file_name, "the file %s" % windows_names.shown(source))


def build(args, staging):
    bundle = os.path.abspath(args.bundle.rstrip("/"))
    name = os.path.splitext(os.path.basename(bundle))[0]
    module = os.path.join(bundle, "Contents", "x86_64-win", name + ".vst3")
    windows_names.check(name, "the product name (the bundle's folder name)")
    vendor, version = product_facts(bundle)
    if vendor:
        windows_names.check(vendor, "the vendor from the core's description (moduleinfo.json)")
    cores = core_files(os.path.abspath(args.core), args.core_file or [])
    check_installed_names(cores)
    core_dir = installed_folder(args.core_dir, "--core-dir") if args.core_dir else None
    try:
        resources = module_resources.read_resources(module)
        short_name = module_resources.resource_text(resources, "QVHOOK", "SHORTNAME")
        core_path = module_resources.resource_text(resources, "QVCORE", "PATH")
    except FileNotFoundError:
        raise PackageError("%s is missing: is %s a bundle made by qvprime --bundle?"
                           % (windows_names.shown(module), windows_names.shown(bundle)))
    except (module_resources.ModuleFormatError, UnicodeDecodeError) as error:
        raise PackageError("%s: %s" % (windows_names.shown(module), error))
    if not short_name:
        raise PackageError("%s has no short name: prime it with qvprime first" % windows_names.shown(module))
    check_module_names(short_name, core_path)
    files = list(files_below(bundle))
    check_installed_names(files)

    installed_bundle = VST3_FOLDER + "\\" + literal(name) + ".vst3"
    entry = (vendor + " " + name) if vendor else name
    product_folder = "$PROGRAMFILES64\\" + (literal(vendor) + "\\" if vendor else "") + literal(name)
    core_name = literal(cores[0][1])
    if core_path is None:
        core_folder = core_dir or product_folder
        registry_core = True
    elif "\\" in core_path or "/" in core_path:
        core_folder, core_name = ntpath.split(literal(core_path.replace("/", "\\")))
        registry_core = False
    else:
        core_folder, core_name = installed_bundle + r"\Contents\x86_64-win", literal(core_path)
        registry_core = False
    uninstaller_folder = product_folder if core_folder.startswith(installed_bundle) else core_folder
    uninstaller = uninstaller_folder + "\\Uninstall " + literal(name) + ".exe"
    uninstall_key = UNINSTALL_KEY + literal(entry)
    marks = INSTALLED_KEY + "\\" + literal(entry)
    registry_key = REGISTRY_KEY + literal(short_name)

    # (installed folder, installed name, source) of every file; the core under the name PATH gives.
    targets = [(installed_bundle + ("\\" + literal(relative) if relative else ""), literal(file_name), source)
               for relative, file_name, source in files]
    for index, (relative, file_name, source) in enumerate(cores):
        folder = core_folder + ("\\" + literal(relative) if relative else "")
        targets.append((folder, core_name if index == 0 else literal(file_name), source))
    targets = one_source_each(targets)

    # Every folder the installer may make, deepest first.
    made_folders = []
    for folder in [uninstaller_folder] + [folder for folder, _, _ in targets]:
        for made in ancestors(folder):
            if made not in made_folders:
                made_folders.append(made)
    made_folders.sort(key=depth, reverse=True)

    s = Script()
    s.add("Unicode true", "Target amd64-unicode", "!include FileFunc.nsh", "SetCompressor /SOLID " + args.compressor, "RequestExecutionLevel admin",
          'Name "%s"' % literal(name), 'OutFile "%s"' % args.out_file,
          'InstallDir "%s"' % installed_bundle, "ShowInstDetails show", "ShowUninstDetails show",
          "Page instfiles", "UninstPage instfiles", "")
    earlier = earlier_layout(name, core_folder, installed_bundle)
    s.add(*FOLDER_DEPTH)
    s.add(*earlier_functions(earlier, marks))
    s.add("")
    s.add('Section "Install"', "  SetRegView 64")
    installed_paths = [folder + "\\" + file_name for folder, file_name, _ in targets] + [uninstaller]
    in_bundle = [path.startswith(installed_bundle + "\\") for path in installed_paths]
    s.add(*find_earlier(earlier, core_name, registry_key))
    for index, path in enumerate(installed_paths):
        s.add(*refuse_foreign(index, path, "bundle" if in_bundle[index] else "core or uninstaller"))
    s.add(*adopt_earlier(earlier, [path for path, inside in zip(installed_paths, in_bundle) if not inside],
                         uninstall_key, marks))
    for index, folder in enumerate(made_folders):
        s.add(*count_folder(index, folder, marks))
    for index, (folder, file_name, source) in enumerate(targets):
        # Sources are staged under plain names: a path is never read as NSIS text.
        staged = os.path.join(staging, "%04d" % index)
        shutil.copyfile(source, staged)
        s.add('  SetOutPath "%s"' % folder, '  File "/oname=%s" "%s"' % (file_name, staged))
        s.add(*count_file(index, folder + "\\" + file_name, marks))
    if registry_core:
        s.add('  WriteRegStr HKLM "%s" "CorePath" "%s\\%s"' % (registry_key, core_folder, core_name))
    s.add('  CreateDirectory "%s"' % uninstaller_folder, '  WriteUninstaller "%s"' % uninstaller)
    # Counted like the rest, so that the uninstaller of an upgrade to another folder removes this one.
    s.add(*count_file(len(targets), uninstaller, marks))
    s.add('  WriteRegStr HKLM "%s" "DisplayName" "%s"' % (uninstall_key, literal(name)),
          '  WriteRegStr HKLM "%s" "DisplayVersion" "%s"' % (uninstall_key, literal(version)),
          '  WriteRegStr HKLM "%s" "Publisher" "%s"' % (uninstall_key, literal(vendor)),
          '  WriteRegStr HKLM "%s" "UninstallString" "$\\"%s$\\""' % (uninstall_key, uninstaller),
          '  WriteRegStr HKLM "%s" "QuietUninstallString" "$\\"%s$\\" /S"' % (uninstall_key, uninstaller),
          "SectionEnd", "")

    s.add('Section "Uninstall"', "  SetRegView 64")
    s.add(*release_marked(marks))
    # The registry value an earlier version without PATH may have written goes too.
    s.add('  DeleteRegValue HKLM "%s" "CorePath"' % registry_key,
          '  DeleteRegKey /ifempty HKLM "%s"' % registry_key)
    s.add('  DeleteRegKey HKLM "%s"' % marks)
    for key in (INSTALLED_KEY, SHARED_FILES_KEY, SHARED_FOLDERS_KEY, REGISTRY_KEY.rstrip("\\")):
        s.add('  DeleteRegKey /ifempty HKLM "%s"' % key)
    s.add('  DeleteRegKey HKLM "%s"' % uninstall_key, "SectionEnd")
    return s.text()


def check_work_path(path):
    """makensis reads the work folder's paths as script text: only plain ones are given to it."""
    windows_names.check_text(path, "the work folder")
    for char in '$"`\\':
        if char in path:
            raise PackageError("the work folder %s holds '%s': set TMPDIR to a folder without it"
                               % (windows_names.shown(path), char))


COMPRESSORS = ["lzma", "bzip2", "zlib"]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--bundle", required=True, help="the primed bundle, <Name>.vst3 with its module info")
    parser.add_argument("--core", required=True, help="the core file")
    parser.add_argument("--core-file", action="append",
                        help="a companion file of the core, or a folder of them, installed beside it (repeatable)")
    parser.add_argument("--core-dir", help="for a module without PATH: the core's folder (NSIS folder variables allowed)")
    parser.add_argument("--compressor", choices=COMPRESSORS, default="lzma",
                        help="NSIS's compressor: lzma makes the smallest installer, bzip2 and zlib build faster")
    parser.add_argument("--out-file", required=True, help="the installer makensis writes (a plain path)")
    parser.add_argument("--script", required=True, help="the NSIS script to write; its source files are staged beside it")
    args = parser.parse_args()
    staging = os.path.join(os.path.dirname(os.path.abspath(args.script)), "files")
    os.makedirs(staging, exist_ok=True)
    try:
        check_work_path(os.path.abspath(args.script))
        if not os.path.isfile(args.core):
            raise PackageError("--core %s: no such file" % windows_names.shown(args.core))
        text = build(args, staging)
    except PackageError as error:
        raise SystemExit("package.sh: %s" % error)
    with open(args.script, "w", encoding="utf-8") as script:
        script.write(text)


if __name__ == "__main__":
    main()
