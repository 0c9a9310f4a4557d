// IRunWindow: what a run asks of its window (launcher/MainFrame.h; a stand-in in the tests), and
// the timers it asks for. Platform-free.
#pragma once

#include "framework/FunctionRef.h"

// The timers a run asks its window for; every timer message, whatever its id, runs the watchdog's
// test.
constexpr unsigned ID_TIMER_WATCHDOG = 100;
constexpr unsigned WATCHDOG_PERIOD_MS = 60000;
// How often the run looks whether a setup it started has ended, and whether the running
// package's setup has failed without a signal.
constexpr unsigned ID_TIMER_SETUP_WATCH = 101;
constexpr unsigned SETUP_WATCH_PERIOD_MS = 1000;

class IRunWindow {
  public:
    // Posts the window a close of its own, handled from its queue.
    virtual void PostClose() = 0;
    // Ends every box and dialog of the launcher as if cancelled, and keeps new ones from
    // appearing: the launcher is ending.
    virtual void EndBoxes() = 0;
    // The window goes now; the launcher's message loop, and its process, end with it.
    virtual void Close() = 0;
    // The timer `id` ticks every `periodMs` until the window goes.
    virtual void SetTimer(unsigned id, unsigned periodMs) = 0;
    // A completion signal waits in the window's queue.
    virtual bool IsSignalQueued() = 0;
    // Waits while `condition` holds, handling the window's messages, at most `patienceMs`.
    // False when it still held then. A close of the run ends the wait at once.
    virtual bool WaitWhile(CFunctionRef<bool()> condition, unsigned long patienceMs) = 0;

  protected:
    ~IRunWindow() = default;
};
