"""Installers made by scripts/package.sh, installed and uninstalled silently in the test prefix:
everything the install writes is gone after the uninstall, shared core files and folders stay
until the last product that uses them goes, and the vendor's tool refuses what it cannot make.

usage: installer_test.py <folder of the built programs> [class...]   (run by ctest under scripts/test.sh,
one class per ctest entry)"""
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
PACKAGE = ROOT / "scripts" / "package.sh"
WINE = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver"
# Wine's own programs by their full path: a bare name is run through start.exe, a second Wine
# process that costs more than the program itself.
SYSTEM32 = "C:\\windows\\system32\\"
BIN = pathlib.Path(sys.argv.pop(1) if len(sys.argv) > 1 else os.environ.get("QV_BIN_DIR", ROOT / "build" / "bin"))
UNINSTALL = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
# Product names of this run: a run that failed half way leaves nothing that disturbs the next.
RUN = str(os.getpid())
# The kit's own keys of shared counts; other tests use SOFTWARE\Quorvel\<short name> keys meanwhile.
SHARED_KEYS = ["HKLM\\SOFTWARE\\Quorvel\\Shared Files", "HKLM\\SOFTWARE\\Quorvel\\Shared Folders",
               "HKLM\\SOFTWARE\\Quorvel\\Installed"]
# The trees a snapshot reads, each with one `reg query /s`: every key it compares is below one of them.
SNAPSHOT_PARENTS = ["HKLM\\SOFTWARE\\Quorvel", UNINSTALL[:-1]]


def below(keys, key):
    """The keys of a snapshot's trees that are the key or below it, None when there is none."""
    name = key.replace("HKLM\\", "HKEY_LOCAL_MACHINE\\", 1).casefold()
    found = {k: v for k, v in keys.items() if k == name or k.startswith(name + "\\")}
    return found or None


def windows(path):
    """The Wine path of a Linux path (drive Z:)."""
    return "Z:" + str(path).replace("/", "\\")


def drive_c(windows_path):
    assert windows_path.startswith("C:\\"), windows_path
    return pathlib.Path(os.environ["WINEPREFIX"], "drive_c", *windows_path[3:].split("\\"))


class Wine:
    def __init__(self, scratch):
        self.log = open(os.path.join(scratch, "wine.log"), "ab")

    def start(self, prefix):
        """Makes the prefix this process's own, with a server of its own started here: output to
        the log, so that Wine's services started meanwhile hold no pipe of ctest's."""
        prefix.mkdir(parents=True, exist_ok=True)
        os.environ["WINEPREFIX"] = str(prefix)
        subprocess.run([WINESERVER, "-p"], stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log, check=True)
        boot = [SYSTEM32 + "wineboot.exe"] + ([] if (prefix / "system.reg").exists() else ["-i"])
        self.run(*boot)

    def stop(self):
        """Ends the prefix's server and waits until it has written the registry and exited."""
        subprocess.run([WINESERVER, "-k"], stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log)
        subprocess.run([WINESERVER, "-w"], stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log)

    def run(self, *args):
        # Output goes to a file: a Wine service started meanwhile must not hold ctest's pipe.
        return subprocess.run([WINE, *args], stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log).returncode

    def registry(self, key):
        """`reg query /s` of the key as text, None when the key does not exist."""
        with tempfile.TemporaryFile() as out:
            code = subprocess.run([WINE, SYSTEM32 + "reg.exe", "query", key, "/s"], stdin=subprocess.DEVNULL, stdout=out,
                                  stderr=subprocess.DEVNULL).returncode
            out.seek(0)
            return out.read().decode("utf-8", "replace").replace("\r", "") if code == 0 else None

    def keys(self, parent):
        """Every key of `reg query <parent> /s` (the parent included), by its full name folded to
        one case, with its value lines: one Wine process for a whole tree."""
        keys, values = {}, None
        for line in (self.registry(parent) or "").splitlines():
            if line.startswith("HKEY_"):
                values = keys.setdefault(line.casefold(), [])
            elif line.strip() and values is not None:
                values.append(line.strip())
        return keys

    def value(self, key, name):
        text = self.registry(key) or ""
        for line in text.splitlines():
            parts = line.strip().split("    ")
            if len(parts) >= 3 and parts[0] == name:
                return parts[-1]
        return None


def package(*args, check=True, env=None):
    result = subprocess.run(["bash", str(PACKAGE), *map(str, args)], stdin=subprocess.DEVNULL,
                            capture_output=True, text=True, errors="replace", env=env)
    if check and result.returncode != 0:
        raise AssertionError("package.sh %s failed:\n%s%s" % (" ".join(map(str, args)), result.stdout, result.stderr))
    return result


