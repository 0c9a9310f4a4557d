#!/usr/bin/env python3
"""The fault check: plants each one-line fault of the given lists, one at a time, in a copy of
the tree, builds the copy and runs the test suite against it, and tells which faults no test
caught. Started through faultcheck.sh, which documents its options.

A fault list holds one block per fault, blocks separated by a blank line, lines starting with
"#" ignored:

    file: launcher/Sequencing.cpp
    find: if (started) {
    replace: if (!started) {
    breaks: a started package is taken for one that failed

"find" is text that occurs exactly once in the file (on one line; it may be part of a line),
"replace" takes its place, "breaks" says what a user or the machine would notice.

With --mutants N the faults are also made by rule from the lines a change touched (mutants.py):
N of them drawn with a seed, each a fault as above.
"""
import argparse
import fcntl
import hashlib
import json
import os
import queue
import re
import shutil
import signal
import subprocess
import sys
import threading
import time

import mutants as mutation

KEYS = ("file", "find", "replace", "breaks")
# The builds of the tree, in the order their tests run: the native one is over in a second.
BUILDS = ("build/native", "build/win")
BASELINE_TIMEOUT_S = 1800
# ctest's line for a finished test: "12/92 Test #81: name ......   Passed   18.12 sec".
RESULT_LINE = re.compile(r"^\s*\d+/\d+ Test\s+#(\d+): .*?[ .](Passed|\*\*\*\w+(?:: \w+)?|Not Run)\b.*?"
                         r"([\d.]+) sec$")
LISTED_TEST = re.compile(r"^\s*Test\s+#(\d+): (.*)$")


class Fault:
    def __init__(self, number, origin):
        self.number = number
        self.origin = origin  # "list:line" of the block's first line
        self.fields = {}
        self.refusal = None
        self.mutant = None  # the rule's mutant the fault was made from, if it was

    def __getattr__(self, key):
        if key in KEYS:
            return self.fields.get(key, "")
        raise AttributeError(key)

    def title(self):
        return f"{self.file}: {self.breaks}"


def read_lists(paths):
    """Every block of the lists, numbered in order across them; a malformed block is a fault
    with its refusal."""
    faults = []
    for path in paths:
        with open(path, encoding="utf-8") as listing:
            lines = listing.read().splitlines()
        block = None
        for index, line in enumerate(lines, 1):
            if line.startswith("#"):
                continue
            if not line.strip():
                block = None
                continue
            if block is None:
                block = Fault(len(faults) + 1, f"{path}:{index}")
                faults.append(block)
            key, colon, value = line.partition(":")
            if not colon or key not in KEYS:
                block.refusal = block.refusal or f"line {index} is not one of {', '.join(KEYS)}"
                continue
            if key in block.fields:
                block.refusal = block.refusal or f"line {index} gives '{key}' a second time"
                continue
            # One blank after the colon separates; whatever follows is the text.
            block.fields[key] = value[1:] if value.startswith(" ") else value
        for fault in faults:
            missing = [key for key in KEYS if key not in fault.fields]
            if missing and not fault.refusal:
                fault.refusal = "no " + ", no ".join(missing)
    return faults


def occurrences(text, part):
    count, start = 0, text.find(part)
    while start != -1:
        count += 1
        start = text.find(part, start + 1)
    return count


def check_fault(fault, root, tree_files):
    """Refuses a fault that cannot be planted exactly as written."""
    if fault.refusal:
        return
    relative = os.path.normpath(fault.file)
    if relative not in tree_files:
        fault.refusal = f"{fault.file} is not a file of the tree"
        return
    if not fault.find:
        fault.refusal = "the find text is empty"
        return
    if fault.find == fault.replace:
        fault.refusal = "the replacement is the find text itself"
        return
    if not fault.breaks.strip():
        fault.refusal = "it does not say what it breaks"
        return
    with open(os.path.join(root, relative), "rb") as source:
        count = occurrences(source.read(), fault.find.encode("utf-8"))
    if count != 1:
        fault.refusal = f"the find text occurs {count} times in {fault.file}, not once"


