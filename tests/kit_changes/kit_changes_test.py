"""A kit change reaches the changelog: the kit as it stands either is the last release's (its
manifest) or the changelog's "## Unreleased" section names each change; and the check fails on
a copy of the kit with a header, the installer's records or the state format changed and no
entry, and passes once an entry names them; an entry covers a change only by the whole name of
what changed (a header's file name, a tool's option or command), never by a longer name that holds
it or by the tool's name alone.

usage: kit_changes_test.py <built programs folder>   (run by ctest under scripts/test.sh)"""
import pathlib
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import kit_manifest  # noqa: E402

PROGRAMS = pathlib.Path(sys.argv.pop(1) if len(sys.argv) > 1 else kit_manifest.ROOT / "build" / "bin")
RELEASED_CHANGELOG = "# Changelog\n\n## 1.2.0\n\n- what 1.2.0 gave\n"


class KitChanges(unittest.TestCase):
    def test_every_change_since_the_last_release_is_in_the_changelog(self):
        found = kit_manifest.problems(kit_manifest.ROOT, PROGRAMS, kit_manifest.MANIFEST,
                                      kit_manifest.ROOT / "CHANGELOG.md")
        self.assertEqual(found, [], "\n".join(found))

    def kit_copy(self):
        """The parts of the kit the manifest reads, copied, with a manifest recorded from them."""
        root = pathlib.Path(tempfile.mkdtemp(prefix="qv kit changes."))
        self.addCleanup(shutil.rmtree, root, True)
        for part in ["include/qvcore", "tools/package/installer_script.py", "scripts/package.sh",
                     "src/hook/state_blob.cpp", "src/hook/state_blob.h"]:
            source, target = kit_manifest.ROOT / part, root / part
            target.parent.mkdir(parents=True, exist_ok=True)
            (shutil.copytree if source.is_dir() else shutil.copyfile)(source, target)
        manifest = root / "release_manifest.txt"
        manifest.write_text("\n".join("%s %s" % item for item in kit_manifest.fingerprints(root, PROGRAMS).items()))
        return root, manifest

    def test_a_change_without_an_entry_fails_naming_it_and_passes_with_one(self):
        root, manifest = self.kit_copy()
        changelog = root / "CHANGELOG.md"
        changelog.write_text(RELEASED_CHANGELOG)
        self.assertEqual(kit_manifest.problems(root, PROGRAMS, manifest, changelog), [])

        header = root / "include/qvcore/process_records.h"
        header.write_text(header.read_text().replace("kMaxProcessBuses = 16", "kMaxProcessBuses = 32"))
        script = root / "tools/package/installer_script.py"
        script.write_text(script.read_text().replace('"Installed"', '"Installed Files"'))
        state = root / "src/hook/state_blob.cpp"
        state.write_text(state.read_text() + "\n// a field more\n")
        (root / "include/qvcore/new_records.h").write_text("#pragma once\n")
        found = kit_manifest.problems(root, PROGRAMS, manifest, changelog)
        self.assertEqual([line.split(" since ")[0] for line in found],
                         ["header qvcore/new_records.h added", "header qvcore/process_records.h changed",
                          "installer records changed", "state format changed"])

        # An entry elsewhere than under Unreleased does not count.
        changelog.write_text(RELEASED_CHANGELOG + "- process_records.h, installer records, state format\n")
        self.assertEqual(len(kit_manifest.problems(root, PROGRAMS, manifest, changelog)), 4)
        changelog.write_text("# Changelog\n\n## Unreleased\n\n- `process_records.h`: 32 buses. `new_records.h`.\n"
                             "- The installer records its files under another key (installer records).\n"
                             "- The state format has a field more.\n\n" + RELEASED_CHANGELOG.split("\n\n", 1)[1])
        self.assertEqual(kit_manifest.problems(root, PROGRAMS, manifest, changelog), [])

    def test_an_entry_covers_a_header_only_by_its_whole_name(self):
        recorded, current = {"header qvcore/version.h": "1"}, {"header qvcore/version.h": "2"}
        for entry, covered in (("- `qvcore/product_version.h`: a field more.", False),
                               ("- `product_version.h`, `version_info.h`, `kit/version.hpp`.", False),
                               ("- `qvcore/version.h`: 1.3.", True),
                               ("- The version header (version.h).", True),
                               ("- the major version in kit/version.h, then", True)):
            with self.subTest(entry):
                self.assertEqual(kit_manifest.uncovered(recorded, current, entry) == [], covered)

    # A tool's usage text as the tools print theirs: usage lines of commands with their options,
    # continuation lines below them, and each option with its own lines.
    USAGE = ("usage:\n"
             "  qvhost scan <module>\n"
             "  qvhost render <module> --out out.wav [--in in.wav] [render options]\n"
             "  qvhost check-core <core.dll> [--config TEXT] [--save-states DIR]\n"
             "                         DIR keeps states of each build\n"
             "render options:\n"
             "  --block N              block size in samples (default 512)\n"
             "  --core-file F          a file of the core's\n"
             "  --playing, --stopped   host transport state (default playing)\n")

    def changed(self, old, new):
        recorded, current = (kit_manifest.tool_subjects("qvhost", text) for text in (old, new))
        return sorted(s for s in set(recorded) | set(current) if recorded.get(s) != current.get(s)), recorded, current

    def test_a_tool_change_is_covered_by_the_option_or_command_it_changes(self):
        cases = [  # what changes in the usage text, the subjects that change, entries that cover them or not
            ("block size in samples (default 512)", "block size in samples (default 256)",
             ["tool qvhost option --block"],
             ["- `qvhost render --block`: 256 by default.", "- qvhost --block N, for a smaller block."],
             ["- qvhost renders in smaller blocks.", "- `--block-size`", "- the render's block"]),
            ("[--config TEXT] [--save-states DIR]", "[--config TEXT] [--hook-config TEXT] [--save-states DIR]",
             ["tool qvhost option --hook-config"],
             ["- `qvhost check-core --hook-config TEXT`"], ["- qvhost check-core takes a product's configuration"]),
            ("DIR keeps states of each build", "DIR keeps states of each build that passed",
             ["tool qvhost command check-core"],
             ["- check-core keeps states only when every check passed"], ["- qvhost keeps fewer states"]),
            ("qvhost scan <module>", "qvhost scan <module> [--classes]",
             ["tool qvhost option --classes"], ["- `qvhost scan --classes`"], ["- scan lists classes (qvhost)"]),
            ("a file of the core's", "a file or folder of the core's",
             ["tool qvhost option --core-file"], ["- `--core-file` takes a folder"], ["- `--core` takes a folder"]),
            ("host transport state", "the host's transport state",
             ["tool qvhost option --playing", "tool qvhost option --stopped"], ["- `--playing` and `--stopped`"],
             ["- `--playing`: the host's state"]),
            ("render options:", "render options (also for state load):",
             ["tool qvhost options"], ["- qvhost state load takes the render options"], ["- render and state load"]),
        ]
        for old, new, subjects, covering, not_covering in cases:
            with self.subTest(new):
                self.assertIn(old, self.USAGE)
                changed, recorded, current = self.changed(self.USAGE, self.USAGE.replace(old, new))
                self.assertEqual(changed, subjects)
                for entry in covering:
                    self.assertEqual(kit_manifest.uncovered(recorded, current, entry), [], entry)
                for entry in not_covering:
                    self.assertNotEqual(kit_manifest.uncovered(recorded, current, entry), [], entry)


if __name__ == "__main__":
    unittest.main(verbosity=2)