class InstallerCase(unittest.TestCase):
    """Installs and uninstalls in the prefix of the run, or, when QV_INSTALLER_PREFIXES names a
    folder, in a prefix of the class's own below it: each class snapshots all of Program Files, so
    only classes in prefixes of their own can run side by side."""
    maxDiff = None
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="qv-installer-")
        cls.wine = Wine(cls.scratch)
        cls.addClassCleanup(shutil.rmtree, cls.scratch, ignore_errors=True)
        cls.addClassCleanup(cls.wine.log.close)
        prefixes = os.environ.get("QV_INSTALLER_PREFIXES")
        if prefixes:
            cls.addClassCleanup(cls.wine.stop)
            cls.wine.start(pathlib.Path(prefixes) / cls.__name__)

    def setUp(self):
        self.folder = pathlib.Path(tempfile.mkdtemp(dir=self.scratch))
        self.products = []  # uninstall entry names this test may create

    def prime(self, name, core, core_path=None, short_name=None, force=False):
        """A bundle made by qvprime, as a vendor makes it; force for a core the checks qvprime
        runs refuse."""
        bundle = self.folder / "bundles" / (name + ".vst3")
        args = ["--module", windows(BIN / "QvHook.vst3"), "--bundle", windows(bundle), "--core", windows(BIN / core),
                "--short-name", short_name or name.replace(" ", ""),
                "--config", "FixedChannelConfig:stereo|CoreConfig:edition=demo"]
        if core_path:
            args += ["--core-path", core_path]
        if force:
            args.append("--force")
        self.assertEqual(self.wine.run(str(BIN / "qvprime.exe"), *args), 0, "qvprime failed for " + name)
        return bundle

    def make_installer(self, bundle, core, *options, out=None, compressor="bzip2"):
        """An installer made by package.sh; bzip2 unless asked otherwise, as it builds in a fifth
        of lzma's time and what is installed does not depend on it."""
        out = out or self.folder / "installers"
        result = package("--bundle", bundle, "--core", core, "--out", out, "--compressor", compressor, *options)
        return pathlib.Path(result.stdout.strip().splitlines()[-1])

    def snapshot(self, entries, short_names=()):
        files = sorted(str(p.relative_to(drive_c("C:\\Program Files")))
                       for p in drive_c("C:\\Program Files").rglob("*"))
        keys = SHARED_KEYS + [UNINSTALL + e for e in entries] + ["HKLM\\SOFTWARE\\Quorvel\\" + s for s in short_names]
        trees = {}
        for parent in SNAPSHOT_PARENTS:
            trees.update(self.wine.keys(parent))
        return files, {key: below(trees, key) for key in keys}

    def install(self, installer):
        self.assertEqual(self.wine.run(windows(installer), "/S"), 0)

    def uninstall(self, entry):
        """Runs the uninstaller the entry names and waits for it. Run in place with _?= it could
        not delete its own file, so it runs from a copy, as NSIS itself does without _?=: then
        everything it leaves is its own fault."""
        command = self.wine.value(UNINSTALL + entry, "QuietUninstallString")
        self.assertIsNotNone(command, "no uninstall entry " + entry)
        uninstaller = command.split('"')[1]
        copy = self.folder / "uninstaller-copy.exe"
        shutil.copyfile(drive_c(uninstaller), copy)
        # Wine's launcher quotes an argument with spaces, and NSIS reads _?= only unquoted: the
        # words go separately and arrive joined by single spaces.
        folder = uninstaller.rsplit("\\", 1)[0]
        self.assertEqual(self.wine.run(windows(copy), "/S", *("_?=" + folder).split(" ")), 0)
        copy.unlink()
        self.assertIsNone(self.wine.registry(UNINSTALL + entry), "the uninstaller did not finish before returning")

    def assertInstalled(self, windows_path):
        self.assertTrue(drive_c(windows_path).is_file(), windows_path + " is not installed")