def tree_files(root):
    """The files of the working tree that git knows or would add, build folders left out."""
    listing = subprocess.run(["git", "-C", root, "ls-files", "-z", "--cached", "--others",
                              "--exclude-standard"], check=True, capture_output=True).stdout
    names = {os.path.normpath(name) for name in listing.decode().split("\0") if name}
    return {name for name in names if os.path.isfile(os.path.join(root, name))}


def sync_copy(root, files, copy, manifest):
    """Makes the copy hold exactly the tree's files. A file whose content is unchanged keeps its
    time, so the copy's builds stay incremental; a file copied before and gone from the tree
    goes from the copy (the manifest lists what was copied)."""
    for name in sorted(files):
        source, target = os.path.join(root, name), os.path.join(copy, name)
        if os.path.isfile(target) and same_content(source, target):
            continue
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copy2(source, target)
    if os.path.isfile(manifest):
        with open(manifest) as listing:
            for name in set(json.load(listing)) - files:
                if os.path.isfile(os.path.join(copy, name)):
                    os.remove(os.path.join(copy, name))
    with open(manifest, "w") as listing:
        json.dump(sorted(files), listing)


def same_content(first, second):
    if os.path.getsize(first) != os.path.getsize(second):
        return False
    with open(first, "rb") as a, open(second, "rb") as b:
        return a.read() == b.read()


def tree_digest(copy, files, regex):
    digest = hashlib.sha256(f"regex {regex}\n".encode())
    for name in sorted(files):
        digest.update(name.encode() + b"\0")
        with open(os.path.join(copy, name), "rb") as source:
            digest.update(hashlib.sha256(source.read()).digest())
    return digest.hexdigest()


def duration(seconds):
    seconds = int(round(seconds))
    if seconds < 60:
        return f"{seconds} s"
    if seconds < 3600:
        return f"{seconds // 60} min {seconds % 60} s"
    return f"{seconds // 3600} h {seconds % 3600 // 60} min"


def say(text=""):
    print(text, flush=True)


class Stopped(Exception):
    """The check was asked to end while a fault's tests ran in another thread."""


