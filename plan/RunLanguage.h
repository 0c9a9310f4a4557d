// The language of a run: the one rule, asked once, after the survey and before any dialog; the
// messages, the dialogs, the voices checked first and the setups of the multi-language products
// all follow it. Platform-free.
#pragma once

class CSetupState;

// A main product found installed in a known language keeps it: nothing is replaced by another
// language's variant, and an add-on of another language is refused. Otherwise a medium that asks
// the user (the normal mode) goes by the variants it carries: English, else French, else the
// first it carries (a German medium installs in German), French when it carries none; the other
// modes take the only variant the medium carries, and no language when it carries none or
// several, or when the installed main product's language is not known.
int ChooseRunLanguage(const CSetupState& state);
