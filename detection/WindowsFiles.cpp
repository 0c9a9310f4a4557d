// The machine's files on Windows: existence, the first bytes of a file, a new file.
#include "detection/WindowsFiles.h"

#include <windows.h>

#include "common/Path.h"
#include "framework/Handle.h"

// Answers questions about files through Win32 calls, keeping no state between them. Handles are
// closed on return, so a file from MakeNew is left empty and closed for whoever writes it next.
bool CWindowsFiles::Exists(const char* path) {
    return FileExists(path) != 0;
}

bool CWindowsFiles::IsFile(const char* path) {
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

FileRead CWindowsFiles::ReadStart(const char* path, char* buffer, unsigned size,
                                  unsigned& bytesRead) {
    bytesRead = 0;
    // Sharing for reading only makes the open fail while another process has the file open for
    // writing.
    const UniqueFileHandle file(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr,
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
    // CREATE_NEW tests and creates in one step, so an existing file is never opened or truncated.
    const UniqueFileHandle file(CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                            CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    // The error is read before another call can replace it.
    error = file ? ERROR_SUCCESS : GetLastError();
    if (file)
        return NewFile::Made;
    return error == ERROR_FILE_EXISTS ? NewFile::AlreadyThere : NewFile::Failed;
}