class Checker:
    def __init__(self, args, copy, work, label=""):
        self.args = args
        self.copy = copy
        self.label = label  # tells the copy's own logs apart
        self.logs = os.path.join(work, "logs")
        self.baseline_file = os.path.join(work, "baseline.json")
        self.excluded = set()  # tests that fail without any fault
        self.timeout = args.timeout
        self.running = None  # the ctest process being watched
        self.stopping = False
        os.makedirs(self.logs, exist_ok=True)

    def stop(self):
        """From another thread: ends the tests running and lets no more start."""
        self.stopping = True
        process = self.running
        if process is not None and process.poll() is None:
            end_group(process.pid)

    # --- building ------------------------------------------------------------------------

    def build_clean(self):
        log = os.path.join(self.logs, f"build{self.label}.log")
        with open(log, "w") as output:
            built = subprocess.run(["./scripts/build.sh"], cwd=self.copy, stdout=output,
                                   stderr=subprocess.STDOUT).returncode == 0
        if not built:
            say(first_errors(log))
            sys.exit(f"faultcheck: the copy of the tree at {self.copy} does not build without a "
                     f"fault; see {log}")

    def build(self, log):
        with open(log, "w") as output:
            for build in BUILDS:
                if subprocess.run(["cmake", "--build", build, "-j", str(os.cpu_count())],
                                  cwd=self.copy, stdout=output,
                                  stderr=subprocess.STDOUT).returncode != 0:
                    return False
        return True

    def objects_made_from(self, path):
        """The objects (and their dependency files) that the compiler made from path or from a
        file including it, found through the dependency files beside them."""
        target = os.path.join(self.copy, path)
        made = []
        for build in BUILDS:
            for folder, subfolders, names in os.walk(os.path.join(self.copy, build)):
                # The Wine prefixes and the test records hold no objects, and many files.
                subfolders[:] = [sub for sub in subfolders
                                 if not sub.startswith("wine-template") and sub != "Testing"]
                for name in names:
                    if not name.endswith(".d"):
                        continue
                    depfile = os.path.join(folder, name)
                    with open(depfile, errors="replace") as dependencies:
                        tokens = dependencies.read().replace("\\\n", " ").split()
                    if target in tokens and os.path.isfile(depfile[:-2]):
                        made.append(depfile[:-2])
        return made

    def only_compiled(self, path):
        """Whether nothing but the compiler reads the file: a source, or a header that no
        resource script includes."""
        if path.endswith((".cpp", ".c")):
            return True
        if not path.endswith(".h"):
            return False
        name = os.path.basename(path).encode()
        for folder, subfolders, names in os.walk(self.copy):
            if folder == self.copy:
                subfolders[:] = [sub for sub in subfolders if not sub.startswith("build")]
            for script in names:
                if script.endswith(".rc"):
                    with open(os.path.join(folder, script), "rb") as resources:
                        if name in resources.read():
                            return False
        return True

    # --- tests ---------------------------------------------------------------------------

    def listed_tests(self, build):
        command = ["ctest", "--test-dir", build, "-N"]
        if self.args.regex:
            command += ["-R", self.args.regex]
        listing = subprocess.run(command, cwd=self.copy, capture_output=True, text=True,
                                 errors="replace")
        tests = {}
        for line in listing.stdout.splitlines():
            match = LISTED_TEST.match(line)
            if match:
                # A parameterised test's name repeats its parameter in a comment.
                tests[int(match.group(1))] = match.group(2).split("  # GetParam() = ")[0].strip()
        return tests

    def run_ctest(self, build, numbers, log, timeout, jobs, stop_at_failure):
        """Runs the tests of those numbers; answers {number: (passed, status, seconds)} for every
        test that finished. With stop_at_failure the run is ended at the first failure."""
        command = ["ctest", "--test-dir", build, "-j", str(jobs), "--timeout", str(timeout),
                   "--output-on-failure", "-I", "0,0,0," + ",".join(map(str, sorted(numbers)))]
        if self.stopping:
            raise Stopped()
        results = {}
        with open(log, "a", errors="replace") as output:
            output.write(f"$ {' '.join(command)}\n")
            output.flush()
            self.running = subprocess.Popen(command, cwd=self.copy, stdout=subprocess.PIPE,
                                            stderr=subprocess.STDOUT, text=True,
                                            errors="replace", start_new_session=True)
            ended = False
            try:
                for line in self.running.stdout:
                    output.write(line)
                    match = RESULT_LINE.match(line.rstrip("\n"))
                    if not match:
                        continue
                    number, status = int(match.group(1)), match.group(2)
                    results[number] = (status == "Passed", status, float(match.group(3)))
                    if stop_at_failure and status != "Passed":
                        break
                else:
                    ended = True
            finally:
                self.stop_ctest(ended)
        return results

    def stop_ctest(self, ended=False):
        """Ends the watched ctest and every test it runs (end_group). A ctest that has closed its
        output (ended) is given time to end by itself."""
        process, self.running = self.running, None
        if process is None:
            return
        if ended:
            try:
                process.wait(timeout=60)
            except subprocess.TimeoutExpired:
                pass
        if process.poll() is None:
            end_group(process.pid)
            process.wait()
        process.stdout.close()

    def first_failure(self, log):
        """The first test that fails under the planted fault, confirmed by running it alone (a
        test that fails only beside others is a load-dependent failure and counts as passed);
        None when every test passes."""
        for build in BUILDS:
            tests = self.listed_tests(build)
            waiting = {n for n, name in tests.items() if (build, name) not in self.excluded}
            while waiting:
                results = self.run_ctest(build, waiting, log, self.timeout, self.args.jobs,
                                         stop_at_failure=True)
                if not results:
                    raise RuntimeError(f"ctest in {build} ran none of its tests; see {log}")
                for number, (passed, status, _) in results.items():
                    waiting.discard(number)
                    if passed:
                        continue
                    alone = self.run_ctest(build, {number}, log, self.timeout, 1,
                                           stop_at_failure=False)
                    if number in alone and not alone[number][0]:
                        return f"{tests[number]} ({alone[number][1].lstrip('*')})"
                    with open(log, "a") as output:
                        output.write(f"faultcheck: {tests[number]} passes alone: taken as passed\n")
        return None

    def baseline(self, files):
        """Runs every test once without a fault (or reuses the last such run of the same tree):
        a test that fails then, alone too, is left out of the fault runs."""
        key = tree_digest(self.copy, files, self.args.regex)
        if os.path.isfile(self.baseline_file):
            with open(self.baseline_file) as saved:
                known = json.load(saved)
            if known.get("key") == key:
                say("Baseline: reused from an earlier run on the same tree")
                self.apply_baseline(known)
                return
        started = time.monotonic()
        log = os.path.join(self.logs, "baseline.log")
        open(log, "w").close()
        failing, longest = [], 0.0
        for build in BUILDS:
            tests = self.listed_tests(build)
            if not tests:
                continue
            results = self.run_ctest(build, set(tests), log, BASELINE_TIMEOUT_S, self.args.jobs,
                                     stop_at_failure=False)
            for number, name in tests.items():
                passed, _, seconds = results.get(number, (False, "not run", 0.0))
                longest = max(longest, seconds)
                if passed:
                    continue
                alone = self.run_ctest(build, {number}, log, BASELINE_TIMEOUT_S, 1,
                                       stop_at_failure=False)
                if not alone.get(number, (False,))[0]:
                    failing.append([build, name])
        known = {"key": key, "failing": failing, "longest": longest}
        with open(self.baseline_file, "w") as saved:
            json.dump(known, saved)
        say(f"Baseline: every test run once without a fault ({duration(time.monotonic() - started)})")
        self.apply_baseline(known)

    def apply_baseline(self, known, quiet=False):
        self.excluded = {tuple(entry) for entry in known["failing"]}
        for build, name in sorted(self.excluded):
            if not quiet:
                say(f"  left out, fails without a fault: {name} ({build})")
        if self.timeout is None:
            self.timeout = max(300, int(5 * known["longest"]))

    def share_baseline(self):
        """Takes the baseline that another copy of the same tree ran."""
        with open(self.baseline_file) as saved:
            self.apply_baseline(json.load(saved), quiet=True)

    # --- one fault -----------------------------------------------------------------------

    def check(self, fault):
        """Plants the fault, builds, runs the tests; answers (verdict, detail). The copy holds
        its clean file and objects again afterwards, whatever happened."""
        path = os.path.join(self.copy, os.path.normpath(fault.file))
        stat = os.stat(path)
        with open(path, "rb") as source:
            clean = source.read()
        objects = self.objects_made_from(os.path.normpath(fault.file))
        saved = {}
        for made in objects:
            for kept in (made, made + ".d"):
                with open(kept, "rb") as content:
                    saved[kept] = (content.read(), os.stat(kept))
        build_log = os.path.join(self.logs, f"fault-{fault.number}-build.log")
        test_log = os.path.join(self.logs, f"fault-{fault.number}-tests.log")
        open(test_log, "w").close()
        try:
            with open(path, "wb") as source:
                source.write(clean.replace(fault.find.encode("utf-8"),
                                           fault.replace.encode("utf-8"), 1))
            if not self.build(build_log):
                return "build", first_errors(build_log)
            if (objects and self.only_compiled(fault.file)
                    and all(unchanged(made, saved[made][0]) for made in objects)):
                return "unchanged", "the compiler made the same objects"
            failing = self.first_failure(test_log)
            if failing:
                return "caught", failing
            return "missed", ""
        finally:
            self.stop_ctest()
            with open(path, "wb") as source:
                source.write(clean)
            os.utime(path, ns=(stat.st_atime_ns, stat.st_mtime_ns))
            now = time.time_ns()
            for kept, (content, kept_stat) in saved.items():
                with open(kept, "wb") as restored:
                    restored.write(content)
                if kept.endswith(".d"):
                    os.utime(kept, ns=(kept_stat.st_atime_ns, kept_stat.st_mtime_ns))
                else:
                    # Newer than what was linked from the planted object, so the next build
                    # links again without compiling again.
                    os.utime(kept, ns=(now, now))
            if not objects:
                # Nothing compiled from it (a script, a resource, a build file): the next build
                # makes again whatever depends on it.
                os.utime(path, ns=(now, now))


