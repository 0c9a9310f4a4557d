// Path joining and climbing (pure), the launcher's folder and file existence (Win32).
//
// The backslash is the only separator the join and the climb recognise.
#pragma once

#include <memory>

#include "framework/String.h"

// Joins `more` to `path` with exactly one backslash between them; a part that begins with a dot
// is resolved with AppendRelativePath. Answers false, leaving `path` unchanged, when a climb runs
// out of folders; true otherwise (also when `more` is empty).
[[nodiscard]] bool AppendPath(CString& path, const char* more);

// The folder part of `path`, with its trailing separator ("" for a bare file name), and its last
// element (after the last backslash or slash).
CString FolderOfPath(const char* path);
CString FileNameOfPath(const char* path);

// Resolves `relative` against `base`, climbing one folder per leading "..\" group that has text
// after it. Answers true with `out` replaced, or false with `out` untouched when the climb runs
// out.
[[nodiscard]] bool AppendRelativePath(const char* base, const char* relative, CString& out);

// Win32 only (PathWin32.cpp).
// The folder of the running program, with its trailing separator; false, with the folder empty,
// when the system does not name the program's file.
[[nodiscard]] bool GetModuleFolder(char* buffer, int size);
[[nodiscard]] bool GetModuleFolder(CString& folder);
// True when at least one file or folder matches `path` (wildcards allowed).
bool FileExists(const char* path);
// `path` (ANSI) as the system's wide calls are to be given it: as it is while it is shorter than
// MAX_PATH; longer, a full path ("C:\..." or "\\server\share\...") made whole (its "." and ".."
// elements resolved) behind the long-path prefix ("\\?\", "\\?\UNC\"), so that nothing is
// cut. Null when it cannot be formed (a longer path that is not a full one, no memory): the
// caller reports an error, and never reads another file instead.
std::unique_ptr<wchar_t[]> SystemPath(const char* path);
