// CTraceOrder: keeps every report text (common/RunReport.h) a whole line of its own in a
// process's stream of trace texts, whatever the other texts do. Platform-free.
//
// Some texts leave their line open for the next one to continue (the voice checklist writes
// "AddTTSLanguagesToList loop ..." without a line end, and "Successfully collected user
// preferences:\n" ends that line later). A report that comes while a line is open is held and
// goes out right after the text that ends the line, so that no report is ever sent between a
// text and its continuation, and the other texts go out unchanged and in their order. A report
// too long for one trace text is cut before its line end, which it keeps; any other text cut at
// the limit ends its line where it was cut (IsCutTraceText), so no report waits behind it.
#pragma once

#include <memory>

#include "common/TraceProtocol.h"
#include "framework/FunctionRef.h"

// Called with each text to send, in order.
using TraceTextSend = CFunctionRef<void(const char* text)>;

class CTraceOrder {
  public:
    // Takes the next text of the process, as formatted (at most TRACE_TEXT_MAX characters);
    // sends it now, or holds it if it is a report and a line is open. A text that ends the open
    // line is followed by the reports held for it.
    void Take(const char* text, const TraceTextSend& send);
    // For a line that is never to end (the process ends): ends it with a line end of its own and
    // sends the reports held.
    void Flush(const TraceTextSend& send);

    // How many reports may wait for one line: a line that stays open for more ends here.
    static constexpr int kMaxHeld = 16;

  private:
    using HeldText = char[TRACE_TEXT_MAX + 1];
    void SendHeld(const TraceTextSend& send);

    bool m_bLineOpen = false;
    int m_nHeld = 0;
    // Made when a report is first held (pkgping never holds one); without it, a report goes out
    // at once.
    std::unique_ptr<HeldText[]> m_pHeld;
};
