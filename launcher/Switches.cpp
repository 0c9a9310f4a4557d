// The command line's switches: the clean-up switches as the whole text, and the unattended
// switches argument by argument.
#include "launcher/Switches.h"

#include <cctype>
#include <cstdlib>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool SameIgnoringCase(const char* left, const char* right) {
    for (; *left && *right; ++left, ++right) {
        if (std::tolower(static_cast<unsigned char>(*left)) !=
            std::tolower(static_cast<unsigned char>(*right)))
            return false;
    }
    return *left == *right;
}

// The next argument at `p`, as the C runtime of Windows splits a command line: blanks separate
// arguments outside double quotes; 2n backslashes before a quote stand for n and the quote opens
// or closes, 2n+1 stand for n and a quote that belongs to the text; other backslashes are
// themselves. False when none is left.
bool NextArgument(const char*& p, CString& argument) {
    argument.Empty();
    while (IsBlank(*p))
        ++p;
    if (!*p)
        return false;
    bool quoted = false;
    while (*p && (quoted || !IsBlank(*p))) {
        int backslashes = 0;
        while (*p == '\\') {
            ++backslashes;
            ++p;
        }
        if (*p == '"') {
            for (int i = 0; i < backslashes / 2; ++i)
                argument += '\\';
            if (backslashes % 2)
                argument += '"';
            else
                quoted = !quoted;
            ++p;
            continue;
        }
        for (int i = 0; i < backslashes; ++i)
            argument += '\\';
        if (*p && (quoted || !IsBlank(*p)))
            argument += *p++;
    }
    return true;
}

// The next name of a comma-separated list at `p`; an empty name is one too, so that it is
// refused. False when the list has ended.
bool NextName(const char*& p, CString& name) {
    if (!p)
        return false;
    name.Empty();
    while (*p && *p != ',')
        name += *p++;
    p = *p ? p + 1 : nullptr;
    return true;
}

constexpr const char* kValueSwitches[] = {"/log", "/products", "/voices", "/waitforscrivo"};

bool TakesValue(const char* argument) {
    for (const char* name : kValueSwitches) {
        if (SameIgnoringCase(argument, name))
            return true;
    }
    return false;
}

// The switches without a value that a command line read argument by argument may name.
bool IsFlagSwitch(const char* argument) {
    return SameIgnoringCase(argument, "/quiet") || SameIgnoringCase(argument, "/plan");
}

bool IsUnattendedSwitch(const char* argument) {
    return IsFlagSwitch(argument) || TakesValue(argument);
}

bool ReadProducts(const char* list, RunChoices& choices, CString& error) {
    bool none = false;
    CString name;
    for (const char* p = list; NextName(p, name);) {
        if (SameIgnoringCase(name, PRODUCT_NAME_SCRIVO)) {
            choices.bInstallScrivo = true;
        } else if (SameIgnoringCase(name, PRODUCT_NAME_VOCORA)) {
            choices.bInstallVocora = true;
        } else if (SameIgnoringCase(name, PRODUCT_NAME_NONE)) {
            none = true;
        } else {
            error.Format("unknown product \"%s\" (the products are scrivo, vocora and none)",
                         name.c_str());
            return false;
        }
    }
    if (none && (choices.bInstallScrivo || choices.bInstallVocora)) {
        error.Format("/products \"%s\": none goes alone", list);
        return false;
    }
    choices.bProductsGiven = true;
    return true;
}

bool ReadVoices(const char* list, RunChoices& choices, CString& error) {
    choices.bVoicesGiven = true;
    if (SameIgnoringCase(list, PRODUCT_NAME_NONE))
        return true;
    CString name;
    for (const char* p = list; NextName(p, name);) {
        const int row = VoiceRowNamed(name);
        if (row < 0) {
            error.Format("unknown voice \"%s\"", name.c_str());
            return false;
        }
        choices.bVoice[row] = true;
    }
    return true;
}

