"""The installed qvcore package as vendors of each release build against it: a core written for kit
1.0 (the template of that release, its names without qvcore::) builds unchanged with CMake and with
one compiler line and -I, with a C source beside it and a header that forward-declares a kit record;
a project of kit 1.1 (its sources already `using namespace qvcore;`) is told the one step left, once,
and builds without a warning once it asks for 1.2; a build asking for kit 1.2 (CMake's version or
the macro) gets no global names, so names of its own at global scope stay its own; a request for
another major version is refused, naming the version installed.

usage: kit_compat_test.py <build folder>   (run by ctest under scripts/test.sh)"""
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[1]
BUILD = pathlib.Path(sys.argv.pop(1) if len(sys.argv) > 1 else ROOT / "build")
VERSION = dict(re.findall(r"#define QVCORE_VERSION_(\w+) (\d+)", (ROOT / "include/qvcore/version.h").read_text()))
INSTALLED_VERSION = "%s.%s.%s" % (VERSION["MAJOR"], VERSION["MINOR"], VERSION["PATCH"])
CXX = "x86_64-w64-mingw32-g++-posix"
ASK_FOR_1_2 = "find_package(qvcore 1.2)"


def run(*command, cwd=None):
    # The compiler's messages in plain ASCII quotes, whatever the caller's locale.
    return subprocess.run([str(part) for part in command], cwd=cwd, capture_output=True, text=True,
                          env=dict(os.environ, LC_ALL="C"))


