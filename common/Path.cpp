// Joining a folder and a relative part, and resolving parts that climb with "..\".
#include "common/Path.h"

#include <cstring>

bool AppendPath(CString& path, const char* more) {
    if (!more || !*more)
        return true;
    if (more[0] == '.') {
        // The string is both base and output, so the base is copied first; the copy is as long
        // as the base, however deep the folder.
        const CString base = path;
        return AppendRelativePath(base, more, path);
    }
    const bool pathEnds = !path.IsEmpty() && path[path.GetLength() - 1] == '\\';
    const bool moreBegins = more[0] == '\\';
    if (pathEnds && moreBegins)
        path += more + 1;
    else if (pathEnds || moreBegins)
        path += more;
    else {
        path += '\\';
        path += more;
    }
    return true;
}

bool AppendRelativePath(const char* base, const char* relative, CString& out) {
    const int relativeLength = static_cast<int>(std::strlen(relative));
    int i = 0;
    int levels = 0;
    while (i < relativeLength - 3 && std::strncmp(relative + i, "..\\", 3) == 0) {
        i += 3;
        ++levels;
    }
    const char* rest = relative + i;

    const int baseLength = static_cast<int>(std::strlen(base));
    int j = baseLength - 1;
    while (j >= 0 && base[j] == '\\')
        --j;
    if (baseLength > 0 && j < 0)
        return false;
    for (int level = 1; level <= levels; ++level) {
        while (j >= 0 && base[j] != '\\')
            --j;
        if (j < 0)
            return false;
        if (level < levels) {
            while (j >= 0 && base[j] == '\\')
                --j;
            if (j < 0)
                return false;
        }
    }

    CString result(base, j + 1);
    if (rest[0] != '\\' && (j < 0 || base[j] != '\\'))
        result += '\\';
    result += rest;
    out = result;
    return true;
}

CString FileNameOfPath(const char* path) {
    const char* name = path;
    for (const char* p = path; *p; ++p) {
        if (*p == '\\' || *p == '/')
            name = p + 1;
    }
    return name;
}

CString FolderOfPath(const char* path) {
    return CString(path, static_cast<int>(std::strlen(path)) - FileNameOfPath(path).GetLength());
}