class ProductFolderTest(InstallerCase):
    """Where a product's files go and that its uninstall takes them all."""

    def test_a_core_name_with_a_dollar_is_installed_as_it_is(self):
        bundle = self.prime(f"Qv Inst{RUN} Dollar", "demo_synth.dll")
        core = self.folder / "cores" / "synth $INSTDIR core.dll"
        core.parent.mkdir(parents=True)
        shutil.copyfile(BIN / "demo_synth.dll", core)
        # The default compressor, which every vendor's installer has unless it asks otherwise.
        installer = self.make_installer(bundle, core, compressor="lzma")
        entry = f"Quorvel Qv Inst{RUN} Dollar"
        before = self.snapshot([entry], [f"QvInst{RUN}Dollar"])

        self.install(installer)
        folder = f"C:\\Program Files\\Quorvel\\Qv Inst{RUN} Dollar\\"
        self.assertInstalled(folder + "synth $INSTDIR core.dll")
        self.assertEqual(self.wine.value(f"HKLM\\SOFTWARE\\Quorvel\\QvInst{RUN}Dollar", "CorePath"),
                         folder + "synth $INSTDIR core.dll")
        self.assertInstalled(f"C:\\Program Files\\Common Files\\VST3\\Qv Inst{RUN} Dollar.vst3\\Contents\\x86_64-win\\"
                             f"Qv Inst{RUN} Dollar.vst3")

        self.uninstall(entry)
        self.assertEqual(self.snapshot([entry], [f"QvInst{RUN}Dollar"]), before)

    def test_vendor_of_the_core_names_the_folder_and_the_uninstall_entry(self):
        # The bench core, made for measuring speed, is the one with a vendor of its own.
        bundle = self.prime(f"Qv Inst{RUN} Bench", "bench_core.dll", force=True)
        installer = self.make_installer(bundle, BIN / "bench_core.dll")
        entry = f"Quorvel Bench Qv Inst{RUN} Bench"  # the bench core's vendor is "Quorvel Bench"
        before = self.snapshot([entry], [f"QvInst{RUN}Bench"])

        self.install(installer)
        self.assertInstalled(f"C:\\Program Files\\Quorvel Bench\\Qv Inst{RUN} Bench\\bench_core.dll")
        self.assertEqual(self.wine.value(UNINSTALL + entry, "Publisher"), "Quorvel Bench")
        self.assertEqual(self.wine.value(UNINSTALL + entry, "DisplayName"), f"Qv Inst{RUN} Bench")
        self.assertIsNone(self.wine.registry(UNINSTALL + f"Quorvel Qv Inst{RUN} Bench"))

        self.uninstall(entry)
        self.assertEqual(self.snapshot([entry], [f"QvInst{RUN}Bench"]), before)

    def test_a_core_beside_the_module_leaves_with_the_bundle(self):
        bundle = self.prime(f"Qv Inst{RUN} Beside", "demo_effect.dll", core_path="demo_effect.dll")
        installer = self.make_installer(bundle, BIN / "demo_effect.dll")
        entry = f"Quorvel Qv Inst{RUN} Beside"
        before = self.snapshot([entry], [f"QvInst{RUN}Beside"])

        self.install(installer)
        self.assertInstalled(f"C:\\Program Files\\Common Files\\VST3\\Qv Inst{RUN} Beside.vst3\\Contents\\x86_64-win\\"
                             "demo_effect.dll")
        self.assertInstalled(f"C:\\Program Files\\Quorvel\\Qv Inst{RUN} Beside\\Uninstall Qv Inst{RUN} Beside.exe")
        self.assertIsNone(self.wine.registry(f"HKLM\\SOFTWARE\\Quorvel\\QvInst{RUN}Beside"))

        self.uninstall(entry)
        self.assertEqual(self.snapshot([entry], [f"QvInst{RUN}Beside"]), before)

    def test_a_core_path_into_the_bundle_leaves_with_it(self):
        # The same folders reached through the core's full path and through the bundle's own.
        name = f"Qv Inst{RUN} Inside"
        core = f"C:\\Program Files\\Common Files\\VST3\\{name}.vst3\\Contents\\x86_64-win\\Cores\\demo_effect.dll"
        bundle = self.prime(name, "demo_effect.dll", core_path=core)
        installer = self.make_installer(bundle, BIN / "demo_effect.dll")
        entry = "Quorvel " + name
        before = self.snapshot([entry])

        self.install(installer)
        self.assertInstalled(core)
        self.uninstall(entry)
        self.assertEqual(self.snapshot([entry]), before)


class SharedCoreTest(InstallerCase):
    """Files and folders several products share stay until the last of them goes."""

    def test_companion_files_go_beside_a_shared_core_and_leave_with_the_last_product(self):
        shared = f"C:\\Program Files\\Qv Inst{RUN} Kit\\core.dll"
        bundles = [self.prime(name, "demo_effect.dll", core_path=shared)
                   for name in (f"Qv Inst{RUN} Kit A", f"Qv Inst{RUN} Kit B")]
        companions = self.folder / "companions"
        (companions / "data $1").mkdir(parents=True)
        (companions / "helper.dll").write_bytes(b"helper")
        (companions / "data $1" / "table.bin").write_bytes(b"table")
        single = self.folder / "single.dat"
        single.write_bytes(b"single")
        entries = [f"Quorvel Qv Inst{RUN} Kit A", f"Quorvel Qv Inst{RUN} Kit B"]
        before = self.snapshot(entries)
        for bundle in bundles:
            self.install(self.make_installer(bundle, BIN / "demo_effect.dll", "--core-file", companions,
                                             "--core-file", single))
        installed = ["core.dll", "helper.dll", "data $1\\table.bin", "single.dat"]
        for name in installed:
            self.assertInstalled(f"C:\\Program Files\\Qv Inst{RUN} Kit\\" + name)
        self.assertEqual(drive_c(f"C:\\Program Files\\Qv Inst{RUN} Kit\\data $1\\table.bin").read_bytes(), b"table")

        self.uninstall(entries[0])
        for name in installed:
            self.assertInstalled(f"C:\\Program Files\\Qv Inst{RUN} Kit\\" + name)
        self.uninstall(entries[1])
        self.assertEqual(self.snapshot(entries), before)

    def test_a_shared_core_stays_until_the_last_product_goes(self):
        shared = f"C:\\Program Files\\Qv Inst{RUN} Shared\\Core\\shared_effect.dll"
        first = self.prime(f"Qv Inst{RUN} First", "demo_effect.dll", core_path=shared)
        second = self.prime(f"Qv Inst{RUN} Second", "demo_effect.dll", core_path=shared)
        entries = [f"Quorvel Qv Inst{RUN} First", f"Quorvel Qv Inst{RUN} Second"]
        before = self.snapshot(entries)
        installers = [self.make_installer(first, BIN / "demo_effect.dll"),
                      self.make_installer(second, BIN / "demo_effect.dll")]
        for installer in installers:
            self.install(installer)
        # Installing the first again counts nothing twice.
        self.install(installers[0])

        self.uninstall(entries[0])
        self.assertInstalled(shared)
        self.assertInstalled(f"C:\\Program Files\\Common Files\\VST3\\Qv Inst{RUN} Second.vst3\\Contents\\Resources\\"
                             "moduleinfo.json")
        self.assertFalse(drive_c(f"C:\\Program Files\\Common Files\\VST3\\Qv Inst{RUN} First.vst3").exists())

        self.uninstall(entries[1])
        self.assertEqual(self.snapshot(entries), before)


