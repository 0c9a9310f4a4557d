// The command line's switches: the clean-up switches as the whole text, and the unattended
// switches argument by argument.
#include "launcher/Switches.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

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
    Timeout,
    TargetDir,
    CleanAll,
    Clean3,
    Uninstall,
    Repair,
    Plan,
    Check,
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
    {"/timeout", SwitchId::Timeout},
    {"/targetdir", SwitchId::TargetDir},
    {"/cleanall", SwitchId::CleanAll},
    {"/clean3", SwitchId::Clean3},
    {"/uninstall", SwitchId::Uninstall},
    {"/repair", SwitchId::Repair},
    {"/plan", SwitchId::Plan},
    {"/check", SwitchId::Check},
};

// The Installer's property as administrators type it on a setup's command line: its value
// follows the sign, in the same argument.
constexpr char kInstallDirProperty[] = "INSTALLDIR=";
constexpr int kInstallDirPropertyLength = sizeof kInstallDirProperty - 1;

bool IsInstallDirProperty(const char* argument) {
    return std::strlen(argument) >= static_cast<size_t>(kInstallDirPropertyLength) &&
           EqualsIgnoringAsciiCase(CString(argument, kInstallDirPropertyLength),
                                   kInstallDirProperty);
}

// The switch that `argument` names, written with a slash or a dash, case ignored; Count for none.
SwitchId SwitchNamed(const char* argument) {
    if (IsInstallDirProperty(argument))
        return SwitchId::TargetDir;
    if (*argument != '/' && *argument != '-')
        return SwitchId::Count;
    for (const SwitchName& known : kSwitchNames) {
        if (EqualsIgnoringAsciiCase(argument + 1, known.name + 1))
            return known.id;
    }
    return SwitchId::Count;
}

bool TakesValue(SwitchId id) {
    return id == SwitchId::Log || id == SwitchId::Products || id == SwitchId::Voices ||
           id == SwitchId::WaitForScrivo || id == SwitchId::Timeout || id == SwitchId::TargetDir;
}

