#!/usr/bin/env bash
# The fault check, for developers (CI does not run it): plants each one-line fault of the given
# lists, one at a time, in a copy of the tree, builds the copy incrementally and runs the test
# suite against it, stopping a fault's tests at the first failure, and prints the faults that no
# test caught, with the time each took and in all. Run ./scripts/install-deps.sh once first.
#
# usage: faultcheck.sh [-R REGEX] [--fault N]... [-j JOBS] [--timeout SECONDS] [--check]
#                      [--work DIR] [--parallel K]
#                      [--mutants N [--seed S] [--base REV|A..B] [--write-list FILE]] [LIST...]
#
#   -R REGEX       only the tests whose names match (a ctest regular expression)
#   --fault N      only fault N, as the output numbers them across the lists (repeatable)
#   -j JOBS        tests run side by side (default: the number of processors)
#   --timeout S    a test that runs longer under a fault fails (default: five times the
#                  longest test without a fault, at least 300 s)
#   --check        only read the lists and check that each fault can be planted
#   --work DIR     the copy, its builds and the logs (default: build/faultcheck)
#   --parallel K   K faults at once, each in its own copy of the tree (default: 1)
#   --mutants N    also N faults made by rule from the lines of the product's C++ sources that
#                  the change touched (the working tree against --base REV, or the range A..B;
#                  default: the working tree against its merge base with main), drawn with
#                  --seed S (default 1); --write-list FILE writes them as a fault list
#
# A fault whose find text does not occur exactly once in its file is refused. A fault that
# breaks the build is caught by the build, told apart. The exit status is 0 when every fault was
# caught and none refused, 1 otherwise.
set -euo pipefail
exec python3 "$(cd "$(dirname "$0")" && pwd)/faultcheck.py" "$@"