class UpgradeTest(InstallerCase):
    """An upgrade that moves the core leaves nothing behind and keeps its neighbour's counts."""

    def test_an_upgrade_to_other_folders_neither_orphans_nor_miscounts(self):
        bundle = self.prime(f"Qv Inst{RUN} Upgrade", "demo_synth.dll")
        neighbour = self.prime(f"Qv Inst{RUN} Neighbour", "demo_synth.dll")
        entries = [f"Quorvel Qv Inst{RUN} Upgrade", f"Quorvel Qv Inst{RUN} Neighbour"]
        short_names = [f"QvInst{RUN}Upgrade", f"QvInst{RUN}Neighbour"]
        before = self.snapshot(entries, short_names)
        old = f"$PROGRAMFILES64\\Qv Inst{RUN} Moves\\Old"
        first = self.make_installer(bundle, BIN / "demo_synth.dll", "--core-dir", old,
                                    out=self.folder / "first")
        # A dollar after the folder variable is a name's own.
        upgrade = self.make_installer(bundle, BIN / "demo_synth.dll", "--core-dir",
                                      f"$PROGRAMFILES64\\Qv Inst{RUN} Moves\\New $1", out=self.folder / "upgrade")
        # The neighbour's core shares the old folder, so that folder is counted twice.
        beside = self.make_installer(neighbour, BIN / "demo_synth.dll", "--core-dir", old)
        self.install(first)
        self.install(beside)
        self.install(upgrade)
        self.assertInstalled(f"C:\\Program Files\\Qv Inst{RUN} Moves\\New $1\\demo_synth.dll")
        self.assertEqual(self.wine.value(f"HKLM\\SOFTWARE\\Quorvel\\QvInst{RUN}Upgrade", "CorePath"),
                         f"C:\\Program Files\\Qv Inst{RUN} Moves\\New $1\\demo_synth.dll")

        self.uninstall(entries[0])
        # The neighbour's copy of the same file name in the old folder is its own and stays.
        self.assertInstalled(f"C:\\Program Files\\Qv Inst{RUN} Moves\\Old\\demo_synth.dll")
        self.assertInstalled(f"C:\\Program Files\\Qv Inst{RUN} Moves\\Old\\Uninstall Qv Inst{RUN} Neighbour.exe")
        self.assertFalse(drive_c(f"C:\\Program Files\\Qv Inst{RUN} Moves\\New $1").exists())

        self.uninstall(entries[1])
        self.assertEqual(self.snapshot(entries, short_names), before)


# Installers of earlier releases, made by the package.sh of the project's own history: before the
# file counts (folders counted under the uninstall entry "Quorvel <Name>", no file), and the first
# file counts (folder marks holding the depth of their text).
EARLIER_KITS = {"498d76e": "folders counted only", "80e5fec": "the first file counts"}


