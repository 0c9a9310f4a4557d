// The machine's files on Windows: existence, the first bytes of a file, a new file; each path
// given to the wide calls whole, with the long-path prefix where it passes MAX_PATH.
#include "detection/WindowsFiles.h"

#include <windows.h>

#include <memory>

#include "common/Path.h"
#include "framework/Handle.h"

// Apart from Exists, which leaves the path to FileExists, the calls convert it with SystemPath and
// take a null result as failure. They share no state, and no handle outlives its call.
bool CWindowsFiles::Exists(const char* path) {
    return FileExists(path) != 0;
}

bool CWindowsFiles::IsFile(const char* path) {
    const std::unique_ptr<wchar_t[]> wide = SystemPath(path);
    const DWORD attributes = wide ? GetFileAttributesW(wide.get()) : INVALID_FILE_ATTRIBUTES;
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// An empty file answers Read with bytesRead 0, unlike NotOpened or NotRead. No NUL is added, so
// the caller must end the text at bytesRead.
FileRead CWindowsFiles::ReadStart(const char* path, char* buffer, unsigned size,
                                  unsigned& bytesRead) {
    bytesRead = 0;
    const std::unique_ptr<wchar_t[]> wide = SystemPath(path);
    if (!wide)
        return FileRead::NotOpened;
    const UniqueFileHandle file(CreateFileW(wide.get(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return FileRead::NotOpened;
    DWORD read = 0;
    if (!ReadFile(file.get(), buffer, size, &read, nullptr))
        return FileRead::NotRead;
    bytesRead = read;
    return FileRead::Read;
}

NewFile CWindowsFiles::MakeNew(const char* path, unsigned long& error) {
    const std::unique_ptr<wchar_t[]> wide = SystemPath(path);
    if (!wide) {
        error = ERROR_BAD_PATHNAME;
        return NewFile::Failed;
    }
    // CREATE_NEW checks and creates in one step, so an existing file is neither opened nor
    // emptied; a new one is left with zero bytes.
    const UniqueFileHandle file(CreateFileW(wide.get(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                            CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    // The error is taken at once, before another call can replace it.
    error = file ? ERROR_SUCCESS : GetLastError();
    if (file)
        return NewFile::Made;
    return error == ERROR_FILE_EXISTS ? NewFile::AlreadyThere : NewFile::Failed;
}
