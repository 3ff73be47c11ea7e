"""Cores are linked page-aligned (file and section alignment 4096), so that a loader maps them
instead of copying them section by section: the cores of this tree, the module, and a core a
vendor builds with the installed qvcore package.

usage: page_alignment_test.py <build folder>   (run by ctest under scripts/test.sh)"""
import pathlib
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[1]
BUILD = pathlib.Path(sys.argv.pop(1) if len(sys.argv) > 1 else ROOT / "build")
PAGE = 4096


def alignments(image):
    """(FileAlignment, SectionAlignment) from a 64-bit PE image's optional header."""
    data = pathlib.Path(image).read_bytes()
    if data[:2] != b"MZ":
        raise ValueError("%s: no MZ header" % image)
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise ValueError("%s: no PE signature" % image)
    optional = pe + 4 + 20  # after the signature and the COFF file header
    magic = struct.unpack_from("<H", data, optional)[0]
    if magic != 0x20B:
        raise ValueError("%s: not a PE32+ image (magic 0x%x)" % (image, magic))
    section_alignment, file_alignment = struct.unpack_from("<II", data, optional + 32)
    return file_alignment, section_alignment


class PageAlignment(unittest.TestCase):
    def assertPageAligned(self, image):
        self.assertTrue(image.is_file(), "%s was not built" % image)
        file_alignment, section_alignment = alignments(image)
        self.assertEqual((file_alignment, section_alignment), (PAGE, PAGE),
                         "%s: file alignment 0x%x, section alignment 0x%x" % (image.name, file_alignment, section_alignment))

    def test_the_cores_of_the_tree_and_the_module_are_page_aligned(self):
        bin_folder = BUILD / "bin"
        for name in ("demo_effect.dll", "demo_synth.dll", "test_core.dll", "broken_core.dll", "bench_core.dll",
                     "template_core.dll", "template_instrument.dll", "QvHook.vst3"):
            with self.subTest(name):
                self.assertPageAligned(bin_folder / name)

    def test_a_program_keeps_the_linkers_alignment(self):
        # Only libraries link page-aligned; the check above would pass on any image otherwise.
        file_alignment, _ = alignments(BUILD / "bin" / "qvhost.exe")
        self.assertNotEqual(file_alignment, PAGE)

    def test_a_core_built_with_the_installed_package_is_page_aligned(self):
        scratch = pathlib.Path(tempfile.mkdtemp(prefix="qv page alignment."))
        try:
            prefix = scratch / "qvcore"
            installed = subprocess.run(["cmake", "--install", str(BUILD), "--prefix", str(prefix)],
                                       capture_output=True, text=True)
            self.assertEqual(installed.returncode, 0, installed.stdout + installed.stderr)
            source = scratch / "core"
            source.mkdir()
            (source / "CMakeLists.txt").write_text(
                "cmake_minimum_required(VERSION 3.25)\n"
                "project(Vendor LANGUAGES CXX)\n"
                "find_package(qvcore 1.2 REQUIRED)\n"
                "add_library(vendor_core SHARED core.cpp)\n"
                "set_target_properties(vendor_core PROPERTIES PREFIX \"\")\n"
                "target_link_libraries(vendor_core PRIVATE qvcore::qvcore)\n")
            (source / "core.cpp").write_text(
                '#include "qvcore/kit/core_dispatch.h"\n'
                'extern "C" __declspec(dllexport) int32_t PluginCoreCallback(int32_t, int32_t, uint32_t, void*, void*)\n'
                "{ return 1; }\n")
            build = scratch / "build"
            for command in (["cmake", "-S", str(source), "-B", str(build), "-DCMAKE_PREFIX_PATH=" + str(prefix),
                             "-DCMAKE_TOOLCHAIN_FILE=" + str(prefix / "lib/cmake/qvcore/mingw-w64-x86_64.cmake")],
                            ["cmake", "--build", str(build)]):
                done = subprocess.run(command, capture_output=True, text=True)
                self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
            self.assertPageAligned(build / "vendor_core.dll")
        finally:
            shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    unittest.main(verbosity=2)