class EarlierReleaseUpgradeTest(InstallerCase):
    """This release's installer installs over a product an earlier release's installer put here:
    the musician never uninstalls first, and the upgrade's uninstaller leaves nothing behind."""

    def earlier_package(self, commit):
        """That commit's package.sh and the scripts it runs, taken from the repository's history."""
        kit = self.folder / ("kit " + commit)
        if not kit.exists():
            kit.mkdir()
            archive = subprocess.run(["git", "-C", str(ROOT), "archive", commit, "scripts/package.sh",
                                      "scripts/install-deps.sh", "tools/package"], capture_output=True, check=True)
            subprocess.run(["tar", "-x", "-C", str(kit)], input=archive.stdout, check=True)
        return kit / "scripts" / "package.sh"

    def earlier_installer(self, commit, bundle, core, *options):
        out = self.folder / ("earlier " + commit)
        result = subprocess.run(["bash", str(self.earlier_package(commit)), "--bundle", str(bundle), "--core", str(core),
                                 *map(str, options), "--out", str(out)], stdin=subprocess.DEVNULL,
                                capture_output=True, text=True, errors="replace")
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        return pathlib.Path(result.stdout.strip().splitlines()[-1])

    def upgrade(self, commit, name, core, entries, short_name, *options, force=False):
        """Installs the earlier release's installer, then this one's over it; returns the snapshot
        before either, to compare with what the upgrade's uninstaller leaves."""
        bundle = self.prime(name, core, force=force)
        before = self.snapshot(entries, [short_name])
        self.install(self.earlier_installer(commit, bundle, BIN / core, *options))
        self.install(self.make_installer(bundle, BIN / core, *options))
        module = "C:\\Program Files\\Common Files\\VST3\\%s.vst3\\Contents\\x86_64-win\\%s.vst3" % (name, name)
        self.assertEqual(drive_c(module).read_bytes(),
                         (bundle / "Contents" / "x86_64-win" / (name + ".vst3")).read_bytes())
        return before

    def test_a_product_of_the_same_vendor_upgrades_in_place_and_uninstalls_clean(self):
        for commit, what in EARLIER_KITS.items():
            with self.subTest(what):
                name, short_name = f"Qv Inst{RUN} Was {commit}", f"QvInst{RUN}Was{commit}"
                entry = "Quorvel " + name  # the demo synth's vendor is the earlier kit's own
                before = self.upgrade(commit, name, "demo_synth.dll", [entry], short_name)
                core = f"C:\\Program Files\\Quorvel\\{name}\\demo_synth.dll"
                self.assertInstalled(core)
                self.assertEqual(self.wine.value(f"HKLM\\SOFTWARE\\Quorvel\\{short_name}", "CorePath"), core)
                self.uninstall(entry)
                self.assertEqual(self.snapshot([entry], [short_name]), before)

    def test_a_product_whose_vendor_names_its_folder_now_moves_there_and_leaves_no_earlier_entry(self):
        # The bench core's vendor is "Quorvel Bench": the earlier kit put it under "Quorvel".
        name, short_name = f"Qv Inst{RUN} Moved", f"QvInst{RUN}Moved"
        earlier_entry, entry = "Quorvel " + name, "Quorvel Bench " + name
        before = self.upgrade("498d76e", name, "bench_core.dll", [earlier_entry, entry], short_name, force=True)
        self.assertInstalled(f"C:\\Program Files\\Quorvel Bench\\{name}\\bench_core.dll")
        self.assertFalse(drive_c(f"C:\\Program Files\\Quorvel\\{name}\\bench_core.dll").exists())
        self.assertFalse(drive_c(f"C:\\Program Files\\Quorvel\\{name}\\Uninstall {name}.exe").exists())
        self.assertIsNone(self.wine.registry(UNINSTALL + earlier_entry))
        self.uninstall(entry)
        self.assertEqual(self.snapshot([earlier_entry, entry], [short_name]), before)

    def test_a_core_shared_with_a_product_of_this_release_keeps_its_count(self):
        shared = f"$PROGRAMFILES64\\Qv Inst{RUN} Shared Core"
        names = [f"Qv Inst{RUN} Today", f"Qv Inst{RUN} Earlier"]
        entries = ["Quorvel " + n for n in names]
        short_names = [n.replace(" ", "") for n in names]
        bundles = [self.prime(n, "demo_synth.dll") for n in names]
        before = self.snapshot(entries, short_names)
        self.install(self.make_installer(bundles[0], BIN / "demo_synth.dll", "--core-dir", shared))
        self.install(self.earlier_installer("498d76e", bundles[1], BIN / "demo_synth.dll", "--core-dir", shared))
        self.install(self.make_installer(bundles[1], BIN / "demo_synth.dll", "--core-dir", shared))
        core = f"C:\\Program Files\\Qv Inst{RUN} Shared Core\\demo_synth.dll"
        self.uninstall(entries[1])
        self.assertInstalled(core)  # the first product still uses it
        self.uninstall(entries[0])
        self.assertFalse(drive_c(core).exists())
        self.assertEqual(self.snapshot(entries, short_names), before)

    # Over such a product, this release's installer takes only what that installer could have
    # written: the files in the bundle's folder, and its core and uninstaller, wherever the entry's
    # UninstallString says they were.
    def test_another_programs_file_at_a_new_companion_path_is_refused_and_nothing_changes(self):
        # The earlier release installed no companion file: one where this release puts a companion
        # is another program's.
        name, short_name = f"Qv Inst{RUN} Foreign Companion", f"QvInst{RUN}ForeignCompanion"
        entry = "Quorvel " + name
        bundle = self.prime(name, "demo_synth.dll")
        companion = self.folder / "helper.dll"
        companion.write_bytes(b"the product's helper")
        before = self.snapshot([entry], [short_name])
        self.install(self.earlier_installer("498d76e", bundle, BIN / "demo_synth.dll"))
        foreign = drive_c(f"C:\\Program Files\\Quorvel\\{name}\\helper.dll")
        foreign.write_bytes(b"another program's file")
        installed = self.snapshot([entry], [short_name])

        upgrade = self.make_installer(bundle, BIN / "demo_synth.dll", "--core-file", companion)
        self.assertEqual(self.wine.run(windows(upgrade), "/S"), 2)
        self.assertEqual(self.snapshot([entry], [short_name]), installed)
        self.assertEqual(foreign.read_bytes(), b"another program's file")
        foreign.unlink()
        self.uninstall(entry)
        self.assertEqual(self.snapshot([entry], [short_name]), before)

    def test_a_file_only_the_earlier_bundle_had_leaves_with_the_upgrade(self):
        name, short_name = f"Qv Inst{RUN} Earlier Notes", f"QvInst{RUN}EarlierNotes"
        entry = "Quorvel " + name
        bundle = self.prime(name, "demo_synth.dll")
        before = self.snapshot([entry], [short_name])
        notes = bundle / "Contents" / "Resources" / "Notes" / "read me.txt"
        notes.parent.mkdir()
        notes.write_text("only in the earlier release's bundle")
        self.install(self.earlier_installer("498d76e", bundle, BIN / "demo_synth.dll"))
        shutil.rmtree(notes.parent)
        self.install(self.make_installer(bundle, BIN / "demo_synth.dll"))
        self.uninstall(entry)
        self.assertEqual(self.snapshot([entry], [short_name]), before)

    def test_a_core_moved_between_releases_leaves_nothing_at_its_earlier_place(self):
        old_place, new_place = (f"Qv Inst{RUN} Old Place\\Core", f"Qv Inst{RUN} New Place")
        # How the module finds its core: the registry (the folder --core-dir names), or PATH.
        for finds in ("CorePath", "PATH"):
            with self.subTest(finds):
                name, short_name = f"Qv Inst{RUN} Moved {finds}", f"QvInst{RUN}Moved{finds}"
                entry = "Quorvel " + name

                def release(place):
                    """The bundle and the package.sh options of a release with the core in place."""
                    if finds == "PATH":
                        shutil.rmtree(self.folder / "bundles" / (name + ".vst3"), ignore_errors=True)
                        core_path = "C:\\Program Files\\%s\\demo_synth.dll" % place
                        return self.prime(name, "demo_synth.dll", core_path=core_path), []
                    return self.prime(name, "demo_synth.dll"), ["--core-dir", "$PROGRAMFILES64\\" + place]

                before = self.snapshot([entry], [short_name])
                bundle, options = release(old_place)
                self.install(self.earlier_installer("498d76e", bundle, BIN / "demo_synth.dll", *options))
                bundle, options = release(new_place)
                self.install(self.make_installer(bundle, BIN / "demo_synth.dll", *options))
                self.assertInstalled(f"C:\\Program Files\\{new_place}\\demo_synth.dll")
                earlier = "C:\\Program Files\\" + old_place
                self.assertFalse(drive_c(earlier + "\\demo_synth.dll").exists())
                self.assertFalse(drive_c(earlier + f"\\Uninstall {name}.exe").exists())
                self.uninstall(entry)
                # No earlier folder, and no count of one, is left.
                self.assertEqual(self.snapshot([entry], [short_name]), before)


