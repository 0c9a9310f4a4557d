#!/usr/bin/env python3
"""The floors held on small trees of their own: the include check (check_floors.py) on planted
includes, and the libraries' declaration (cmake/Floors.cmake) on planted links."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.realpath(os.path.join(HERE, "..", "..", ".."))
CHECK = os.path.join(ROOT, "tools", "floors", "check_floors.py")

# The floors of the trees below: as the launcher's, cut down.
FLOORS = ["framework=0", "common=1", "detection=3", "runner=3", "ui=4", "launcher=6"]
CLEAN = {
    "framework/String.h": "",
    "common/Trace.h": '#include "framework/String.h"\n',
    "detection/CommandLine.h": '#include "common/Trace.h"\n#include "framework/String.h"\n',
    "runner/RunInstall.cpp": '#include "detection/CommandLine.h"\n#include "runner/RunInstall.h"\n',
    "runner/RunInstall.h": "",
    "ui/Choices.cpp": '#include "detection/CommandLine.h"\n#include <windows.h>\n',
    "launcher/Driver.cpp": '#include "runner/RunInstall.h"\n#include "ui/Choices.h"\n',
    # A folder's tests and benchmarks are programs of their own, on no floor.
    "detection/tests/RulesTest.cpp": '#include "launcher/Driver.h"\n#include "tests/support/X.h"\n',
    "detection/bench/Bench.cpp": '#include "ui/Choices.h"\n',
}


def write_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as source:
            source.write(text)


class IncludeCheckTest(unittest.TestCase):
    def check(self, planted):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {**CLEAN, **planted})
            run = subprocess.run([sys.executable, CHECK, root] + FLOORS, capture_output=True,
                                 text=True)
        return run.returncode, run.stdout

    def test_a_tree_whose_includes_run_down_passes(self):
        self.assertEqual(self.check({}), (0, ""))

    def test_each_planted_fault_fails_with_its_file_and_line(self):
        cases = [
            ("an include of launcher/ from detection/",
             {"detection/Survey.cpp": '#include "common/Trace.h"\n#include "launcher/Run.h"\n'},
             ["detection/Survey.cpp:2: detection/ (floor 3) includes launcher/Run.h (floor 6): "
              "an include runs up the floors"]),
            ("an include of ui/ from a header of detection/, spaced",
             {"detection/Rules.h": '  #  include "ui/Choices.h" // the offer\n'},
             ["detection/Rules.h:1: detection/ (floor 3) includes ui/Choices.h (floor 4): an "
              "include runs up the floors"]),
            ("an include of a folder that is on no floor",
             {"common/Path.cpp": '#include "tests/support/Recorder.h"\n'},
             ["common/Path.cpp:1: common/ (floor 1) includes tests/support/Recorder.h: tests/ "
              "is not a folder of the floors"]),
            ("a circle between two folders of one floor",
             {"detection/InstallRules.cpp": '#include "runner/RunInstall.h"\n'},
             ["a circle between folders of floor 3: detection/, runner/",
              "  detection/InstallRules.cpp:1: detection/ (floor 3) includes runner/RunInstall.h",
              "  runner/RunInstall.cpp:1: runner/ (floor 3) includes detection/CommandLine.h"]),
        ]
        for name, planted, lines in cases:
            with self.subTest(name):
                code, output = self.check(planted)
                self.assertEqual(code, 1)
                self.assertEqual(output.splitlines(), lines)

    def test_a_floor_given_wrong_is_refused(self):
        run = subprocess.run([sys.executable, CHECK, ROOT, "detection=three"],
                             capture_output=True, text=True)
        self.assertEqual(run.returncode, 2)
        self.assertIn("detection=three: not FOLDER=FLOOR", run.stderr)


class LibraryFloorsTest(unittest.TestCase):
    """A library that links a higher floor, or one of its floor not declared before it, stops the
    configuration."""

    def configure(self, declarations):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {
                "CMakeLists.txt": "cmake_minimum_required(VERSION 3.20)\n"
                                  "project(Floors LANGUAGES CXX)\n"
                                  f"include({ROOT}/cmake/Floors.cmake)\n" + declarations,
                "empty.cpp": "",
            })
            run = subprocess.run(["cmake", "-S", root, "-B", os.path.join(root, "build")],
                                 capture_output=True, text=True)
        return run.returncode, " ".join(run.stderr.split())

    def test_links_that_run_down_are_taken(self):
        code, errors = self.configure(
            "scrivo_floor_library(common_pure FLOOR 1)\n"
            "scrivo_floor_library(detection_pure FLOOR 3 USES common_pure)\n"
            "scrivo_floor_library(runner_pure FLOOR 3 USES detection_pure common_pure)\n"
            "target_sources(common_pure PRIVATE empty.cpp)\n"
            "target_sources(detection_pure PRIVATE empty.cpp)\n"
            "target_sources(runner_pure PRIVATE empty.cpp)\n")
        self.assertEqual((code, errors), (0, ""))

    def test_each_planted_link_stops_the_configuration(self):
        cases = [
            ("a link to a higher floor",
             "scrivo_floor_library(ui_pure FLOOR 4)\n"
             "scrivo_floor_library(detection_pure FLOOR 3 USES ui_pure)\n",
             "detection_pure (floor 3) uses ui_pure (floor 4): a library uses only libraries of "
             "its own floor or lower"),
            ("a circle on one floor: a link to one declared after it",
             "scrivo_floor_library(detection_pure FLOOR 3 USES runner_pure)\n"
             "scrivo_floor_library(runner_pure FLOOR 3 USES detection_pure)\n",
             "detection_pure (floor 3) uses runner_pure, which is not a library declared before "
             "it"),
        ]
        for name, declarations, error in cases:
            with self.subTest(name):
                code, errors = self.configure(declarations)
                self.assertNotEqual(code, 0)
                self.assertIn(error, errors)


if __name__ == "__main__":
    unittest.main()
