// The run's part in the window protocol: the start message, a completion signal, a close and the
// timers, decided by the run's phase (RunPhase.h) and carried out here; the watchdog; the upgrade
// marker on every close.
#include "launcher/RunProtocol.h"

#include "common/Trace.h"
#include "framework/String.h"
#include "launcher/Watchdog.h"

CRunProtocol::CHandling::CHandling(CRunProtocol& protocol) : m_protocol(protocol) {
    ++m_protocol.m_nHandlerDepth;
}

CRunProtocol::CHandling::~CHandling() {
    if (--m_protocol.m_nHandlerDepth == 0)
        m_protocol.TakeWhatWaited();
}

void CRunProtocol::TakeWhatWaited() {
    // No handler waits any more: a close or a signal that came meanwhile is taken now; once the
    // window has gone, nothing is.
    if (m_phase == RunPhase::Closed)
        return;
    if (m_phase == RunPhase::Closing) {
        m_bSignalKept = false;
        CloseNow();
    } else if (m_bSignalKept) {
        m_bSignalKept = false;
        OnProtocolMessage(ProtocolMessage::Signal);
    }
}

void CRunProtocol::OnStartMessage() {
    OnProtocolMessage(ProtocolMessage::Start);
}

void CRunProtocol::OnSignalMessage(std::uint32_t postedTick, std::uint32_t packageStartTick) {
    // The unsigned difference as a signed one: a signal posted shortly before the start.
    const bool postedBefore = static_cast<std::int32_t>(postedTick - packageStartTick) < 0;
    OnProtocolMessage(ProtocolMessage::Signal, postedBefore);
}

void CRunProtocol::OnCloseMessage(unsigned long closerPid) {
    OnProtocolMessage(ProtocolMessage::Close, false, closerPid);
}

void CRunProtocol::OnProtocolMessage(ProtocolMessage message, bool postedBeforePackage,
                                     unsigned long closerPid) {
    switch (ReactTo(m_phase, message, m_nHandlerDepth > 0, postedBeforePackage)) {
    case Reaction::Handle:
        if (message == ProtocolMessage::Start) {
            m_phase = RunPhase::Driving;
            const CHandling handling(*this);
            Continue(m_driver.Start());
        } else {
            m_phase = RunPhase::FinishingPackage;
            const CHandling handling(*this);
            Continue(m_driver.OnPackageSignal());
        }
        break;
    case Reaction::Keep:
        m_bSignalKept = true;
        break;
    case Reaction::CloseNow:
        EndRunByClose(closerPid);
        CloseNow();
        break;
    case Reaction::CloseAfterHandler:
        EndRunByClose(closerPid);
        m_phase = RunPhase::Closing;
        KeepOrRemoveUpgradeMarker();
        m_window.EndBoxes();
        break;
    case Reaction::IgnoreAlreadyStarted:
        TraceMessage("CMainFrame::OnStartSetup() already started, message ignored\n");
        break;
    case Reaction::IgnoreNoPackageRunning:
        TraceMessage("CMainFrame::OnPackageSignal() no package running, signal ignored\n");
        TraceMessage(REPORT_SIGNAL_IGNORED, REPORT_SIGNAL_NO_PACKAGE);
        break;
    case Reaction::IgnorePostedBeforePackage:
        TraceMessage("CMainFrame::OnPackageSignal() signal posted before the running package was "
                     "started, ignored\n");
        TraceMessage(REPORT_SIGNAL_IGNORED, REPORT_SIGNAL_BEFORE_PACKAGE);
        break;
    case Reaction::IgnoreClosing:
        if (message == ProtocolMessage::Signal) {
            TraceMessage("CMainFrame::OnPackageSignal() closing, signal ignored\n");
            TraceMessage(REPORT_SIGNAL_IGNORED, REPORT_SIGNAL_CLOSING);
        }
        break;
    }
}

void CRunProtocol::Continue(RunStep step) {
    if (step == RunStep::Ended) {
        m_window.PostClose();
    } else if (m_phase != RunPhase::Closing) {
        m_phase = RunPhase::WaitingForPackage;
        m_window.SetTimer(ID_TIMER_SETUP_WATCH, SETUP_WATCH_PERIOD_MS);
    }
}

void CRunProtocol::EndRunByClose(unsigned long closerPid) {
    if (m_bWatchdogExpired) {
        m_driver.EndByClose(RunOutcome::ClosedByWatchdog, "");
        return;
    }
    CString closer;
    if (closerPid)
        closer.Format(REPORT_CLOSED_BY, closerPid);
    m_driver.EndByClose(RunOutcome::ClosedFromOutside, closer);
}

void CRunProtocol::KeepOrRemoveUpgradeMarker() {
    // Kept, or set again when a close that came during the main product's removal had removed
    // it already.
    if (m_driver.KeepsUpgradeMarker())
        m_shell.SetUpgradeMarker();
    else
        m_shell.DeleteUpgradeMarker();
}

void CRunProtocol::CloseNow() {
    m_phase = RunPhase::Closed;
    // A close's outcome comes after the answer of the box it ended.
    m_driver.ReportOutcome();
    KeepOrRemoveUpgradeMarker();
    m_window.Close();
}

void CRunProtocol::StartWatchdog() {
    m_dwStartTick = m_clock.Ticks();
    m_window.SetTimer(ID_TIMER_WATCHDOG, WATCHDOG_PERIOD_MS);
    // The summary of the log counts from the watchdog's hour unless told otherwise.
    const unsigned long limitS = m_nTimeoutMinutes * 60;
    if (limitS != REPORT_WATCHDOG_LIMIT_S)
        TraceMessage(REPORT_TIME_LIMIT, limitS);
}

void CRunProtocol::OnTimer(unsigned id) {
    if (WatchdogExpired(m_clock.Ticks(), m_dwStartTick, WatchdogLimitMs(m_nTimeoutMinutes))) {
        m_bWatchdogExpired = true;
        m_window.PostClose();
    }
    if (id == ID_TIMER_WATCHDOG && m_phase == RunPhase::WaitingForPackage)
        m_driver.ReportWaiting();
    if (id == ID_TIMER_SETUP_WATCH)
        WatchRunningSetup();
}

void CRunProtocol::WatchRunningSetup() {
    // A signal already queued, or kept while a handler waits, is the package's end, whatever its
    // setup did next.
    if (m_phase != RunPhase::WaitingForPackage || m_bSignalKept || m_window.IsSignalQueued()) {
        m_driver.NoteEndedSetups();
        return;
    }
    // The failure's box may be shown: a signal that comes meanwhile is no running package's.
    m_phase = RunPhase::FinishingPackage;
    Continue(m_driver.CheckRunningSetup());
}