class InstallRefusalTest(InstallerCase):
    """What the installers refuse, or the tool refuses for a bundle made as a vendor makes it."""

    def test_two_different_files_for_one_place_are_refused(self):
        bundle = self.prime(f"Qv Inst{RUN} Twice", "demo_effect.dll")
        for folder, content in (("a", b"one"), ("b", b"other")):
            (self.folder / folder).mkdir()
            (self.folder / folder / "helper.dll").write_bytes(content)
        out = self.folder / "installers"
        result = package("--bundle", bundle, "--core", BIN / "demo_effect.dll", "--core-file", self.folder / "a",
                         "--core-file", self.folder / "b" / "helper.dll", "--out", out, check=False)
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertIn("a/helper.dll and %s would both be installed as" % (self.folder / "b" / "helper.dll"),
                      result.stderr)
        self.assertFalse(out.exists() and any(out.iterdir()), "an installer was written")

    def test_a_file_no_product_installed_is_neither_replaced_nor_removed(self):
        foreign = f"C:\\Program Files\\Qv Inst{RUN} Foreign\\demo_effect.dll"
        bundle = self.prime(f"Qv Inst{RUN} Foreign", "demo_effect.dll", core_path=foreign)
        installer = self.make_installer(bundle, BIN / "demo_effect.dll")
        drive_c(foreign).parent.mkdir(parents=True)
        drive_c(foreign).write_bytes(b"someone else's file")
        entry = f"Quorvel Qv Inst{RUN} Foreign"
        before = self.snapshot([entry])

        self.assertNotEqual(self.wine.run(windows(installer), "/S"), 0)
        self.assertEqual(self.snapshot([entry]), before)
        self.assertEqual(drive_c(foreign).read_bytes(), b"someone else's file")
        shutil.rmtree(drive_c(foreign).parent)

    def test_a_path_resource_the_installer_cannot_place_is_refused(self):
        # The module looks for such a core below the host's working folder, which no installer knows.
        bundle = self.prime(f"Qv Inst{RUN} Relative", "demo_effect.dll", core_path="Cores\\demo_effect.dll")
        out = self.folder / "installers"
        result = package("--bundle", bundle, "--core", BIN / "demo_effect.dll", "--out", out, check=False)
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertIn("PATH resource Cores", result.stderr)
        self.assertIn("must start with a drive (C:)", result.stderr)
        self.assertFalse(out.exists() and any(out.iterdir()), "an installer was written")


