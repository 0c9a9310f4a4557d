// The command line's switches: the clean-up switches as the whole text, and the unattended
// switches argument by argument.
#include "launcher/Switches.h"

#include <cctype>
#include <cstdlib>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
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

// The switches, each by every name it is known by.
enum class SwitchId {
    Quiet,
    Passive,
    NoRestart,
    Help,
    Log,
    Products,
    Voices,
    WaitForScrivo,
    CleanAll,
    Clean3,
    Plan,
    Count
};

struct SwitchName {
    const char* name; // with its slash; a dash does as well
    SwitchId id;
};

// The names administrators type for the peers' unattended switches mean /quiet here too.
constexpr SwitchName kSwitchNames[] = {
    {"/quiet", SwitchId::Quiet},
    {"/q", SwitchId::Quiet},
    {"/qn", SwitchId::Quiet},
    {"/s", SwitchId::Quiet},
    {"/silent", SwitchId::Quiet},
    {"/verysilent", SwitchId::Quiet},
    {"/passive", SwitchId::Passive},
    {"/norestart", SwitchId::NoRestart},
    {"/?", SwitchId::Help},
    {"/help", SwitchId::Help},
    {"/log", SwitchId::Log},
    {"/products", SwitchId::Products},
    {"/voices", SwitchId::Voices},
    {"/waitforscrivo", SwitchId::WaitForScrivo},
    {"/cleanall", SwitchId::CleanAll},
    {"/clean3", SwitchId::Clean3},
    {"/plan", SwitchId::Plan},
};

// The switch that `argument` names, written with a slash or a dash, case ignored; Count for none.
SwitchId SwitchNamed(const char* argument) {
    if (*argument != '/' && *argument != '-')
        return SwitchId::Count;
    for (const SwitchName& known : kSwitchNames) {
        if (EqualsIgnoringAsciiCase(argument + 1, known.name + 1))
            return known.id;
    }
    return SwitchId::Count;
}

// The value after a switch that takes one: the next argument, unless there is none or it names a
// switch, which is then read as the switch it is ("/log /quiet" is a /log without its value).
bool NextValue(const char*& p, CString& value) {
    const char* next = p;
    if (!NextArgument(next, value) || value.IsEmpty() || SwitchNamed(value) != SwitchId::Count)
        return false;
    p = next;
    return true;
}

bool TakesValue(SwitchId id) {
    return id == SwitchId::Log || id == SwitchId::Products || id == SwitchId::Voices ||
           id == SwitchId::WaitForScrivo;
}

// Any switch but the two clean-up switches makes the command line read argument by argument.
bool IsUnattendedSwitch(const char* argument) {
    const SwitchId id = SwitchNamed(argument);
    return id != SwitchId::Count && id != SwitchId::CleanAll && id != SwitchId::Clean3;
}

// A list that names something twice is refused like a switch given twice.
bool NamedTwice(const char* list, const CString& name) {
    int times = 0;
    CString other;
    for (const char* p = list; NextName(p, other);)
        times += EqualsIgnoringAsciiCase(other, name) ? 1 : 0;
    return times > 1;
}

