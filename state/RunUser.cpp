// The report of every question asked through the run's user: what was shown, and the answer.
#include "state/RunUser.h"

#include "common/ReportText.h"
#include "common/RunReport.h"
#include "common/Trace.h"

namespace {

// The close request matters only for a cancel: an OK is reported as OK even when the run is to
// end.
const char* AnswerWord(int answer, bool closeRequested) {
    if (answer == ANSWER_OK)
        return REPORT_ANSWER_OK;
    if (answer == ANSWER_CANCEL)
        return closeRequested ? REPORT_ANSWER_CLOSED : REPORT_ANSWER_CANCEL;
    return REPORT_ANSWER_OTHER;
}

} // namespace

// The question is noted before DoAsk runs, so LastQuestion already names it while the box is open;
// message 61309 gives "box 61309".
int IRunUser::Ask(const BoxRequest& box) {
    m_strLastQuestion.Format("box %u", box.messageId);
    TraceMessage(ShowsWindows() ? REPORT_BOX_SHOWN : REPORT_BOX_NOT_SHOWN, box.messageId,
                 OneReportLine(box.text).c_str());
    const int answer = DoAsk(box);
    // IsCloseRequested is read after the answer, so a close that arrives while the box is open is
    // reported as closed, not as cancelled.
    TraceMessage(REPORT_BOX_ANSWERED, box.messageId, AnswerWord(answer, IsCloseRequested()));
    return answer;
}

bool IRunUser::ChooseProducts(ProductChoice& choice) {
    m_strLastQuestion.Format("the %s", REPORT_DIALOG_PRODUCTS);
    TraceMessage(ShowsWindows() ? REPORT_DIALOG_SHOWN : REPORT_DIALOG_NOT_SHOWN,
                 REPORT_DIALOG_PRODUCTS);
    // The implementation fills in the choice through the reference; the bool becomes ANSWER_OK or
    // ANSWER_CANCEL only for the report.
    const bool chosen = DoChooseProducts(choice);
    TraceMessage(REPORT_DIALOG_ANSWERED, REPORT_DIALOG_PRODUCTS,
                 AnswerWord(chosen ? ANSWER_OK : ANSWER_CANCEL, IsCloseRequested()));
    return chosen;
}

bool IRunUser::ChooseVoices(VoiceChoice& choice) {
    m_strLastQuestion.Format("the %s", REPORT_DIALOG_VOICES);
    TraceMessage(ShowsWindows() ? REPORT_DIALOG_SHOWN : REPORT_DIALOG_NOT_SHOWN,
                 REPORT_DIALOG_VOICES);
    const bool chosen = DoChooseVoices(choice);
    TraceMessage(REPORT_DIALOG_ANSWERED, REPORT_DIALOG_VOICES,
                 AnswerWord(chosen ? ANSWER_OK : ANSWER_CANCEL, IsCloseRequested()));
    return chosen;
}
