// The stable names of the voices on the command line: the name of the single voice, or the
// region and language of a regional voice pack.
#include "state/RunChoices.h"

#include "framework/String.h"

namespace {

struct VoiceNameRow {
    int row;
    const char* name;
};

constexpr VoiceNameRow kVoiceNames[] = {
    {COMPONENT_ACAPELA_UK, "uk-english"},
    {COMPONENT_ACAPELA_NA, "na-english"},
    {COMPONENT_ACAPELA_FR, "eu-french"},
    {COMPONENT_ACAPELA_CFR, "ca-french"},
    {COMPONENT_ACAPELA_SA, "la-spanish"},
    {COMPONENT_ACAPELA_SE, "eu-spanish"},
    {COMPONENT_ACAPELA_DE, "german"},
    {COMPONENT_ACAPELA_NO, "norwegian"},
    {COMPONENT_ACAPELA_AUS, "au-english"},
    {30, "heather"},
    {31, "ryan"},
    {32, "lucy"},
    {33, "graham"},
    {34, "louise"},
    {35, "claire"},
    {36, "bruno"},
    {37, "margaux"},
    {38, "julie"},
    {39, "antoine"},
    {40, "rosa"},
    {41, "sarah"},
    {42, "klaus"},
    {43, "tyler"},
};

} // namespace

int VoiceRowNamed(const char* name) {
    for (const VoiceNameRow& voice : kVoiceNames) {
        if (EqualsIgnoringAsciiCase(voice.name, name))
            return voice.row;
    }
    return -1;
}

const char* VoiceName(int row) {
    for (const VoiceNameRow& voice : kVoiceNames) {
        if (voice.row == row)
            return voice.name;
    }
    return nullptr;
}
