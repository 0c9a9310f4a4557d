// IRunWindow: what the subsystems need of the launcher's window while they work for a run: the
// owner of their dialogs and of the Installer's user interface, its two kinds of message box,
// whether the run is to end, and one answer about the system. The frame implements it; tests
// stand in for it.
#pragma once

#include <windows.h>

class IRunWindow {
  public:
    // The window that owns dialogs and the Installer's user interface.
    virtual HWND Owner() const = 0;
    // The application's message box, titled with its name ("Scrivo Setup").
    virtual int AppMessageBox(const char* text, UINT type) = 0;
    // A box owned by the launcher's window, titled with the launcher's box title.
    virtual int FrameMessageBox(const char* text, UINT type) = 0;
    // True once the run is to end; nothing is removed or started after that.
    virtual bool IsCloseRequested() const = 0;
    virtual bool IsVistaOrLater() const = 0;

  protected:
    ~IRunWindow() = default;
};
