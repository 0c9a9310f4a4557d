// CQueuedWindow: the launcher's window as the launcher's native tests stand it in. The window
// protocol's messages wait in a queue and are delivered to the run in order, as the message loop
// delivers them (a box's modal loop delivers the same way, from inside the handler that waits);
// a close the run posts, the boxes it ends and the window's going are kept. The timers and the
// waits are each test's own.
#pragma once

#include <cstdint>
#include <deque>

#include "launcher/Run.h"

class CQueuedWindow : public IRunWindow {
  public:
    enum class Kind { Start, Signal, Close, Timer };
    struct Message {
        Kind kind;
        unsigned long value; // a signal's posting tick, a close's sender, a timer's id
    };

    void Attach(CRun& run) { m_pRun = &run; }
    void Post(Kind kind, unsigned long value = 0) { m_queue.push_back(Message{kind, value}); }
    // Delivers the queue's messages until it is empty or the window has gone.
    void Pump() {
        while (!m_queue.empty() && !m_bClosed) {
            const Message message = m_queue.front();
            m_queue.pop_front();
            switch (message.kind) {
            case Kind::Start:
                m_pRun->OnStartMessage();
                break;
            case Kind::Signal:
                m_pRun->OnSignalMessage(static_cast<std::uint32_t>(message.value));
                break;
            case Kind::Close:
                m_pRun->OnCloseMessage(message.value);
                break;
            case Kind::Timer: {
                const CRun::CHandling handling(*m_pRun);
                m_pRun->OnTimer(static_cast<unsigned>(message.value));
                break;
            }
            }
        }
    }
    // What the launcher's user sees of a close: one waits in the queue, or the boxes were ended.
    bool CloseRequested() const {
        for (const Message& message : m_queue) {
            if (message.kind == Kind::Close)
                return true;
        }
        return m_bBoxesEnded;
    }

    void PostClose() override { Post(Kind::Close); }
    void EndBoxes() override { m_bBoxesEnded = true; }
    void Close() override { m_bClosed = true; }
    bool IsSignalQueued() override {
        for (const Message& message : m_queue) {
            if (message.kind == Kind::Signal)
                return true;
        }
        return false;
    }

    bool m_bBoxesEnded = false;
    bool m_bClosed = false;

  protected:
    ~CQueuedWindow() = default;

  private:
    std::deque<Message> m_queue;
    CRun* m_pRun = nullptr;
};
