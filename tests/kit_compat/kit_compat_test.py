"""The installed qvcore package as vendors of each release build against it: a core written for kit
1.0 (the template of that release, its names without qvcore::) builds unchanged, with deprecation
warnings that name the migration; a project asking for kit 1.2 gets no global names, so names of
its own at global scope stay its own; a request for another major version is refused, naming the
version installed.

usage: kit_compat_test.py <build folder>   (run by ctest under scripts/test.sh)"""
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
MIGRATION = "add `using namespace qvcore;` after the includes (or write qvcore::), then ask find_package(qvcore 1.2)"


def run(*command, cwd=None):
    return subprocess.run([str(part) for part in command], cwd=cwd, capture_output=True, text=True)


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

    def test_a_core_written_for_kit_1_0_builds_unchanged_with_the_migration_named(self):
        source = self.scratch / "kit 1.0 core"
        shutil.copytree(HERE / "kit_1_0_core", source)
        configured, built = self.build(source, "kit 1.0 core build")
        self.assertEqual(configured.returncode, 0, configured.stdout + configured.stderr)
        self.assertIn("CMake Deprecation Warning", configured.stderr)
        self.assertIn("so the kit's names are also given without qvcore::", " ".join(configured.stderr.split()))
        self.assertEqual(built.returncode, 0, built.stdout + built.stderr)
        self.assertTrue((self.scratch / "kit 1.0 core build" / "my_tremolo.dll").is_file())
        warnings = built.stdout + built.stderr
        self.assertIn("is deprecated: the kit's names live in namespace qvcore since kit 1.1: " + MIGRATION, warnings)
        self.assertNotIn("error", warnings.lower())

    def test_the_one_line_migration_builds_before_the_version_is_asked_for(self):
        # `using namespace qvcore;` after the includes of each source, find_package still unversioned.
        source = self.scratch / "kit 1.0 core migrated"
        shutil.copytree(HERE / "kit_1_0_core", source)
        for path in (source / "src").glob("*.cpp"):
            lines = path.read_text().splitlines(keepends=True)
            last_include = max(i for i, line in enumerate(lines) if line.startswith("#include"))
            lines.insert(last_include + 1, "using namespace qvcore;\n")
            path.write_text("".join(lines))
        configured, built = self.build(source, "kit 1.0 core migrated build")
        self.assertEqual(configured.returncode, 0, configured.stdout + configured.stderr)
        self.assertEqual(built.returncode, 0, built.stdout + built.stderr)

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