class KitCompatibility(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # A quote, a space and a '$' in the folder, as a vendor's may have.
        cls.scratch = pathlib.Path(tempfile.mkdtemp(prefix="qv kit's $compat."))
        cls.prefix = cls.scratch / "qvcore"
        installed = run("cmake", "--install", BUILD, "--prefix", cls.prefix)
        if installed.returncode != 0:
            raise RuntimeError("cmake --install failed:\n" + installed.stdout + installed.stderr)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def build(self, source, name):
        build = self.scratch / name
        configured = run("cmake", "-S", source, "-B", build, "-DCMAKE_PREFIX_PATH=" + str(self.prefix))
        built = run("cmake", "--build", build) if configured.returncode == 0 else None
        return configured, built

    def project(self, name, cmake_version, source_text):
        folder = self.scratch / name
        folder.mkdir()
        version = (" " + cmake_version) if cmake_version else ""
        (folder / "CMakeLists.txt").write_text(
            "cmake_minimum_required(VERSION 3.25)\n"
            "set(CMAKE_TOOLCHAIN_FILE \"%s\")\n"
            "project(Vendor LANGUAGES CXX)\n"
            "find_package(qvcore%s REQUIRED)\n"
            "add_library(vendor_core SHARED core.cpp)\n"
            "target_link_libraries(vendor_core PRIVATE qvcore::qvcore)\n"
            % (self.prefix / "lib/cmake/qvcore/mingw-w64-x86_64.cmake", version))
        (folder / "core.cpp").write_text(source_text)
        return folder

    def kit_1_0_core(self, name):
        source = self.scratch / name
        shutil.copytree(HERE / "kit_1_0_core", source)
        return source

    def edit(self, path, old, new):
        text = path.read_text()
        self.assertIn(old, text)
        path.write_text(text.replace(old, new, 1))

    def one_line(self, *arguments, cwd):
        # The way kit 1.0 allowed a core to be built: no CMake, the kit's headers by -I.
        return run(CXX, "-std=c++17", "-Wall", "-Wextra", "-I" + str(self.prefix / "include"), *arguments, cwd=cwd)

    @staticmethod
    def deprecation_warnings(configured):
        return configured.stderr.count("CMake Deprecation Warning")

    def test_a_core_written_for_kit_1_0_builds_unchanged_with_cmake_and_is_told_the_step(self):
        source = self.kit_1_0_core("kit 1.0 core")
        configured, built = self.build(source, "kit 1.0 core build")
        self.assertEqual(configured.returncode, 0, configured.stdout + configured.stderr)
        self.assertEqual(self.deprecation_warnings(configured), 1, configured.stderr)
        said = " ".join(configured.stderr.split())
        self.assertIn("so the kit's names are also given without qvcore::", said)
        self.assertIn(ASK_FOR_1_2, said)
        self.assertEqual(built.returncode, 0, built.stdout + built.stderr)
        self.assertTrue((self.scratch / "kit 1.0 core build" / "my_tremolo.dll").is_file())
        self.assertNotIn("error", (built.stdout + built.stderr).lower())

    def test_a_core_written_for_kit_1_0_builds_with_one_compiler_line_unless_it_asks_for_1_2(self):
        source = self.kit_1_0_core("kit 1.0 core one line")
        sources = sorted(str(path) for path in (source / "src").glob("*.cpp"))
        line = ["-shared", "-static", "-static-libgcc", "-static-libstdc++", *sources, "-o", "my_tremolo.dll"]
        built = self.one_line(*line, cwd=source)
        self.assertEqual(built.returncode, 0, built.stderr)
        self.assertTrue((source / "my_tremolo.dll").is_file())
        self.assertNotIn("error", built.stderr.lower())
        self.assertIn("-DQVCORE_REQUESTED_VERSION=10200 to have them in namespace qvcore only", built.stderr)
        # Asking for 1.2 by the macro leaves the names in the namespace, where kit 1.0's core no
        # longer finds them.
        asked = self.one_line("-DQVCORE_REQUESTED_VERSION=10200", *line, cwd=source)
        self.assertNotEqual(asked.returncode, 0)
        self.assertRegex(asked.stderr, r"'CoreDescription' was not declared in this scope; did you mean "
                                       r"'qvcore::CoreDescription'")
        self.assertNotIn("to have them in namespace qvcore only", asked.stderr)

    def test_a_kit_1_0_project_builds_a_c_source_and_a_header_forward_declaring_a_record(self):
        source = self.kit_1_0_core("kit 1.0 core with C")
        for name in ("gain_table.c", "peak_meter.h", "peak_meter.cpp"):
            shutil.copy(HERE / "kit_1_0_additions" / name, source / "src" / name)
        cmake_lists = source / "CMakeLists.txt"
        self.edit(cmake_lists, "project(MyTremolo LANGUAGES CXX)", "project(MyTremolo LANGUAGES C CXX)")
        self.edit(cmake_lists, "src/tremolo.cpp)", "src/tremolo.cpp src/gain_table.c src/peak_meter.cpp)")
        configured, built = self.build(source, "kit 1.0 core with C build")
        self.assertEqual(configured.returncode, 0, configured.stdout + configured.stderr)
        self.assertEqual(built.returncode, 0, built.stdout + built.stderr)
        self.assertTrue((self.scratch / "kit 1.0 core with C build" / "my_tremolo.dll").is_file())
        # Without CMake the names come with the kit's headers: a source that includes them first.
        compiled = self.one_line("-c", HERE / "kit_1_0_additions" / "forward_declaration_after_kit.cpp",
                                 "-o", "forward.o", cwd=self.scratch)
        self.assertEqual(compiled.returncode, 0, compiled.stderr)

    def test_a_record_forward_declared_ahead_of_the_kit_with_one_compiler_line_and_no_version(self):
        # A record has one home, qvcore, and the global name refers to it. A header written as the
        # guide and kit 1.1 teach declares the record there, ahead of the kit's headers or after
        # them; it must keep building in a build that asks for no version. Kit 1.0's header,
        # declaring it at global scope ahead of the kit, builds once the line puts the kit's names
        # first, as the package does for CMake.
        declared = ("namespace qvcore { struct ProcessRecord; }\n"
                    "float PeakOfBlock(const qvcore::ProcessRecord& block);\n")
        kit = '#include "qvcore/process_records.h"\n'
        defined = ("float PeakOfBlock(const qvcore::ProcessRecord& block) { return float(block.frameCount); }\n"
                   "float PeakOfGlobal(const ProcessRecord& block) { return PeakOfBlock(block); }\n")
        folder = self.scratch / "forward declarations"
        folder.mkdir()
        shutil.copy(HERE / "kit_1_0_additions" / "peak_meter.h", folder / "peak_meter.h")
        cases = [
            ("in namespace qvcore, ahead of the kit", declared + kit + defined, []),
            ("in namespace qvcore, after the kit", kit + declared + defined, []),
            ("kit 1.0's, ahead of the kit, the kit's names first on the line",
             (HERE / "kit_1_0_additions" / "peak_meter.cpp").read_text(), ["-include", "qvcore/global_names.h"]),
        ]
        for name, text, options in cases:
            with self.subTest(name):
                (folder / "core.cpp").write_text(text)
                compiled = self.one_line(*options, "-c", "core.cpp", "-o", "core.o", cwd=folder)
                self.assertEqual(compiled.returncode, 0, compiled.stderr)
                self.assertNotIn("error", compiled.stderr.lower())

    def test_a_kit_1_1_project_is_told_the_one_step_left_and_builds_without_a_warning_after_it(self):
        # Kit 1.1's migration done, as that kit (names in namespace qvcore only) needed: `using
        # namespace qvcore;` after the includes of each source and header, find_package still asking
        # for no version.
        source = self.kit_1_0_core("kit 1.1 core")
        for path in sorted((source / "src").glob("*.[ch]*")):
            lines = path.read_text().splitlines(keepends=True)
            last_include = max(i for i, line in enumerate(lines) if line.startswith("#include"))
            lines.insert(last_include + 1, "using namespace qvcore;\n")
            path.write_text("".join(lines))
        configured, built = self.build(source, "kit 1.1 core build")
        self.assertEqual(configured.returncode, 0, configured.stdout + configured.stderr)
        self.assertEqual(built.returncode, 0, built.stdout + built.stderr)
        self.assertEqual(self.deprecation_warnings(configured), 1, configured.stderr)
        said = " ".join(configured.stderr.split())
        self.assertIn(ASK_FOR_1_2, said)
        self.assertNotIn("using namespace", said)
        self.assertNotIn("warning", (built.stdout + built.stderr).lower())
        self.assertNotIn("#pragma message", built.stdout + built.stderr)  # said once, by CMake
        # The step: ask for 1.2 in CMakeLists.txt.
        self.edit(source / "CMakeLists.txt", "find_package(qvcore REQUIRED)", "find_package(qvcore 1.2 REQUIRED)")
        configured, built = self.build(source, "kit 1.2 core build")
        self.assertEqual(configured.returncode, 0, configured.stdout + configured.stderr)
        self.assertEqual(built.returncode, 0, built.stdout + built.stderr)
        self.assertNotIn("warning", (configured.stderr + built.stdout + built.stderr).lower())

    def test_the_new_make_product_sh_over_a_kit_1_1_project_names_the_line_its_cmakelists_needs(self):
        # As the changelog of 1.2 says: copy the new make-product.sh over the project's. The
        # project's CMakeLists.txt still writes qvcore-tools.sh itself, as kit 1.1's did.
        source = self.kit_1_0_core("kit 1.1 project, new make-product.sh")
        shutil.copy(self.prefix / "share/qvcore/templates/core/make-product.sh", source / "make-product.sh")
        configured, built = self.build(source, "kit 1.1 project build")
        self.assertEqual(built.returncode, 0, configured.stderr + built.stdout + built.stderr)
        build = self.scratch / "kit 1.1 project build"
        made = run("bash", source / "make-product.sh", build, cwd=source)
        self.assertEqual(made.returncode, 1, made.stdout + made.stderr)
        self.assertNotIn("unbound variable", made.stderr)
        self.assertIn("\n  qvcore_write_product_tools()\n", made.stderr)
        self.assertIn("CMakeLists.txt", made.stderr)
        # The line added where the message says: the script goes on into the package's steps, which
        # read its options (an unknown one stops it there, before Wine or the core are touched).
        cmake_lists = source / "CMakeLists.txt"
        text = cmake_lists.read_text()
        start = text.index("file(WRITE ${CMAKE_BINARY_DIR}/qvcore-tools.sh")
        cmake_lists.write_text(text[:start] + "qvcore_write_product_tools()\n")
        configured, built = self.build(source, "kit 1.1 project build")
        self.assertEqual(built.returncode, 0, configured.stderr + built.stdout + built.stderr)
        made = run("bash", source / "make-product.sh", "--no-such-option", build, cwd=source)
        self.assertEqual(made.returncode, 2, made.stdout + made.stderr)
        self.assertIn("unknown option --no-such-option", made.stderr)

    def test_a_project_asking_for_kit_1_2_keeps_its_own_global_names(self):
        folder = self.project("own names", "1.2", (
            '#include "qvcore/core_description.h"\n'
            '#include "qvcore/kit/core_dispatch.h"\n'
            "struct CoreDescription { int mine; };  // the vendor's own\n"
            "static_assert(sizeof(CoreDescription) == sizeof(int));\n"
            "static_assert(sizeof(qvcore::CoreDescription) == 9436);\n"))
        configured, built = self.build(folder, "own names build")
        self.assertEqual(configured.returncode, 0, configured.stdout + configured.stderr)
        self.assertNotIn("Deprecation", configured.stderr)
        self.assertEqual(built.returncode, 0, built.stdout + built.stderr)
        self.assertNotIn("deprecated", built.stdout + built.stderr)
        # The same by the macro, with one compiler line; a version above this kit's is refused.
        compiled = self.one_line("-DQVCORE_REQUESTED_VERSION=10200", "-c", folder / "core.cpp", "-o", "core.o",
                                 cwd=folder)
        self.assertEqual(compiled.returncode, 0, compiled.stderr)
        self.assertEqual(compiled.stderr, "")
        above = "%d%02d00" % (int(VERSION["MAJOR"]), int(VERSION["MINOR"]) + 1)
        refused = self.one_line("-DQVCORE_REQUESTED_VERSION=" + above, "-c", folder / "core.cpp", "-o", "core.o",
                                cwd=folder)
        self.assertNotEqual(refused.returncode, 0)
        self.assertIn("QVCORE_REQUESTED_VERSION asks for a kit version these headers are not", refused.stderr)

    def test_kit_1_names_and_versions_are_compared_by_find_package(self):
        older = self.project("asks 1.0", "1.0", '#include "qvcore/version.h"\n'
                             "static_assert(QVCORE_VERSION_MAJOR == 1 && QVCORE_VERSION_MINOR >= 2);\n")
        configured, built = self.build(older, "asks 1.0 build")
        self.assertEqual(configured.returncode, 0, configured.stdout + configured.stderr)
        self.assertEqual(built.returncode, 0, built.stdout + built.stderr)
        for refused in ("2", "0.9", "1.%d" % (int(VERSION["MINOR"]) + 1)):
            with self.subTest(refused):
                folder = self.project("asks " + refused, refused, "")
                configured, _ = self.build(folder, "asks %s build" % refused)
                self.assertNotEqual(configured.returncode, 0)
                text = " ".join(configured.stderr.split())
                self.assertIn('compatible with requested version "%s"' % refused, text)
                self.assertIn("version: " + INSTALLED_VERSION, text)

    def test_the_changelog_is_installed_with_the_package_and_names_this_version(self):
        changelog = (self.prefix / "share/qvcore/CHANGELOG.md").read_text()
        self.assertEqual(changelog, (ROOT / "CHANGELOG.md").read_text())
        self.assertRegex(changelog, r"(?m)^## " + re.escape(INSTALLED_VERSION) + r"\b")


if __name__ == "__main__":
    unittest.main(verbosity=2)
