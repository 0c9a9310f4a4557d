// The removals the launcher asks of the Installer, reported on the trace channel: a catalog
// row's installed product, with the product's name, code and version, and the old Babel engine;
// the Installer's answer, and for a refusal the system's words for it. The Installer writes its
// own account of each removal to a file beside the run's log, named in the trace. Platform-free:
// the Installer, the files and the system's words are the machine's (state/Machine.h).
#pragma once

class CString;
class IFiles;
class IRunUser;
struct RunMachine;
struct SurveyFindings;

// The removal of row `index`'s product, at the version the survey found, with the Installer's UI
// level `ui` (REMOVAL_UI_); true on success. `runFileStem` is the folder and name that the run's
// files start with ("C:\Windows\Temp\ScrivoSetup_20261218_093012_1234"): the Installer's log is
// that followed by "_row<N>_removal.log" (none when it is empty). `pError`, when given, receives
// the Installer's answer.
[[nodiscard]] bool UninstallRow(const RunMachine& machine, const SurveyFindings& found, int index,
                                int ui, const char* runFileStem, unsigned* pError = nullptr);
// The same for the old Babel engine, its log "_babel_removal.log".
[[nodiscard]] bool UninstallOldBabel(const RunMachine& machine, int ui, const char* runFileStem);

// Makes the new file `path` for one of the Installer's logs: true when made; false, with why
// not for the report's line ("<path> was there already, made by someone else", "<path> could
// not be made (error N)"), when not.
[[nodiscard]] bool MakeInstallerLogFile(IFiles& files, const char* path, CString& why);

// The Installer's UI during a removal the run asks for: the basic UI for the person at the
// screen, none when nobody is there.
int RemovalUiFor(const IRunUser& user);