class PackageRefusalTest(unittest.TestCase):
    """What the vendor's tool answers without making an installer; these need no Wine."""

    def setUp(self):
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix="qv-package-"))
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)

    def fake_bundle(self, name, vendor="Quorvel", folder=None):
        """A bundle's folders and module info, without a module: every refusal here comes before
        the module is read."""
        bundle = (folder or self.folder) / (name + ".vst3")
        (bundle / "Contents" / "Resources").mkdir(parents=True)
        (bundle / "Contents" / "x86_64-win").mkdir(parents=True)
        info = {"Name": name, "Version": "1.0", "Factory Info": {"Vendor": vendor}}
        (bundle / "Contents" / "Resources" / "moduleinfo.json").write_text(json.dumps(info), encoding="utf-8")
        return bundle

    def assertRefused(self, words, *args, out=None, env=None):
        """package.sh answers with an error holding every word, and writes no installer."""
        out = out or self.folder / "out"
        result = package(*args, "--out", out, check=False, env=env)
        self.assertEqual(result.returncode, 1, result.stderr)
        for word in words:
            self.assertIn(word, result.stderr)
        self.assertNotIn("Traceback", result.stderr)
        self.assertFalse(out.exists() and any(out.iterdir()), "an installer was written")

    def test_usage(self):
        for args in (["--help"], ["-h"]):
            result = package(*args, check=False)
            self.assertEqual(result.returncode, 0)
            self.assertTrue(result.stdout.startswith("usage: scripts/package.sh --bundle"), result.stdout)
            self.assertIn("--core-file", result.stdout)
            self.assertNotIn("set -", result.stdout)
        result = package(check=False)
        self.assertEqual(result.returncode, 2)
        self.assertTrue(result.stderr.startswith("usage: scripts/package.sh"), result.stderr)

    def test_a_compressor_nsis_does_not_have_is_refused_by_name(self):
        bundle = self.fake_bundle("Plug")
        core = self.folder / "core.dll"
        core.write_bytes(b"MZ")
        for compressor in ("lzma2", "LZMA", ""):
            with self.subTest(compressor=compressor):
                result = package("--bundle", bundle, "--core", core, "--compressor", compressor,
                                 "--out", self.folder / "out", check=False)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertIn("--compressor %s: give lzma, bzip2 or zlib" % compressor, result.stderr)
                self.assertFalse((self.folder / "out").exists())

    def test_names_windows_cannot_hold_are_refused_by_name(self):
        cases = [  # (bundle name, vendor, core file name, words the answer must hold)
            ('Quote"Plug', "Quorvel", "core.dll", ["product name", "'\"'"]),
            ("Plug", 'Bad"Vendor', "core.dll", ["vendor", "'\"'"]),
            ("Plug", "Slash/Vendor", "core.dll", ["vendor", "'/'"]),
            ("Plug", "Trailing.", "core.dll", ["vendor", "ends in"]),
            (os.fsdecode(b"Plug\xff"), "Quorvel", "core.dll", ["not UTF-8", "Plug\\xff"]),
            ("Plug", "Quorvel", 'my"core.dll', ["my\"core.dll", "'\"'"]),
            ("Plug", "Quorvel", "con.dll", ["con.dll", "device name"]),
        ]
        for index, (name, vendor, core_name, words) in enumerate(cases):
            with self.subTest(name=name, vendor=vendor, core=core_name):
                bundle = self.fake_bundle(name, vendor, self.folder / str(index))
                core = self.folder / str(index) / core_name
                core.write_bytes(b"MZ")
                self.assertRefused(words, "--bundle", bundle, "--core", core, out=self.folder / str(index) / "out")

    def test_core_folders_windows_cannot_hold_are_refused_by_name(self):
        cases = [  # (--core-dir, words the answer must hold)
            ('C:\\My "Plug"', ["--core-dir", "My \"Plug\"", "'\"'"]),
            ("Vendor\\Plug", ["--core-dir", "Vendor\\Plug", "must start with a drive"]),
            ("$INSTDIR\\Plug", ["--core-dir", "$INSTDIR", "must start with a drive", "$PROGRAMFILES64"]),
            ("$PROGRAMFILES64\\Vendor\\aux", ["--core-dir", "aux", "device name"]),
            ("$PROGRAMFILES64\\Vendor.\\Plug", ["--core-dir", "Vendor.", "ends in"]),
            ("$PROGRAMFILES64\\a|b", ["--core-dir", "'|'"]),
            (os.fsdecode(b"C:\\Plug\xfe"), ["--core-dir", "not UTF-8", "Plug\\xfe"]),
        ]
        bundle = self.fake_bundle("Plug")
        core = self.folder / "core.dll"
        core.write_bytes(b"MZ")
        for core_dir, words in cases:
            with self.subTest(core_dir=core_dir):
                self.assertRefused(words, "--bundle", bundle, "--core", core, "--core-dir", core_dir)

    def test_a_work_folder_makensis_would_misread_is_refused(self):
        bundle = self.fake_bundle("Plug")
        core = self.folder / "core.dll"
        core.write_bytes(b"MZ")
        tmp = self.folder / "tmp $HOME"
        tmp.mkdir()
        self.assertRefused(["tmp $HOME", "TMPDIR"], "--bundle", bundle, "--core", core,
                           env=dict(os.environ, TMPDIR=str(tmp)))
        self.assertEqual(list(tmp.iterdir()), [], "the work folder was left behind")

    def test_an_existing_installer_is_never_overwritten(self):
        bundle = self.fake_bundle("Plug")
        out = self.folder / "out"
        out.mkdir()
        existing = out / "Plug-setup.exe"
        existing.write_bytes(b"the vendor's own file")
        core = self.folder / "core.dll"
        core.write_bytes(b"MZ")
        result = package("--bundle", bundle, "--core", core, "--out", out, check=False)
        self.assertEqual(result.returncode, 1)
        self.assertIn("already exists", result.stderr)
        self.assertEqual(existing.read_bytes(), b"the vendor's own file")
        # A link to nothing is the vendor's too.
        existing.unlink()
        existing.symlink_to(self.folder / "elsewhere.exe")
        result = package("--bundle", bundle, "--core", core, "--out", out, check=False)
        self.assertEqual(result.returncode, 1)
        self.assertIn("already exists", result.stderr)
        self.assertEqual(os.readlink(existing), str(self.folder / "elsewhere.exe"))
        self.assertFalse((self.folder / "elsewhere.exe").exists())

    def test_a_missing_companion_is_named(self):
        bundle = self.fake_bundle("Plug")
        core = self.folder / "core.dll"
        core.write_bytes(b"MZ")
        result = package("--bundle", bundle, "--core", core, "--core-file", self.folder / "absent.dll",
                         "--out", self.folder / "out", check=False)
        self.assertEqual(result.returncode, 1)
        self.assertIn("absent.dll: no such file or folder", result.stderr)
        self.assertNotIn("Traceback", result.stderr)