def end_group(group):
    """Ends a ctest (the leader of its process group) and every test it runs: ctest is stopped
    first, neither to start more tests nor to end its tests before they have cleaned up, nor to
    close the pipes they write to; each test is then asked to end, its Wine wrapper ends what it
    started in its prefix and removes it, and ctest goes last."""
    try:
        os.kill(group, signal.SIGSTOP)
    except ProcessLookupError:
        return
    for pid in running_members(group, but=group):
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
    deadline = time.monotonic() + 120
    while running_members(group, but=group) and time.monotonic() < deadline:
        time.sleep(0.2)
    try:
        os.killpg(group, signal.SIGKILL)
    except ProcessLookupError:
        pass


def check_side_by_side(checkers, faults, report):
    """Checks the faults, each copy of the tree taking the next fault when it is done with one;
    a fault's lines are printed when its check ends. Asked to end, or when a check fails, every
    copy ends its tests and gets its clean files back before the exception goes on."""
    waiting = queue.SimpleQueue()
    for fault in faults:
        waiting.put(fault)
    printing = threading.Lock()
    failures = []

    def take_faults(checker):
        while not checker.stopping:
            try:
                fault = waiting.get_nowait()
            except queue.Empty:
                return
            started = time.monotonic()
            try:
                verdict, detail = checker.check(fault)
            except Stopped:
                return
            except BaseException as error:
                failures.append(error)
                for other in checkers:
                    other.stop()
                return
            with printing:
                say(f"{fault.number:3} {fault.title()}")
                report(fault, verdict, detail, duration(time.monotonic() - started))

    threads = [threading.Thread(target=take_faults, args=(checker,)) for checker in checkers]
    for thread in threads:
        thread.start()
    try:
        for thread in threads:
            while thread.is_alive():
                thread.join(0.5)
    except BaseException:
        for checker in checkers:
            checker.stop()
        for thread in threads:
            thread.join()
        raise
    if failures:
        raise failures[0]