bool ReadSeconds(const char* text, unsigned long& seconds, CString& error) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (!std::isdigit(static_cast<unsigned char>(*text)) || *end ||
        value > MAX_SCRIVO_WAIT_SECONDS) {
        error.Format("/waitforscrivo takes seconds from 0 to %lu, not \"%s\"",
                     MAX_SCRIVO_WAIT_SECONDS, text);
        return false;
    }
    seconds = value;
    return true;
}

bool ReadValue(const CString& name, const CString& value, SetupSwitches& switches) {
    CString& error = switches.strError;
    if (SameIgnoringCase(name, "/log")) {
        switches.strLogFile = value;
        return true;
    }
    if (SameIgnoringCase(name, "/products"))
        return ReadProducts(value, switches.choices, error);
    if (SameIgnoringCase(name, "/voices"))
        return ReadVoices(value, switches.choices, error);
    return ReadSeconds(value, switches.nScrivoWaitSeconds, error);
}

// Whether `argument` came before `end` in the text at `start`, case ignored.
bool SeenBefore(const char* start, const char* end, const CString& argument) {
    CString earlier;
    for (const char* p = start; p < end && NextArgument(p, earlier);) {
        if (p <= end && SameIgnoringCase(earlier, argument))
            return true;
    }
    return false;
}

// Reads every argument into `switches`; false, with the error, at the first one not understood.
bool ReadArguments(const char* text, SetupSwitches& switches) {
    CString& error = switches.strError;
    CString argument;
    CString value;
    for (const char* p = text;;) {
        const char* const at = p;
        if (!NextArgument(p, argument))
            break;
        if (SeenBefore(text, at, argument)) {
            error.Format("%s is given twice", argument.c_str());
            return false;
        }
        if (SameIgnoringCase(argument, "/quiet")) {
            switches.bQuiet = true;
        } else if (SameIgnoringCase(argument, "/plan")) {
            switches.bPlan = true;
        } else if (SameIgnoringCase(argument, "/cleanall")) {
            switches.bCleanAll = 1;
        } else if (SameIgnoringCase(argument, "/clean3")) {
            switches.bClean3 = 1;
        } else if (!TakesValue(argument)) {
            error.Format("unknown switch \"%s\"", argument.c_str());
            return false;
        } else if (!NextArgument(p, value) || value.IsEmpty()) {
            error.Format("%s needs a value", argument.c_str());
            return false;
        } else if (!ReadValue(argument, value, switches)) {
            return false;
        }
    }
    if (switches.bCleanAll && switches.bClean3) {
        error = "/cleanall and /clean3 exclude each other";
        return false;
    }
    return true;
}

} // namespace

CleanupSwitches ParseCleanupSwitches(const char* arguments) {
    CleanupSwitches switches;
    if (arguments && *arguments) {
        switches.bCleanAll = SameIgnoringCase(arguments, "/cleanall") ? 1 : 0;
        switches.bClean3 = SameIgnoringCase(arguments, "/clean3") ? 1 : 0;
    }
    return switches;
}

SetupSwitches ParseSetupSwitches(const char* arguments) {
    SetupSwitches switches;
    const char* const text = arguments ? arguments : "";
    bool unattended = false;
    CString argument;
    for (const char* p = text; !unattended && NextArgument(p, argument);)
        unattended = IsUnattendedSwitch(argument);
    if (!unattended) {
        static_cast<CleanupSwitches&>(switches) = ParseCleanupSwitches(arguments);
        return switches;
    }
    if (ReadArguments(text, switches))
        return switches;
    // The run only refuses then: what counts is the error, whether anyone is at the screen,
    // where the log goes and whether only the plan is asked for, wherever they are given.
    const CString error = switches.strError;
    switches = SetupSwitches{};
    switches.strError = error;
    CString value;
    for (const char* p = text; NextArgument(p, argument);) {
        if (SameIgnoringCase(argument, "/quiet"))
            switches.bQuiet = true;
        else if (SameIgnoringCase(argument, "/plan"))
            switches.bPlan = true;
        else if (SameIgnoringCase(argument, "/log") && NextArgument(p, value))
            switches.strLogFile = value;
    }
    return switches;
}

SetupUi SetupUiOf(const SetupSwitches& switches) {
    return switches.bQuiet ? SetupUi::Quiet : SetupUi::Interactive;
}
