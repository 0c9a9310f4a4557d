// CWindowsFiles: the machine's files (state/Machine.h) on Windows.
#pragma once

#include "state/Machine.h"

// Implements the file interface without data members; each method works from the path it is given
// and keeps nothing open.
class CWindowsFiles final : public IFiles {
  public:
    bool Exists(const char* path) override;
    bool IsFile(const char* path) override;
    FileRead ReadStart(const char* path, char* buffer, unsigned size, unsigned& bytesRead) override;
    NewFile MakeNew(const char* path, unsigned long& error) override;
};
