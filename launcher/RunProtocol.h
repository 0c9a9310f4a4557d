// CRunProtocol: a run's part in the window protocol. It keeps the run's phase (RunPhase.h:
// ReactTo decides what each message does in it), the depth of the window's handlers running, the
// completion signal kept while a handler waits, the close (who asked, whether a handler waits),
// the watchdog (its start, its expiry, the /timeout limit) and the upgrade marker kept or removed
// on every close. What a message sets going it asks of the run's driver (IRunDriver), and of the
// window only what IRunWindow offers. Platform-free.
#pragma once

#include <cstdint>

#include "common/RunReport.h"
#include "launcher/RunPhase.h"
#include "launcher/RunWindow.h"
#include "state/Machine.h"

// What the run is doing once one of its operations has returned.
enum class RunStep {
    PackageRunning, // a component setup runs; its completion signal continues the run
    Ended,          // the run is over; the launcher closes
};

// What the window protocol asks of the run's driver (launcher/Run.h).
class IRunDriver {
  public:
    // The start message: the run from its survey to its first package.
    virtual RunStep Start() = 0;
    // The running package's completion signal.
    virtual RunStep OnPackageSignal() = 0;
    // No signal waits while the running package's setup runs: what its setup has done.
    virtual RunStep CheckRunningSetup() = 0;
    // A signal waits: the ends of the setups started are only traced.
    virtual void NoteEndedSetups() = 0;
    // The minute's line while the run waits for a package.
    virtual void ReportWaiting() = 0;
    // A close from outside ends the run (`ClosedFromOutside` or `ClosedByWatchdog`, with who
    // closed it in `detail` when that is known).
    virtual void EndByClose(RunOutcome outcome, const char* detail) = 0;
    // The window goes: the outcome is traced, once.
    virtual void ReportOutcome() = 0;
    // The upgrade marker stays when the launcher closes.
    virtual bool KeepsUpgradeMarker() const = 0;

  protected:
    ~IRunDriver() = default;
};

class CRunProtocol {
  public:
    // `timeoutMinutes`: the watchdog's limit (/timeout).
    CRunProtocol(IRunDriver& driver, IRunWindow& window, const RunMachine& machine,
                 unsigned long timeoutMinutes)
        : m_driver(driver), m_window(window), m_shell(machine.shell), m_clock(machine.clock),
          m_nTimeoutMinutes(timeoutMinutes) {}
    CRunProtocol(const CRunProtocol&) = delete;
    CRunProtocol& operator=(const CRunProtocol&) = delete;

    // The window protocol, as the window hands it over: the start message; a completion signal,
    // posted at tick `postedTick`, while the running package's setup was started at
    // `packageStartTick`; a close, from the later launcher of process `closerPid` when it named
    // itself (0: not known); a timer tick of timer `id`.
    void OnStartMessage();
    void OnSignalMessage(std::uint32_t postedTick, std::uint32_t packageStartTick);
    void OnCloseMessage(unsigned long closerPid);
    void OnTimer(unsigned id);
    // Any other handler of the window (another message, the About box) runs while one lives: a
    // close or a signal that comes meanwhile waits for it, and is taken once no handler runs.
    class CHandling {
      public:
        explicit CHandling(CRunProtocol& protocol);
        ~CHandling();
        CHandling(const CHandling&) = delete;
        CHandling& operator=(const CHandling&) = delete;

      private:
        CRunProtocol& m_protocol;
    };
    RunPhase Phase() const { return m_phase; }
    // The run's installation process has started: the launcher ends itself once the time limit
    // has passed from now, and the log says a limit other than the hour.
    void StartWatchdog();

  private:
    // The window protocol's message `message`, as ReactTo decides in the run's phase.
    void OnProtocolMessage(ProtocolMessage message, bool postedBeforePackage = false,
                           unsigned long closerPid = 0);
    // After the run's start or a signal: a package runs, or the window closes.
    void Continue(RunStep step);
    // A close from outside ends the run: the watchdog's, a later launcher's, or anyone else's.
    void EndRunByClose(unsigned long closerPid);
    // The window goes: the outcome is reported, the upgrade marker kept or removed.
    void CloseNow();
    // Every close removes the upgrade marker, unless the run leaves the main product removed.
    void KeepOrRemoveUpgradeMarker();
    // The ends of the setups the run started; a package's setup that failed without a signal
    // ends the run.
    void WatchRunningSetup();
    // Once no handler runs any more: a close or a signal that came meanwhile is taken now.
    void TakeWhatWaited();

    IRunDriver& m_driver;
    IRunWindow& m_window;
    IShell& m_shell;
    IClock& m_clock;
    const unsigned long m_nTimeoutMinutes;
    RunPhase m_phase = RunPhase::Created;
    // Depth of the window's handlers running now; above 1 while a handler waits in a modal loop
    // that dispatches another message to the window.
    int m_nHandlerDepth = 0;
    // The running package's signal came while a handler waited.
    bool m_bSignalKept = false;
    // The watchdog has asked the window to close.
    bool m_bWatchdogExpired = false;
    // When the run's installation process started; the watchdog measures from it.
    std::uint32_t m_dwStartTick = 0;
};
