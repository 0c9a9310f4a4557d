#!/usr/bin/env python3
"""Reports what a Windows program costs: its size without resources, the DLLs it imports, and
whether its linker map shows the threads library or the C++ exception runtime.

    program_size.py PROGRAM.exe MAP [--goal KIB] [--check | --check-imports]

Prints one line. With --check it also fails (exit 1) when the program is over its goal, imports
a DLL beyond the system's, or carries either runtime; with --check-imports, only when it imports
a DLL beyond the system's.
"""
import argparse
import struct
import sys

# The system's DLLs that the programs may import; nothing of mingw's.
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "advapi32.dll", "shell32.dll",
               "shlwapi.dll", "msvcrt.dll"}
# Archive members of the threads library, and of the C++ runtime's exception support.
THREADS_MARKS = ("libpthread.a(", "libwinpthread.a(")
EXCEPTIONS_MARKS = ("libgcc_eh.a(", "(eh_throw.o)", "(eh_personality.o)")


def read_pe(path):
    data = open(path, "rb").read()
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        sys.exit(f"{path}: not a PE file")
    sections, optional_size = struct.unpack_from("<2xH12xH", data, pe + 4)
    optional = pe + 24
    import_rva = struct.unpack_from("<I", data, optional + 96 + 8)[0]
    table = optional + optional_size
    layout = []
    for i in range(sections):
        name, vsize, rva, raw_size, raw_offset = struct.unpack_from("<8sIIII", data, table + 40 * i)
        layout.append((name.rstrip(b"\0").decode(), vsize, rva, raw_size, raw_offset))

    def offset_of(address):
        for _, vsize, rva, raw_size, raw_offset in layout:
            if rva <= address < rva + max(vsize, raw_size):
                return address - rva + raw_offset
        sys.exit(f"{path}: address {address:#x} lies in no section")

    resources = sum(raw for name, _, _, raw, _ in layout if name == ".rsrc")
    imports = []
    if import_rva:
        entry = offset_of(import_rva)
        while True:
            name_rva = struct.unpack_from("<I", data, entry + 12)[0]
            if name_rva == 0:
                break
            start = offset_of(name_rva)
            imports.append(data[start:data.index(b"\0", start)].decode())
            entry += 20
    # An Authenticode signature sits after the sections; it is not part of the program.
    signature = struct.unpack_from("<I", data, optional + 96 + 8 * 4 + 4)[0]
    return len(data) - signature - resources, imports


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("map")
    parser.add_argument("--goal", type=float, help="most KiB without resources")
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--check-imports", action="store_true")
    parser.add_argument("--also-imports", action="append", default=[],
                        help="a further system DLL this program may import")
    args = parser.parse_args()

    size, imports = read_pe(args.program)
    linked = open(args.map, encoding="latin-1").read()
    threads = any(mark in linked for mark in THREADS_MARKS)
    exceptions = any(mark in linked for mark in EXCEPTIONS_MARKS)
    allowed = SYSTEM_DLLS | {dll.lower() for dll in args.also_imports}
    foreign = [dll for dll in imports if dll.lower() not in allowed]
    over = args.goal is not None and size > args.goal * 1024

    name = args.program.replace("\\", "/").rsplit("/", 1)[-1]
    goal = f" (goal {args.goal:g} KiB)" if args.goal is not None else ""
    print(f"size {name}: {size} bytes, {size / 1024:.1f} KiB without resources{goal}; "
          f"imports {' '.join(imports)}; "
          f"threads library {'linked' if threads else 'none'}; "
          f"C++ exception runtime {'linked' if exceptions else 'none'}")
    if args.check_imports and foreign:
        print(f"{name}: imports {' '.join(foreign)}", file=sys.stderr)
        return 1
    if args.check and (over or foreign or threads or exceptions):
        problems = (["over its goal"] if over else []) + \
                   ([f"imports {' '.join(foreign)}"] if foreign else []) + \
                   (["carries the threads library"] if threads else []) + \
                   (["carries the C++ exception runtime"] if exceptions else [])
        print(f"{name}: {', '.join(problems)}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
