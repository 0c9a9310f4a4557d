// RunChoices: the answers to the product dialog and the voice checklist that the command line
// gives, for a run with nobody at the screen; the stable names by which it names the products
// and the voices. Platform-free.
#pragma once

#include "catalog/Catalog.h"

// The product dialog's four answers, by name: "scrivo", "scrivo,vocora", "vocora" and "none"
// (voices only).
constexpr const char* PRODUCT_NAME_SCRIVO = "scrivo";
constexpr const char* PRODUCT_NAME_VOCORA = "vocora";
constexpr const char* PRODUCT_NAME_NONE = "none";

struct RunChoices {
    // The product dialog is answered: the main product, the speech add-on, both or neither.
    bool bProductsGiven = false;
    bool bInstallScrivo = false;
    bool bInstallVocora = false;
    // The voice checklist is answered: exactly the rows checked here (none, for "none").
    bool bVoicesGiven = false;
    bool bVoice[NUM_COMPONENTS] = {};

    bool AnyGiven() const { return bProductsGiven || bVoicesGiven; }
};

// The catalog row of a voice named on the command line (case ignored), -1 for none.
int VoiceRowNamed(const char* name);
// The command-line name of a voice row, null for a row that is no voice.
const char* VoiceName(int row);