def running_members(group, but):
    """The processes of a process group that have not ended, one left out."""
    members = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == but:
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                # "pid (name) state ppid pgrp ...": the name may hold blanks and parentheses.
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[2]) == group and fields[0] != "Z":
            members.append(int(entry))
    return members


def unchanged(path, content):
    if not os.path.isfile(path):
        return False
    with open(path, "rb") as made:
        return made.read() == content


def first_errors(log):
    with open(log, errors="replace") as output:
        lines = [line.rstrip() for line in output if re.search(r"error|Error", line)]
    return "\n".join(lines[:3]) or f"see {log}"


def parse_arguments():
    parser = argparse.ArgumentParser(prog="faultcheck.sh", add_help=True,
                                     description="Plants each fault of the lists in a copy of "
                                     "the tree, one at a time, builds and runs the tests, and "
                                     "prints the faults that no test caught.")
    parser.add_argument("lists", nargs="*", metavar="LIST", help="a fault list")
    parser.add_argument("-R", dest="regex", default="",
                        help="run only the tests whose names match this ctest regular expression")
    parser.add_argument("--fault", dest="faults", type=int, action="append", metavar="N",
                        help="check only fault N, as numbered in the output (repeatable)")
    parser.add_argument("-j", dest="jobs", type=int, default=os.cpu_count(),
                        help="tests run side by side (default: the number of processors)")
    parser.add_argument("--timeout", type=int, default=None, metavar="SECONDS",
                        help="a test running longer under a fault fails (default: five times "
                        "the longest test without a fault, at least 300)")
    parser.add_argument("--parallel", type=int, default=1, metavar="K",
                        help="check K faults at once, each in its own copy of the tree "
                        "(default: 1)")
    parser.add_argument("--check", action="store_true",
                        help="only read the lists and check that each fault can be planted")
    parser.add_argument("--work", metavar="DIR",
                        help="where the copy of the tree, its builds and the logs live "
                        "(default: build/faultcheck)")
    parser.add_argument("--mutants", type=int, metavar="N",
                        help="also check N faults made by rule from the lines the change "
                        "touched in the product's C++ sources, drawn with the seed")
    parser.add_argument("--seed", type=int, default=1, metavar="S",
                        help="the seed the mutants are drawn with (default: 1)")
    parser.add_argument("--base", metavar="REV",
                        help="the change is the working tree against REV, or the range A..B "
                        "(default: the working tree against its merge base with main)")
    parser.add_argument("--write-list", metavar="FILE",
                        help="write the drawn mutants to FILE as a fault list")
    args = parser.parse_args()
    if not args.lists and args.mutants is None:
        parser.error("give a fault list or --mutants N")
    if args.parallel < 1:
        parser.error("--parallel needs a number of at least 1")
    if args.mutants is not None and args.mutants < 1:
        parser.error("--mutants needs a number of at least 1")
    if args.mutants is None and (args.base or args.write_list):
        parser.error("--base and --write-list go with --mutants")
    return args


