"""Faults made by rule from the lines a change touched: each rule changes one thing on one line
(a comparison, a logical operator, a constant, a call's result, a flag, a branch, a returned
truth value). A mutant is planted as a hand-written fault is: its find text is the line, or the
line with its indentation when that alone occurs once in the file; a mutant whose line occurs
more than once is dropped."""
import os
import random
import re
import subprocess

SOURCE_ENDINGS = (".cpp", ".cc", ".cxx", ".c", ".h", ".hpp")
# Folders whose files are not the product: its tests, benchmarks, documents and the demonstration.
NOT_PRODUCT = {"tests", "test", "bench", "docs", "demo"}
NOT_CODE = "\0"  # what stands in the code view for a comment's or a literal's characters

COMPARISON = {"==": "!=", "!=": "==", "<": "<=", "<=": "<", ">": ">=", ">=": ">"}
LOGICAL = {"&&": "||", "||": "&&"}
# Calls whose result is all they do: dropping it stops the build.
NO_EFFECT = {"move", "forward"}
KEYWORDS = {"if", "while", "for", "switch", "return", "sizeof", "alignof", "decltype",
            "static_cast", "const_cast", "reinterpret_cast", "dynamic_cast", "catch", "defined"}

# clang-format sets binary operators between blanks; a template's brackets have none.
BINARY = re.compile(r"(?<= )(==|!=|<=|>=|<|>|&&|\|\|)(?= |$)")
INTEGER = re.compile(r"(?<![\w.'])(0[xX][0-9a-fA-F]+|\d+)([uUlL]*)(?![\w.'])")
CALLEE = re.compile(r"(?:[A-Za-z_]\w*(?:::|\.|->))*([A-Za-z_]\w*)\(")
CONDITION_START = re.compile(r"(?:\b(?:if|while) \(|&& |\|\| )$")
ASSIGNED_CALL = re.compile(r"^(\s*)[A-Za-z_][\w.\[\]]*(?:->[\w.\[\]]+)* = (.*\));$")
FLAGS = re.compile(r"(?<![\w:.>|])[\w:]+(?: \| [\w:]+)+(?![\w:(|])")
IF = re.compile(r"\bif \(")
RETURN_BOOL = re.compile(r"\breturn (true|false);")
# Compile-time only: a change either stops the build or changes nothing.
COMPILE_TIME = re.compile(r"\bstatic_assert\b|\) (?:const )?= 0;$")


class Mutant:
    def __init__(self, path, number, rule, before, after):
        self.path = path
        self.number = number  # line number, from 1
        self.rule = rule
        self.before = before  # the line as it is
        self.after = after  # the line as the mutant has it
        self.find = self.replace = None

    def where(self):
        return f"{self.path}:{self.number}"

    def breaks(self):
        return f"mutant {self.rule} at {self.where()}"


def is_product_source(path):
    parts = os.path.normpath(path).split(os.sep)
    return path.endswith(SOURCE_ENDINGS) and not NOT_PRODUCT.intersection(parts[:-1])


def code_view(text):
    """The text with every character of a comment, a string or a character literal replaced
    by NOT_CODE, so that rules see only code; lines stay where they are."""
    view = list(text)
    index, length = 0, len(text)
    while index < length:
        two = text[index:index + 2]
        if two == "//":
            end = text.find("\n", index)
            end = length if end == -1 else end
        elif two == "/*":
            end = text.find("*/", index + 2)
            end = length if end == -1 else end + 2
        elif text[index] in "\"'":
            quote, end = text[index], index + 1
            while end < length and text[end] not in (quote, "\n"):
                end += 2 if text[end] == "\\" else 1
            end = min(end + 1, length)
        else:
            index += 1
            continue
        for covered in range(index, end):
            if view[covered] != "\n":
                view[covered] = NOT_CODE
        index = end
    return "".join(view)


def closing(code, opening):
    """The index of the parenthesis closing the one at opening, on the same line; None when it
    closes on a later line."""
    depth = 0
    for index in range(opening, len(code)):
        if code[index] == "(":
            depth += 1
        elif code[index] == ")":
            depth -= 1
            if depth == 0:
                return index
    return None


def line_changes(line, code):
    """Every mutation of one line: (rule, start, end, replacement) on the line's text, found in
    its code view (the same line with comments and literals blanked)."""
    if code.lstrip().startswith("#") or COMPILE_TIME.search(code):
        return []
    changes = []
    for match in BINARY.finditer(code):
        operator = match.group(1)
        if operator in LOGICAL:
            changes.append(("and-or", match.start(), match.end(), LOGICAL[operator]))
        else:
            changes.append(("comparison", match.start(), match.end(), COMPARISON[operator]))
    for match in INTEGER.finditer(code):
        digits, suffix = match.group(1), match.group(2)
        hexadecimal = digits[:2].lower() == "0x"
        value = int(digits, 16 if hexadecimal else 10)
        for moved in (value + 1, value - 1):
            if moved < 0:
                continue
            text = f"0x{moved:0{len(digits) - 2}X}" if hexadecimal else str(moved)
            changes.append(("constant", match.start(), match.end(), text + suffix))
    for match in CALLEE.finditer(code):
        if match.group(1) in KEYWORDS:
            continue
        end = closing(code, match.end() - 1)
        if end is None:
            continue
        start, before, after = match.start(), code[:match.start()], code[end + 1:]
        if before.endswith("!"):
            changes.append(("negated-call", start - 1, start, ""))
        elif CONDITION_START.search(before) and re.match(r"\)| &&| \|\|", after):
            changes.append(("negated-call", start, start, "!"))
    assigned = ASSIGNED_CALL.match(code)
    if assigned:
        call = CALLEE.match(assigned.group(2))
        value_start = assigned.start(2)
        if call and call.group(1) not in KEYWORDS | NO_EFFECT:
            if closing(code, value_start + call.end() - 1) == len(code) - 2:
                changes.append(("dropped-result", len(assigned.group(1)), value_start, ""))
    for match in FLAGS.finditer(code):
        operands = match.group(0).split(" | ")
        for dropped in range(len(operands)):
            kept = operands[:dropped] + operands[dropped + 1:]
            changes.append(("flag", match.start(), match.end(), " | ".join(kept)))
    for match in IF.finditer(code):
        end = closing(code, match.end() - 1)
        if end is not None and code[match.end():end] != "false":
            changes.append(("branch-removed", match.end(), end, "false"))
    for match in RETURN_BOOL.finditer(code):
        swapped = "false" if match.group(1) == "true" else "true"
        changes.append(("return-bool", match.start(1), match.end(1), swapped))
    return changes


