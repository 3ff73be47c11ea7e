"""new-product.sh as a vendor uses it from the installed qvcore package: for each kind a project,
made in a folder whose path has a space and a quote, builds with no edit, passes check-core, is
made into a product (make-product.sh), installs, shows the buses of its kind in a scan, plays what
the kind promises, and uninstalls leaving nothing; names and folders it cannot take are refused
with a reason, and nothing that exists is replaced.

usage: new_product_test.py <build folder> [Class.test ...]   (run by ctest under scripts/test.sh,
one kind per ctest entry)"""
import math
import os
import pathlib
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import wave

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[1]
BUILD = pathlib.Path(sys.argv.pop(1) if len(sys.argv) > 1 else ROOT / "build")
# The installer test's helpers; its module takes its programs folder from the command line, so
# it is given none (the test names stay for unittest).
os.environ.setdefault("QV_BIN_DIR", str(BUILD / "bin"))
sys.path.insert(0, str(ROOT / "tests" / "installer"))
test_names, sys.argv[1:] = sys.argv[1:], []
from installer_test import InstallerCase, WINE, drive_c, link_or_copy, windows  # noqa: E402
sys.argv[1:] = test_names

RUN = str(os.getpid())
RATE = 48000
VST3 = "C:\\Program Files\\Common Files\\VST3"


def install_package(scratch):
    prefix = scratch / "qvcore"
    installed = subprocess.run(["cmake", "--install", str(BUILD), "--prefix", str(prefix)], capture_output=True, text=True)
    if installed.returncode != 0:
        raise RuntimeError("cmake --install failed:\n" + installed.stdout + installed.stderr)
    return prefix


def copy_live_prefix(source, target):
    """A copy of the run's prefix while other tests use it: their scratch files (users' Temp
    folders) and the other kinds' products stay behind, a file that goes while it is copied is left
    out, Wine's modules are hard links, and the file naming the source's server is not copied."""
    def link_or_copy_present(from_path, to_path):
        try:
            return link_or_copy(from_path, to_path)
        except FileNotFoundError:
            return to_path

    def left_out(folder, names):
        folder = pathlib.Path(folder)
        if folder == source:
            return ["wineserver"]
        if folder.parent == source / "drive_c" / "users":
            return [name for name in names if name.lower() == "temp"]
        if folder in (drive_c("C:\\Program Files"), drive_c(VST3)):  # the other kinds' products
            return [name for name in names if name.startswith(("Kind's ", "Kinds "))]
        return []
    shutil.copytree(source, target, symlinks=True, copy_function=link_or_copy_present, ignore=left_out)
    for user in (target / "drive_c" / "users").iterdir():
        if user.is_dir() and not user.is_symlink():
            (user / "Temp").mkdir(exist_ok=True)


def new_product(prefix, *args):
    return subprocess.run(["bash", str(prefix / "share/qvcore/scripts/new-product.sh"), *map(str, args)],
                          capture_output=True, text=True, stdin=subprocess.DEVNULL)


def write_wav(path, channels):
    """16-bit PCM at RATE, one list of samples (-1..1) per channel."""
    with wave.open(str(path), "wb") as out:
        out.setnchannels(len(channels))
        out.setsampwidth(2)
        out.setframerate(RATE)
        frames = bytearray()
        for samples in zip(*channels):
            frames += struct.pack("<%dh" % len(samples), *(round(max(-1.0, min(1.0, s)) * 32767) for s in samples))
        out.writeframes(bytes(frames))