def drawn_mutants(args, root, first_number):
    """The faults made from the sample of mutants, numbered on from first_number; says what
    they were drawn from, and writes them as a list when asked."""
    try:
        base = args.base or mutation.merge_base(root)
        lines = mutation.changed_lines(root, base)
    except RuntimeError as error:
        sys.exit(f"faultcheck: {error}")
    made, dropped = mutation.all_mutants(root, lines)
    drawn = mutation.sample(made, args.mutants, args.seed)
    described = base if args.base else f"{base[:12]} (the merge base with main)"
    heading = (f"{len(drawn)} of {len(made)} mutants of {sum(map(len, lines.values()))} lines "
               f"in {len(lines)} files changed since {described}, seed {args.seed}")
    say(f"Mutants: {heading}; {dropped} more dropped, their line not once in its file")
    if args.write_list:
        with open(args.write_list, "w", encoding="utf-8") as listing:
            listing.write(mutation.fault_list(drawn, heading))
    faults = []
    for mutant in drawn:
        fault = Fault(first_number + len(faults), mutant.where())
        fault.fields = {"file": mutant.path, "find": mutant.find, "replace": mutant.replace,
                        "breaks": mutant.breaks()}
        fault.mutant = mutant
        faults.append(fault)
    return faults


def main():
    args = parse_arguments()
    root = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    files = tree_files(root)
    faults = read_lists(args.lists)
    if args.mutants is not None:
        faults += drawn_mutants(args, root, len(faults) + 1)
    for fault in faults:
        check_fault(fault, root, files)
    if args.faults:
        unknown = [n for n in args.faults if not 1 <= n <= len(faults)]
        if unknown:
            sys.exit(f"faultcheck: no fault {unknown[0]}; the lists hold {len(faults)}")
        faults = [fault for fault in faults if fault.number in args.faults]

    refused = [fault for fault in faults if fault.refusal]
    for fault in refused:
        say(f"refused {fault.number} ({fault.origin}): {fault.refusal}")
    planted = [fault for fault in faults if not fault.refusal]
    if args.check:
        for fault in planted:
            say(f"{fault.number:3} {fault.title()}")
            if fault.mutant:
                say(f"      before: {fault.mutant.before.strip()}")
                say(f"      after:  {fault.mutant.after.strip()}")
        say(f"{len(planted)} faults can be planted, {len(refused)} refused")
        return 1 if refused else 0
    if not planted:
        say("No fault to check")
        return 1

    work = os.path.realpath(args.work or os.path.join(root, "build", "faultcheck"))
    os.makedirs(work, exist_ok=True)
    lock = open(os.path.join(work, "lock"), "w")
    try:
        fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except BlockingIOError:
        sys.exit(f"faultcheck: another fault check is using {work}")

    started = time.monotonic()
    checkers = []
    for index in range(min(args.parallel, len(planted))):
        label = f"-{index + 1}" if index else ""
        copy = os.path.join(work, "tree" + label)
        os.makedirs(copy, exist_ok=True)
        sync_copy(root, files, copy, os.path.join(work, f"tree{label}-files.json"))
        checkers.append(Checker(args, copy, work, label))
    where = (f"a copy of the tree at {checkers[0].copy}" if len(checkers) == 1 else
             f"{len(checkers)} copies of the tree at {work}/tree*, one fault in each at a time")
    say(f"Fault check of {len(planted)} faults in {where}, tests {args.jobs} at a time")
    for checker in checkers:
        checker.build_clean()
    say(f"Built the cop{'y' if len(checkers) == 1 else 'ies'} "
        f"({duration(time.monotonic() - started)})")
    checkers[0].baseline(files)
    for checker in checkers[1:]:
        checker.share_baseline()

    verdicts = {"caught": [], "build": [], "unchanged": [], "missed": []}

    def report(fault, verdict, detail, took):
        verdicts[verdict].append(fault)
        if verdict == "caught":
            say(f"      caught by {detail} ({took})")
        elif verdict == "build":
            say(f"      caught by the build ({took}): {detail.splitlines()[0]}")
        elif verdict == "unchanged":
            say(f"      NOT CAUGHT: it changes no object the compiler makes ({took})")
        else:
            say(f"      NOT CAUGHT: every test passed ({took})")

    if len(checkers) == 1:
        for fault in planted:
            say(f"{fault.number:3} {fault.title()}")
            fault_started = time.monotonic()
            verdict, detail = checkers[0].check(fault)
            report(fault, verdict, detail, duration(time.monotonic() - fault_started))
    else:
        check_side_by_side(checkers, planted, report)
    for verdict in verdicts.values():
        verdict.sort(key=lambda fault: fault.number)

    not_caught = verdicts["missed"] + verdicts["unchanged"]
    say()
    say(f"{len(planted)} faults in {duration(time.monotonic() - started)}: "
        f"{len(verdicts['caught'])} caught by a test, {len(verdicts['build'])} by the build, "
        f"{len(not_caught)} not caught" + (f", {len(refused)} refused" if refused else ""))
    drawn = [fault for fault in planted if fault.mutant]
    if drawn:
        caught = [fault for fault in drawn if fault in verdicts["caught"] + verdicts["build"]]
        unchanged = [fault for fault in drawn if fault in verdicts["unchanged"]]
        say(f"Mutants caught: {len(caught)} of {len(drawn)} ({100 * len(caught) // len(drawn)}%), "
            f"{len(unchanged)} changing no object, {len(drawn) - len(caught) - len(unchanged)} "
            "surviving every test")
    for fault in not_caught:
        say(f"  not caught {fault.number} ({fault.origin}): {fault.title()}")
        if fault.mutant:
            say(f"      before: {fault.mutant.before.strip()}")
            say(f"      after:  {fault.mutant.after.strip()}")
    say(f"Logs: {checker.logs}")
    return 1 if not_caught or refused else 0


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    try:
        sys.exit(main())
    except KeyboardInterrupt:
        sys.exit(130)
