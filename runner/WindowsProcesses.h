// CWindowsProcesses: the machine's processes of the component setups (state/Machine.h) on
// Windows, each held by its process handle until the run releases it.
#pragma once

#include "catalog/Catalog.h"
#include "framework/Handle.h"
#include "state/Machine.h"

class CWindowsProcesses final : public IProcesses {
  public:
    bool Start(const char* commandLine, unsigned& process) override;
    bool HasEnded(unsigned process, unsigned long& exitCode) override;
    void Release(unsigned process) override;

  private:
    struct Held {
        unsigned id = 0; // the process id; 0: a free place
        UniqueHandle handle;
    };
    Held* Find(unsigned process);
    // A run starts one setup per row at most.
    Held m_held[NUM_COMPONENTS];
};
