// The run's questions answered with their defaults, nothing shown.
#include "ui/QuietUser.h"

#include "ui/WindowUser.h"

bool CQuietUser::IsCloseRequested() const {
    return IsLauncherCloseRequested(m_launcher);
}

int CQuietUser::DoAsk(const BoxRequest&) {
    return IDOK;
}

bool CQuietUser::DoChooseProducts(ProductChoice& choice) {
    choice.bInstallScrivo = true;
    return true;
}

bool CQuietUser::DoChooseVoices(VoiceChoice&) {
    return true;
}
