// The order of a process's trace texts: reports wait for an open line to end.
#include "common/TraceOrder.h"

#include <cstring>
#include <new>

#include "common/RunReport.h"

namespace {

bool IsReport(const char* text) {
    return std::strncmp(text, REPORT_PREFIX, std::strlen(REPORT_PREFIX)) == 0;
}

// "...\n" in place of the last characters of a cut report.
constexpr char kCutMark[] = "...\n";

// A report that lost its line end to the TRACE_TEXT_MAX cut ends in "...\n" within the limit
// instead. `text` has room for TRACE_TEXT_MAX characters and a NUL.
void KeepReportLineEnd(char* text) {
    const size_t length = std::strlen(text);
    if (length < static_cast<size_t>(TRACE_TEXT_MAX) || text[length - 1] == '\n')
        return;
    std::memcpy(text + TRACE_TEXT_MAX - (sizeof kCutMark - 1), kCutMark, sizeof kCutMark);
}

} // namespace

void CTraceOrder::Take(const char* text, const TraceTextSend& send) {
    if (IsReport(text)) {
        char whole[TRACE_TEXT_MAX + 1];
        std::strncpy(whole, text, TRACE_TEXT_MAX);
        whole[TRACE_TEXT_MAX] = '\0';
        KeepReportLineEnd(whole);
        if (m_bLineOpen && m_nHeld == kMaxHeld)
            Flush(send);
        if (m_bLineOpen && !m_pHeld)
            m_pHeld.reset(new (std::nothrow) HeldText[kMaxHeld]);
        if (!m_bLineOpen || !m_pHeld) {
            send(whole);
            return;
        }
        std::memcpy(m_pHeld[m_nHeld++], whole, sizeof whole);
        return;
    }
    send(text);
    const size_t length = std::strlen(text);
    if (length == 0)
        return;
    m_bLineOpen = text[length - 1] != '\n' && !IsCutTraceText(text, length);
    if (!m_bLineOpen)
        SendHeld(send);
}

void CTraceOrder::Flush(const TraceTextSend& send) {
    if (!m_bLineOpen)
        return;
    m_bLineOpen = false;
    if (m_nHeld == 0)
        return;
    send("\n");
    SendHeld(send);
}

void CTraceOrder::SendHeld(const TraceTextSend& send) {
    // A send may trace again (the log file says that it failed): what is held goes once.
    const int held = m_nHeld;
    m_nHeld = 0;
    for (int i = 0; i < held; ++i)
        send(m_pHeld[i]);
}