# Wine's own programs and libraries in a prefix, some 700 MB that Wine never writes to once booted.
WINE_MODULE_SUFFIXES = {".dll", ".exe", ".nls", ".sys", ".drv", ".ocx", ".cpl", ".acm", ".tlb", ".ds",
                        ".msstyles", ".com"}


def link_or_copy(from_path, to_path):
    """A prefix's file for a copy of the prefix: a Wine module as a hard link to the source's (Wine
    never writes to them), anything else (the registry, the ini files) a copy of its own."""
    if pathlib.PurePath(from_path).suffix.lower() in WINE_MODULE_SUFFIXES:
        try:
            os.link(from_path, to_path)
            return to_path
        except OSError:
            pass
    return shutil.copy2(from_path, to_path)


def copy_prefix(source, target):
    """A copy of a booted prefix, its Wine modules hard links to the source's. Made under another
    name first, so that a copy cut short is never taken for a prefix."""
    def server_name(folder, names):
        # The file naming the prefix's server folder: a copy would talk to the source's server.
        return ["wineserver"] if pathlib.Path(folder) == pathlib.Path(source) else []
    partial = target.with_name(target.name + ".partial")
    shutil.rmtree(partial, ignore_errors=True)
    shutil.copytree(source, partial, symlinks=True, copy_function=link_or_copy, ignore=server_name)
    partial.rename(target)


def boot_prefixes(folder):
    """Creates the prefix of each class that installs, one after another, before the tests run:
    made while they run, new prefixes load the machine enough to make other tests' Wine calls fail,
    and Wine programs of a prefix started before them wait some 20 s at start. The first is booted;
    the others are copies of it, a second each instead of a boot of several, sharing its modules."""
    with tempfile.TemporaryDirectory() as scratch:
        wine = Wine(scratch)
        booted = None
        for case in InstallerCase.__subclasses__():
            prefix = pathlib.Path(folder) / case.__name__
            if (prefix / "system.reg").exists():
                booted = booted or prefix
            elif booted is None:
                wine.start(prefix)
                wine.stop()
                booted = prefix
            else:
                copy_prefix(booted, prefix)
        wine.log.close()


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--boot-prefixes":
        boot_prefixes(sys.argv[2])
    else:
        unittest.main(verbosity=2)