def make_mutants(path, text, numbers):
    """The mutants of the lines of those numbers in a file's text, each with a find text that
    occurs exactly once in the file; answers (mutants, how many were dropped)."""
    lines, views = text.split("\n"), code_view(text).split("\n")
    mutants, dropped = [], 0
    for number in sorted(numbers):
        if not 1 <= number <= len(lines):
            continue
        line, code = lines[number - 1], views[number - 1]
        for rule, start, end, replacement in line_changes(line, code):
            mutant = Mutant(path, number, rule, line, line[:start] + replacement + line[end:])
            if mutant.after == line:
                continue
            if not choose_find(mutant, text):
                dropped += 1
                continue
            mutants.append(mutant)
    return mutants, dropped


def choose_find(mutant, text):
    """Sets the mutant's find and replace texts: its line without the indentation, or with it,
    whichever first occurs once in the file (the line is in it, so once is there)."""
    indent = len(mutant.before) - len(mutant.before.lstrip())
    trail = len(mutant.before.rstrip())
    after_trail = trail + len(mutant.after) - len(mutant.before)
    for start in (indent, 0):
        find = mutant.before[start:trail]
        if text.count(find) == 1:
            mutant.find, mutant.replace = find, mutant.after[start:after_trail]
            return True
    return False


HUNK = re.compile(r"^@@ -\d+(?:,\d+)? \+(\d+)(?:,\d+)? @@")


def added_lines(diff):
    """{path: {line number: text}} of the lines a unified diff (-U0) adds or changes."""
    added, path, number = {}, None, 0
    for line in diff.split("\n"):
        if line.startswith("+++ "):
            name = line[4:]
            path = name[2:] if name.startswith("b/") else None
            continue
        if line.startswith("--- ") or line.startswith("diff "):
            continue
        hunk = HUNK.match(line)
        if hunk:
            number = int(hunk.group(1))
            continue
        if path and line.startswith("+"):
            added.setdefault(path, {})[number] = line[1:]
            number += 1
    return added


def changed_lines(root, base):
    """The lines a change touched in the product's C++ sources, as the working tree has them:
    {path: {line numbers}}. base is a revision (the working tree against it) or a range A..B
    (B against A; a line the working tree no longer has as B had it is left out)."""
    command = ["git", "-C", root, "diff", "-U0", "--no-color", "--no-ext-diff", "--no-renames",
               "--diff-filter=AM", "--src-prefix=a/", "--dst-prefix=b/", base, "--"]
    diff = subprocess.run(command, capture_output=True, text=True, errors="replace")
    if diff.returncode != 0:
        raise RuntimeError(f"git diff {base} failed: {diff.stderr.strip()}")
    lines = {}
    for path, added in added_lines(diff.stdout).items():
        if not is_product_source(path):
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            present = source.read().split("\n")
        kept = {n for n, text in added.items() if n <= len(present) and present[n - 1] == text}
        if kept:
            lines[path] = kept
    return lines


def merge_base(root, branch="main"):
    found = subprocess.run(["git", "-C", root, "merge-base", "HEAD", branch],
                           capture_output=True, text=True)
    if found.returncode != 0:
        raise RuntimeError(f"no merge base of HEAD and {branch}: {found.stderr.strip()}")
    return found.stdout.strip()


def all_mutants(root, lines):
    """Every mutant of the changed lines, in a fixed order (file, line, rule's place); answers
    (mutants, how many were dropped)."""
    mutants, dropped = [], 0
    for path in sorted(lines):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            made, lost = make_mutants(path, source.read(), lines[path])
        mutants += made
        dropped += lost
    return mutants, dropped


def sample(mutants, count, seed):
    """count of the mutants drawn with the seed (all when there are fewer), in file order. The
    rules take turns, each giving one of its mutants at random, so that the constants of a table
    do not crowd out the rarer rules; a rule with none left drops out of the turns."""
    if count >= len(mutants):
        return list(mutants)
    draw = random.Random(seed)
    by_rule = {}
    for index, mutant in enumerate(mutants):
        by_rule.setdefault(mutant.rule, []).append(index)
    for indices in by_rule.values():
        draw.shuffle(indices)
    turns = [by_rule[rule] for rule in sorted(by_rule)]
    drawn = set()
    while len(drawn) < count:
        for indices in turns:
            if indices and len(drawn) < count:
                drawn.add(indices.pop())
    return [mutant for index, mutant in enumerate(mutants) if index in drawn]


def fault_list(mutants, heading):
    """The mutants as a fault list that faultcheck reads back."""
    blocks = [f"# {heading}\n"]
    for mutant in mutants:
        blocks.append(f"file: {mutant.path}\nfind: {mutant.find}\nreplace: {mutant.replace}\n"
                      f"breaks: {mutant.breaks()}\n")
    return "\n".join(blocks)
