// What the program's one thread does while it waits: the framework's message boxes and modal
// dialogs, which a close that cannot wait for the user ends all at once, and a wait that only
// paints.
//
// Functions: ShowMessageBox, CancelModalLoops, WaitPaintingOnly.
#pragma once

#include <windows.h>

// A system message box owned by `owner`. Once the modal loops have been cancelled it answers
// IDCANCEL at once and shows nothing.
int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT type);

// Ends every message box and modal dialog of the framework that is open, innermost first, as if
// the user had cancelled it (each answers IDCANCEL), and keeps new ones from appearing for the rest
// of the program's run: a program that asks for this is ending.
void CancelModalLoops();
bool ModalLoopsCancelled();

// Blocks until `ms` have passed since the tick count `start` (unsigned 32-bit difference),
// painting the windows of the calling thread that need it and handling no other message: no
// timer, no posted message, no input.
void WaitPaintingOnly(DWORD start, DWORD ms);

// The framework's modal dialogs register the window that their modal loop runs for.
class CModalWindowScope {
  public:
    CModalWindowScope();
    ~CModalWindowScope();
    CModalWindowScope(const CModalWindowScope&) = delete;
    CModalWindowScope& operator=(const CModalWindowScope&) = delete;
    // The window of this modal loop, once it exists.
    static void Register(HWND hwnd);

  private:
    size_t m_depth;
};