bool ReadProducts(const char* list, RunChoices& choices, CString& error) {
    bool none = false;
    CString name;
    for (const char* p = list; NextName(p, name);) {
        if (EqualsIgnoringAsciiCase(name, PRODUCT_NAME_SCRIVO)) {
            choices.bInstallScrivo = true;
        } else if (EqualsIgnoringAsciiCase(name, PRODUCT_NAME_VOCORA)) {
            choices.bInstallVocora = true;
        } else if (EqualsIgnoringAsciiCase(name, PRODUCT_NAME_NONE)) {
            none = true;
        } else {
            error.Format("unknown product \"%s\" (the products are scrivo, vocora and none)",
                         name.c_str());
            return false;
        }
        if (NamedTwice(list, name)) {
            error.Format("/products names \"%s\" twice", name.c_str());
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
    if (EqualsIgnoringAsciiCase(list, PRODUCT_NAME_NONE))
        return true;
    CString name;
    for (const char* p = list; NextName(p, name);) {
        const int row = VoiceRowNamed(name);
        if (row < 0) {
            error.Format("unknown voice \"%s\"", name.c_str());
            return false;
        }
        if (choices.bVoice[row]) {
            error.Format("/voices names \"%s\" twice", name.c_str());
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

bool ReadValue(SwitchId id, const CString& value, SetupSwitches& switches) {
    CString& error = switches.strError;
    switch (id) {
    case SwitchId::Log:
        switches.strLogFile = value;
        return true;
    case SwitchId::Products:
        return ReadProducts(value, switches.choices, error);
    case SwitchId::Voices:
        return ReadVoices(value, switches.choices, error);
    default:
        return ReadSeconds(value, switches.nScrivoWaitSeconds, error);
    }
}

void ReadFlag(SwitchId id, SetupSwitches& switches) {
    switch (id) {
    case SwitchId::Quiet:
        switches.bQuiet = true;
        break;
    case SwitchId::Passive:
        switches.bPassive = true;
        break;
    case SwitchId::Help:
        switches.bHelp = true;
        break;
    case SwitchId::CleanAll:
        switches.bCleanAll = 1;
        break;
    case SwitchId::Clean3:
        switches.bClean3 = 1;
        break;
    case SwitchId::Plan:
        switches.bPlan = true;
        break;
    default:
        // /norestart: the launcher never restarts the machine anyway.
        break;
    }
}

// What the switches given together cannot mean; empty when they go together.
const char* Conflict(const SetupSwitches& switches) {
    if (switches.bCleanAll && switches.bClean3)
        return "/cleanall and /clean3 exclude each other";
    if (switches.bQuiet && switches.bPassive)
        return "/quiet and /passive exclude each other";
    if ((switches.bCleanAll || switches.bClean3) && switches.choices.AnyGiven())
        return "a removal (/cleanall, /clean3) takes no /products or /voices";
    return "";
}

// Reads every argument into `switches`; false, with the error, at the first one not understood.
bool ReadArguments(const char* text, SetupSwitches& switches) {
    CString& error = switches.strError;
    bool given[static_cast<int>(SwitchId::Count)] = {};
    CString argument;
    CString value;
    for (const char* p = text; NextArgument(p, argument);) {
        const SwitchId id = SwitchNamed(argument);
        if (id == SwitchId::Count) {
            error.Format("unknown switch \"%s\"", argument.c_str());
            return false;
        }
        bool& seen = given[static_cast<int>(id)];
        if (seen) {
            error.Format("%s is given twice", argument.c_str());
            return false;
        }
        seen = true;
        if (!TakesValue(id)) {
            ReadFlag(id, switches);
        } else if (!NextValue(p, value)) {
            error.Format("%s needs a value", argument.c_str());
            return false;
        } else if (!ReadValue(id, value, switches)) {
            return false;
        }
    }
    error = Conflict(switches);
    return error.IsEmpty();
}

} // namespace

CleanupSwitches ParseCleanupSwitches(const char* arguments) {
    CleanupSwitches switches;
    if (arguments && *arguments) {
        switches.bCleanAll = EqualsIgnoringAsciiCase(arguments, "/cleanall") ? 1 : 0;
        switches.bClean3 = EqualsIgnoringAsciiCase(arguments, "/clean3") ? 1 : 0;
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
    // The run only refuses then: what counts is the error, whether anyone is at the screen, where
    // the log goes, and whether only the list of switches or the plan is asked for, wherever they
    // are given.
    const CString error = switches.strError;
    switches = SetupSwitches{};
    switches.strError = error;
    CString value;
    for (const char* p = text; NextArgument(p, argument);) {
        const SwitchId id = SwitchNamed(argument);
        if (id == SwitchId::Quiet || id == SwitchId::Passive || id == SwitchId::Help ||
            id == SwitchId::Plan)
            ReadFlag(id, switches);
        else if (id == SwitchId::Log && NextValue(p, value))
            switches.strLogFile = value;
    }
    return switches;
}

SetupUi SetupUiOf(const SetupSwitches& switches) {
    if (switches.bQuiet)
        return SetupUi::Quiet;
    return switches.bPassive ? SetupUi::Passive : SetupUi::Interactive;
}
