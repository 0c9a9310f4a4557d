// The run's questions answered with their defaults, nothing shown.
#include "ui/QuietUser.h"

#include "ui/WindowUser.h"

void CQuietUser::ShowWait(const char* text) {
    if (m_bShowsWait)
        m_wait.Show(m_launcher, text);
}

// Needs no test of `m_bShowsWait`: hiding does nothing when no window was shown.
void CQuietUser::HideWait() {
    m_wait.Hide();
}

bool CQuietUser::IsCloseRequested() const {
    return IsLauncherCloseRequested(m_launcher);
}

int CQuietUser::DoAsk(const BoxRequest&) {
    return IDOK;
}

// Sets the main product's flag only; `bInstallVocora` keeps the value the caller gave it.
bool CQuietUser::DoChooseProducts(ProductChoice& choice) {
    choice.bInstallScrivo = true;
    return true;
}

// The list's checks stay as AddTTSLanguagesToList set them.
bool CQuietUser::DoChooseVoices(VoiceChoice&) {
    return true;
}