// The value of a switch that takes one: the next argument, unless nothing or another switch
// follows. False, the error said, without one.
bool NextValue(const char*& p, const CString& argument, CString& value, CString& error) {
    const char* after = p;
    if (!NextArgument(after, value) || value.IsEmpty() || SwitchNamed(value) != SwitchId::Count) {
        error.Format("%s needs a value", argument.c_str());
        return false;
    }
    p = after;
    return true;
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

// The products of /uninstall LIST: the main product, the add-on and the voices, by name.
bool ReadRemovals(const char* list, NamedRemovals& named, CString& error) {
    CString name;
    for (const char* p = list; NextName(p, name);) {
        int row = VoiceRowNamed(name);
        if (EqualsIgnoringAsciiCase(name, PRODUCT_NAME_SCRIVO))
            row = COMPONENT_SCRIVO;
        else if (EqualsIgnoringAsciiCase(name, PRODUCT_NAME_VOCORA))
            row = COMPONENT_VOCORA;
        if (row < 0) {
            error.Format("/uninstall: unknown product or voice \"%s\"", name.c_str());
            return false;
        }
        if (named.bRow[row]) {
            error.Format("/uninstall names \"%s\" twice", name.c_str());
            return false;
        }
        named.bRow[row] = true;
    }
    named.bGiven = true;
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

bool ReadMinutes(const char* text, unsigned long& minutes, CString& error) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (!std::isdigit(static_cast<unsigned char>(*text)) || *end || value < 1 ||
        value > MAX_TIMEOUT_MINUTES) {
        error.Format("/timeout takes minutes from 1 to %lu, not \"%s\"", MAX_TIMEOUT_MINUTES, text);
        return false;
    }
    minutes = value;
    return true;
}

bool ReadTargetFolder(const char* text, CString& folder, CString& error) {
    if (const char* refusal = RefusalOfTargetFolder(text)) {
        error.Format("the target folder \"%s\" %s", text, refusal);
        return false;
    }
    // The survey finds a folder without its trailing backslash; a drive's root keeps its own.
    int length = static_cast<int>(std::strlen(text));
    while (length > 3 && text[length - 1] == '\\')
        --length;
    folder = CString(text, length);
    return true;
}

bool ReadValue(SwitchId id, const CString& value, SetupSwitches& switches) {
    CString& error = switches.strError;
    switch (id) {
    case SwitchId::Timeout:
        return ReadMinutes(value, switches.nTimeoutMinutes, error);
    case SwitchId::TargetDir:
        return ReadTargetFolder(value, switches.strTargetFolder, error);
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
        switches.bCleanAll = true;
        break;
    case SwitchId::Clean3:
        switches.bClean3 = true;
        break;
    case SwitchId::Plan:
        switches.bPlan = true;
        break;
    case SwitchId::Check:
        switches.bCheck = true;
        break;
    case SwitchId::Uninstall:
        switches.bUninstall = true;
        break;
    case SwitchId::Repair:
        switches.bRepair = true;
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
    const bool cleanup = switches.bCleanAll || switches.bClean3;
    if (cleanup && switches.choices.AnyGiven())
        return "a removal (/cleanall, /clean3) takes no /products or /voices";
    if (cleanup && !switches.strTargetFolder.IsEmpty())
        return "a removal (/cleanall, /clean3) takes no target folder";
    if (cleanup && switches.bCheck)
        return "a removal (/cleanall, /clean3) cannot be /check'ed";
    if (switches.bUninstall && cleanup)
        return "/uninstall goes with neither /cleanall nor /clean3";
    if (switches.bUninstall && (switches.choices.AnyGiven() || !switches.strTargetFolder.IsEmpty()))
        return "/uninstall takes no /products, /voices or target folder";
    if (switches.bRepair && IsRemoval(switches))
        return "/repair goes with none of /cleanall, /clean3 and /uninstall";
    if (switches.bRepair && (switches.choices.AnyGiven() || !switches.strTargetFolder.IsEmpty()))
        return "/repair takes no /products, /voices or target folder";
    if (switches.bPlan && switches.bCheck)
        return "/plan and /check exclude each other";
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
        if (id == SwitchId::TargetDir && IsInstallDirProperty(argument)) {
            value = CString(argument.c_str() + kInstallDirPropertyLength);
            if (value.IsEmpty()) {
                error.Format("%s needs a value", argument.c_str());
                return false;
            }
            if (!ReadValue(id, value, switches))
                return false;
        } else if (!TakesValue(id)) {
            ReadFlag(id, switches);
            // Its list is optional: whatever follows that is no switch.
            const char* after = p;
            if (id == SwitchId::Uninstall && NextArgument(after, value) &&
                SwitchNamed(value) == SwitchId::Count) {
                p = after;
                if (!ReadRemovals(value, switches.uninstall, error))
                    return false;
            }
        } else if (!NextValue(p, argument, value, error) || !ReadValue(id, value, switches)) {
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
        switches.bCleanAll = EqualsIgnoringAsciiCase(arguments, "/cleanall");
        switches.bClean3 = EqualsIgnoringAsciiCase(arguments, "/clean3");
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
    CString ignored;
    for (const char* p = text; NextArgument(p, argument);) {
        const SwitchId id = SwitchNamed(argument);
        if (id == SwitchId::Quiet || id == SwitchId::Passive || id == SwitchId::Help ||
            id == SwitchId::Plan || id == SwitchId::Check)
            ReadFlag(id, switches);
        else if (id == SwitchId::Log && NextValue(p, argument, value, ignored))
            switches.strLogFile = value;
    }
    return switches;
}

const char* RefusalOfTargetFolder(const char* folder) {
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    // A folder on a drive ("C:\\Apps") or a share ("\\\\server\\share\\Apps"): the start of its
    // names.
    const char* names = nullptr;
    if (letter(folder[0]) && folder[1] == ':' && folder[2] == '\\')
        names = folder + 3;
    else if (folder[0] == '\\' && folder[1] == '\\' && folder[2] != '?' && folder[2] != '.' &&
             folder[2] != '\\' && std::strchr(folder + 2, '\\'))
        names = folder + 2;
    if (!names)
        return "is not a full path (a drive and its folders, or a share)";
    if (std::strlen(folder) > static_cast<size_t>(MAX_TARGET_FOLDER_LENGTH))
        return "is too long";
    for (const char* c = names; *c; ++c) {
        if (static_cast<unsigned char>(*c) < 0x20 || std::strchr("<>:\"/|?*", *c))
            return "holds a character that no folder name may hold";
    }
    // Each name between backslashes: none empty but a trailing one, none "." or "..", none
    // ending in a dot or a blank (the system would drop them).
    for (const char* name = names; *name;) {
        const char* end = std::strchr(name, '\\');
        const size_t length = end ? static_cast<size_t>(end - name) : std::strlen(name);
        if (length == 0 && end)
            return "has an empty name between two backslashes";
        if (length > 0 && (name[length - 1] == '.' || name[length - 1] == ' '))
            return "has a name that ends in a dot or a blank";
        if (!end)
            break;
        name = end + 1;
    }
    return nullptr;
}

SetupOptions SetupOptionsOf(const SetupSwitches& switches) {
    SetupOptions options(SetupUiOf(switches));
    options.strTargetFolder = switches.strTargetFolder;
    options.bRepair = switches.bRepair;
    return options;
}

SetupUi SetupUiOf(const SetupSwitches& switches) {
    if (switches.bQuiet)
        return SetupUi::Quiet;
    return switches.bPassive ? SetupUi::Passive : SetupUi::Interactive;
}
