// Which process sent a trace text. The trace protocol names no sender (the record's window
// parameter is 0), so the viewer narrows it down from what the system shows:
//
//  - Every program asks the flags before its first text, so a list of processes taken at each
//    flags query holds every sender. Processes that ran before the viewer started are left out
//    (a program looks the viewer up at its first line, soon after it starts, so those rarely
//    find it); a text from one of them stays unknown.
//  - When one process of that list is alive, it sent the text (the common case, at no cost).
//  - Otherwise the candidates with a window are sent a null message; the programs send their
//    texts without handling other messages meanwhile, so the one candidate that does not answer
//    within the probe's time-out is the sender. That costs the sender the time-out (100 ms), and
//    only while another new process runs beside it.
//  - When every windowed candidate answers, the sender is the youngest windowless one (a
//    component setup waits for pkgping, which it started, and traces nothing itself).
//  - Anything else stays unknown.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "framework/Handle.h"

struct Sender {
    DWORD pid = 0; // 0: unknown
    std::string program;
};

class SenderFinder {
  public:
    // Takes the processes that already run as those that never send.
    SenderFinder();
    // A process started by the viewer itself, known before its first flags query.
    void Track(HANDLE process, DWORD pid, const std::string& program);
    // Called on each flags query.
    void Refresh();
    // Called while a text's send is being handled.
    Sender Identify();

  private:
    // Forgets the tracked processes that have ended.
    void Prune();

    struct Tracked {
        DWORD pid;
        std::string program;
        UniqueHandle process;
        ULONGLONG created;
    };
    Sender SenderOf(const Tracked& t) const { return Sender{t.pid, t.program}; }
    std::vector<DWORD> m_before;
    std::vector<Tracked> m_tracked;
};
