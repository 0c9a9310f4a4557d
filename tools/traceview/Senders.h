// Which process sent a trace text.
//
// The programs say it: a text's WM_COPYDATA carries a window of its sender in wParam, and the
// system tells that window's process. The program's file name comes from the processes the
// viewer started itself, or from the system's list of processes, looked at once per sender.
//
// Programs built before name no window (wParam 0). For those the viewer narrows the sender down
// from what the system shows while the sender waits in its send:
//
//  - Processes that ran before the viewer started are left out (a program looks the viewer up
//    at its first line, soon after it starts, so those rarely find it); a text from one of them
//    stays unknown.
//  - When one process started since is alive, it sent the text.
//  - Otherwise the candidates with a window are sent a null message; a program sending its text
//    handles no other message meanwhile, so the one candidate that does not answer within the
//    probe's time-out (100 ms, which the sender waits too) is the sender.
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

struct RunningProcess {
    DWORD pid;
    DWORD parent;
    std::string program; // the file name
};
// The processes running now, from one walk of the system's list.
std::vector<RunningProcess> RunningProcesses();

class SenderFinder {
  public:
    // Takes the processes that already run as those that never send.
    SenderFinder();
    // A process started by the viewer itself, known before its first text.
    void Track(HANDLE process, DWORD pid, const std::string& program);
    // Called while a text's send is being handled; `senderWindow` is the text's wParam.
    Sender Identify(HWND senderWindow);

  private:
    struct Tracked {
        DWORD pid;
        std::string program;
        UniqueHandle process;
        ULONGLONG created;
        bool namesItself; // it has sent a text that named it: it is never guessed
    };
    static Sender SenderOf(const Tracked& t) { return Sender{t.pid, t.program}; }
    Sender Named(DWORD pid);
    Sender Guessed();
    // Adds the processes started since the viewer that are not tracked yet.
    void Refresh();
    // Forgets the tracked processes that have ended (a process id may be given again).
    void Prune();

    std::vector<DWORD> m_before;
    std::vector<Tracked> m_tracked;
    HWND m_lastWindow = nullptr;
    Sender m_lastSender;
};