def read_wav(path):
    with wave.open(str(path), "rb") as file:
        assert file.getsampwidth() == 2, "expected 16-bit PCM"
        count, frames = file.getnchannels(), file.readframes(file.getnframes())
    values = struct.unpack("<%dh" % (len(frames) // 2), frames)
    return [[v / 32767 for v in values[c::count]] for c in range(count)]


def tone(seconds, hertz, amplitude):
    return [amplitude * math.sin(2 * math.pi * hertz * i / RATE) for i in range(round(seconds * RATE))]


def level_db(samples, start, end):
    """RMS level in dB of the samples between start and end seconds; -inf for silence."""
    part = samples[round(start * RATE):round(end * RATE)]
    rms = math.sqrt(sum(s * s for s in part) / len(part))
    return 20 * math.log10(rms) if rms > 0 else -math.inf


def frequency(samples, start, end):
    """Hz from the upward zero crossings between start and end seconds."""
    part = samples[round(start * RATE):round(end * RATE)]
    crossings = [i for i in range(1, len(part)) if part[i - 1] < 0 <= part[i]]
    return (len(crossings) - 1) / ((crossings[-1] - crossings[0]) / RATE)


class Refusals(unittest.TestCase):
    """What new-product.sh refuses, with its reason, writing nothing (no Wine needed)."""

    @classmethod
    def setUpClass(cls):
        cls.scratch = pathlib.Path(tempfile.mkdtemp(prefix="qv new product's refusals."))
        cls.addClassCleanup(shutil.rmtree, cls.scratch, True)
        cls.prefix = install_package(cls.scratch)

    def assertRefused(self, args, reason, folder):
        made = new_product(self.prefix, *args)
        self.assertEqual(made.returncode, 2, made.stdout + made.stderr)
        self.assertIn(reason, " ".join(made.stderr.split()))
        self.assertEqual(made.stdout, "")
        return made

    def test_odd_names_and_kinds_are_refused_and_nothing_is_written(self):
        cases = [
            (["effect", "", "Vendor"], "the product name is empty"),
            (["effect", "   ", "Vendor"], "the product name is empty"),
            (["effect", "My: Plug", "Vendor"], "cannot be a Windows file name: it contains ':'"),
            (["effect", "Plug.", "Vendor"], "cannot be a Windows file name: it ends in '.'"),
            (["effect", "CON", "Vendor"], "CON is a device name"),
            (["effect", " Plug", "Vendor"], "begins or ends with a space"),
            (["effect", "Plug\tTwo", "Vendor"], "holds the control character 0x09"),
            (["effect", "2nd Plug", "Vendor"], "must begin with a letter A-Z or a-z"),
            (["effect", "Ünï", "Vendor"], "must begin with a letter A-Z or a-z"),
            (["effect", "P" * 64, "Vendor"], "is longer than 63 bytes"),
            (["effect", "Plug", ""], "the vendor is empty"),
            (["effect", "Plug", "A/B"], "it contains '/'"),
            (["effect", "Plug", 'Say "Hi"'], "it contains '\"'"),
            (["synth", "Plug", "Vendor"], "invalid choice: 'synth'"),
        ]
        for number, (args, reason) in enumerate(cases):
            with self.subTest(args=args):
                folder = self.scratch / ("refused %d" % number)
                self.assertRefused(args + [folder], reason, folder)
                self.assertFalse(folder.exists(), "a refused project left %s" % folder)

    def test_a_folder_that_is_not_empty_or_not_a_folder_is_left_as_it_is(self):
        full = self.scratch / "full"
        full.mkdir()
        (full / "CMakeLists.txt").write_text("the vendor's own\n")
        self.assertRefused(["effect", "Plug", "Vendor", full], "is not empty", full)
        self.assertEqual([p.name for p in full.iterdir()], ["CMakeLists.txt"])
        self.assertEqual((full / "CMakeLists.txt").read_text(), "the vendor's own\n")
        a_file = self.scratch / "a file"
        a_file.write_text("mine\n")
        self.assertRefused(["effect", "Plug", "Vendor", a_file], "is not a folder", a_file)
        self.assertEqual(a_file.read_text(), "mine\n")

    def test_an_empty_folder_is_taken_and_projects_get_identifiers_of_their_own(self):
        empty = self.scratch / "empty"
        empty.mkdir()
        made = new_product(self.prefix, "effect", "My Plug", "Vendor", empty)
        self.assertEqual(made.returncode, 0, made.stderr)
        other = new_product(self.prefix, "effect", "My Plug", "Another Vendor", self.scratch / "other")
        self.assertEqual(other.returncode, 0, other.stderr)
        templates = self.prefix / "share/qvcore/templates"
        template_codes = {re.search(r"ClassCode, (0x[0-9A-Fa-f]+)", (templates / t / "src/description.cpp").read_text())
                          .group(1).upper() for t in ("core", "instrument")}

        def identity(folder):
            description = (folder / "src/description.cpp").read_text()
            header = (folder / "src/description.h").read_text()
            return (re.search(r"ClassCode, (0x[0-9A-F]+)", description).group(1),
                    re.search(r"kStateLayoutId = (0x[0-9A-F]+)", header).group(1))
        first, second = identity(empty), identity(self.scratch / "other")
        self.assertNotEqual(first[0], second[0], "two vendors' products got one class code")
        self.assertNotEqual(first[1], second[1], "two vendors' products got one state layout id")
        self.assertNotIn(first[0].upper(), template_codes)
        self.assertIn('IdentifierName, "MyPlug"', (empty / "src/description.cpp").read_text())
        self.assertIn("core_dll='my_plug.dll'", (empty / "make-product.sh").read_text())
        # A second run into the folder it filled replaces nothing.
        before = {p: p.read_bytes() for p in empty.rglob("*") if p.is_file()}
        self.assertRefused(["mono-effect", "My Plug", "Vendor", empty], "is not empty", empty)
        self.assertEqual({p: p.read_bytes() for p in empty.rglob("*") if p.is_file()}, before)


class Kinds(InstallerCase):
    """Each kind made, built, checked, packaged, installed, scanned, played and uninstalled in the
    run's Wine prefix; make-product.sh gets a copy of it as its own (a prefix booted while the
    tests run would slow every Wine program of the run)."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        if "WINEPREFIX" not in os.environ:
            raise RuntimeError("run under scripts/test.sh, which starts the run's Wine prefix")
        cls.root = pathlib.Path(tempfile.mkdtemp(prefix="qv new product's kinds."))
        cls.addClassCleanup(shutil.rmtree, cls.root, True)
        cls.prefix = install_package(cls.root)

    def make(self, kind):
        """The product of a new project of the kind, made as the README says; its installed module."""
        name, vendor = self.product = self.names(kind)
        folder = self.root / "my products" / kind
        made = new_product(self.prefix, kind, name, vendor, folder)
        self.assertEqual(made.returncode, 0, made.stdout + made.stderr)
        build = folder / "build"
        for command in (["cmake", "-S", folder, "-B", build, "-DCMAKE_PREFIX_PATH=" + str(self.prefix)],
                        ["cmake", "--build", build]):
            done = subprocess.run(list(map(str, command)), capture_output=True, text=True)
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
            self.assertNotIn("warning", done.stdout + done.stderr)
        copy_live_prefix(pathlib.Path(os.environ["WINEPREFIX"]), build / "wine")
        product = subprocess.run(["bash", str(folder / "make-product.sh")], capture_output=True, text=True,
                                 stdin=subprocess.DEVNULL, env={k: v for k, v in os.environ.items() if k != "WINEPREFIX"})
        self.assertEqual(product.returncode, 0, product.stdout + product.stderr)
        self.assertNotIn("warning", product.stderr)
        self.assertIn("all checks passed", (build / "check-core.txt").read_text())
        self.addCleanup(self.uninstall_if_there, vendor + " " + name)
        self.install(build / "installers" / (name + "-setup.exe"))
        module = "%s\\%s.vst3\\Contents\\x86_64-win\\%s.vst3" % (VST3, name, name)
        self.assertInstalled(module)
        return module

    def uninstall_if_there(self, entry):
        if self.wine.registry("HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + entry) is not None:
            self.uninstall(entry)

    def host(self, *args):
        """qvhost of the installed package; its output, which goes through a file (a Wine service
        started meanwhile must hold no pipe of this process)."""
        with tempfile.TemporaryFile() as out:
            code = subprocess.run([WINE, str(self.prefix / "bin/qvhost.exe"), *map(str, args)], stdin=subprocess.DEVNULL,
                                  stdout=out, stderr=subprocess.STDOUT).returncode
            out.seek(0)
            text = out.read().decode("utf-8", "replace").replace("\r", "")
        self.assertEqual(code, 0, text)
        return text

    def assertBuses(self, module, lines):
        scan = self.host("scan", module)
        for line in lines:
            self.assertIn("  " + line, scan)
        self.assertEqual(len(re.findall(r"(?m)^  (audio|event) (input|output) ", scan)), len(lines), scan)

    def render(self, module, *args):
        out = self.folder / ("out %d.wav" % len(list(self.folder.glob("out *.wav"))))
        self.host("render", module, "--format", "pcm16", "--out", windows(out), *args)
        return out

    def uninstall_and_check(self):
        name, vendor = self.product
        self.uninstall(vendor + " " + name)
        self.assertFalse(drive_c("C:\\Program Files\\" + vendor).exists(), "the core's folder is left")
        self.assertFalse(drive_c(VST3 + "\\" + name + ".vst3").exists(), "the bundle is left")

    def names(self, kind):
        return "Kinds %s %s" % (kind.title().replace("-", " "), RUN), "Kind's %s Maker %s" % (kind, RUN)

    def effect(self, kind, channels, buses):
        """The kind's product, installed and scanned with its buses, and a tone for it to play: one
        frequency and level a channel."""
        module = self.make(kind)
        self.assertBuses(module, buses)
        source = self.folder / "in.wav"
        write_wav(source, [tone(0.5, 441 + 100 * c, 0.5 / (1 + c)) for c in range(channels)])
        return module, source

    def assertGainOnEveryChannel(self, module, source, channels, gain_db, *layout):
        played = read_wav(self.render(module, "--in", windows(source), "--set", "Gain=plain:%g" % gain_db, *layout))
        given = read_wav(source)
        self.assertEqual(len(played), channels)
        for channel in range(channels):
            with self.subTest(channel=channel):
                change = level_db(played[channel], 0.1, 0.4) - level_db(given[channel], 0.1, 0.4)
                self.assertAlmostEqual(change, gain_db, delta=0.1)

    def test_effect(self):
        module, source = self.effect("effect", 2, ['audio input 0: "Stereo In", main, 2 channels',
                                                   'audio output 0: "Stereo Out", main, 2 channels'])
        self.assertGainOnEveryChannel(module, source, 2, -6)
        self.uninstall_and_check()

    def test_mono_effect(self):
        module, source = self.effect("mono-effect", 1, ['audio input 0: "Mono In", main, 1 channels',
                                                        'audio output 0: "Mono Out", main, 1 channels'])
        self.assertGainOnEveryChannel(module, source, 1, -6)
        self.uninstall_and_check()

    def test_surround_effect(self):
        module, source = self.effect("surround-effect", 6, ['audio input 0: "5.1 In", main, 6 channels',
                                                            'audio output 0: "5.1 Out", main, 6 channels'])
        self.assertGainOnEveryChannel(module, source, 6, -6, "--in-layout", "5.1", "--out-layout", "5.1")
        # The other row it offers, every one of its 8 channels.
        write_wav(source, [tone(0.5, 441 + 100 * c, 0.5 / (1 + c)) for c in range(8)])
        self.assertGainOnEveryChannel(module, source, 8, -9, "--in-layout", "7.1", "--out-layout", "7.1")
        self.uninstall_and_check()

    def test_sidechain_effect(self):
        module, source = self.effect("sidechain-effect", 2, ['audio input 0: "Stereo In", main, 2 channels',
                                                             'audio input 1: "Stereo Aux In", aux, 2 channels',
                                                             'audio output 0: "Stereo Out", main, 2 channels'])
        # The key silent for half a second, then a tone well above the threshold: the main signal
        # passes, then falls by the depth.
        write_wav(source, [tone(1.0, 441, 0.5), tone(1.0, 541, 0.5)])
        key = self.folder / "key.wav"
        write_wav(key, [[0.0] * (RATE // 2) + tone(0.5, 100, 0.5)] * 2)
        played = read_wav(self.render(module, "--in", windows(source), "--sidechain", windows(key),
                                      "--set", "Threshold=plain:-30", "--set", "Depth=plain:18"))
        given = read_wav(source)
        for channel in range(2):
            with self.subTest(channel=channel):
                self.assertAlmostEqual(level_db(played[channel], 0.05, 0.45), level_db(given[channel], 0.05, 0.45),
                                       delta=0.05)
                self.assertAlmostEqual(level_db(played[channel], 0.6, 0.95) - level_db(given[channel], 0.6, 0.95),
                                       -18, delta=0.2)
        # Without a key file the side-chain bus gets silence: nothing ducks.
        played = read_wav(self.render(module, "--in", windows(source), "--set", "Depth=plain:18"))
        self.assertAlmostEqual(level_db(played[0], 0.6, 0.95), level_db(given[0], 0.6, 0.95), delta=0.05)
        self.uninstall_and_check()

    def test_midi_effect(self):
        module, source = self.effect("midi-effect", 2, ['event input 0: "Midi In", main, 16 channels',
                                                        'audio input 0: "Stereo In", main, 2 channels',
                                                        'audio output 0: "Stereo Out", main, 2 channels'])
        write_wav(source, [tone(1.0, 441, 0.5), tone(1.0, 441, 0.5)])
        notes = self.folder / "notes.txt"
        notes.write_text("0.4 0.3 60 100\n")  # start, length (s), key, velocity
        played, given = read_wav(self.render(module, "--in", windows(source), "--notes", windows(notes))), read_wav(source)
        for channel in range(2):
            with self.subTest(channel=channel):
                self.assertLess(level_db(played[channel], 0.05, 0.35), -60, "the gate is open before the note")
                self.assertAlmostEqual(level_db(played[channel], 0.45, 0.65), level_db(given[channel], 0.45, 0.65),
                                       delta=0.2)
                self.assertLess(level_db(played[channel], 0.9, 1.0), -60, "the gate stays open after the note")
        self.uninstall_and_check()

    def test_instrument(self):
        module = self.make("instrument")
        self.assertBuses(module, ['event input 0: "Midi In", main, 16 channels',
                                  'audio output 0: "Stereo Out", main, 2 channels'])
        notes = self.folder / "notes.txt"
        notes.write_text("0.0 0.5 69 100\n")  # A4
        played = read_wav(self.render(module, "--notes", windows(notes), "--length", "2", "--rate", RATE))
        for channel in range(2):
            with self.subTest(channel=channel):
                self.assertGreater(level_db(played[channel], 0.1, 0.4), -30)
                self.assertAlmostEqual(frequency(played[channel], 0.1, 0.4), 440.0, delta=1.0)
                self.assertLess(level_db(played[channel], 1.8, 2.0), -60, "the note does not end")
        self.uninstall_and_check()

    def test_multi_out_instrument(self):
        module = self.make("multi-out-instrument")
        self.assertBuses(module, ['event input 0: "Midi In", main, 16 channels',
                                  'audio output 0: "Stereo Out", main, 2 channels',
                                  'audio output 1: "Aux 1", main, 2 channels',
                                  'audio output 2: "Aux 2", main, 2 channels'])
        notes = self.folder / "notes.txt"
        notes.write_text("0.0 0.3 48 100\n1.5 0.3 72 100\n")  # below and above the split (key 60)
        aux = self.folder / "auxiliary outputs.wav"
        main = read_wav(self.render(module, "--notes", windows(notes), "--length", "2.5", "--rate", RATE,
                                    "--aux-out", windows(aux)))
        auxiliary = read_wav(aux)
        self.assertEqual(len(auxiliary), 4)  # Aux 1 and Aux 2, two channels each
        for channel in range(2):
            with self.subTest(channel=channel):
                self.assertGreater(level_db(main[channel], 0.1, 0.25), -30)
                self.assertGreater(level_db(main[channel], 1.6, 1.75), -30)
                low, high = auxiliary[channel], auxiliary[2 + channel]
                self.assertAlmostEqual(level_db(low, 0.1, 0.25), level_db(main[channel], 0.1, 0.25), delta=0.1)
                self.assertLess(level_db(low, 1.6, 1.75), -60, "the upper note on Aux 1")
                self.assertAlmostEqual(level_db(high, 1.6, 1.75), level_db(main[channel], 1.6, 1.75), delta=0.1)
                self.assertLess(level_db(high, 0.1, 0.25), -60, "the lower note on Aux 2")
        self.uninstall_and_check()


if __name__ == "__main__":
    unittest.main(verbosity=2)
