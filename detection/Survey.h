// The survey of installed products and the language marker files of the main product and the
// speech add-on, through the machine's Installer and files (state/Machine.h). Platform-free.
#pragma once

#include "framework/FunctionRef.h"

class IFiles;
class IInstaller;
struct SurveyFindings;

// Asked before each row: true once the run is to end (a later launcher asked this one to close),
// and the survey stops there instead of asking the Installer about every row that is left.
using SurveyStop = CFunctionRef<bool()>;

// Fills every row's installed state, version and folder from the Windows Installer, and the
// detected languages of the main product and the speech add-on from their marker files. True
// when every row was surveyed; false, with a trace line, when `stop` answered true before a row
// (that row and the ones after it are left as they were), or when the Installer could not answer
// for a row (its nQueryError; the rows after it are left as they were: FirstUnansweredRow finds
// it).
[[nodiscard]] bool SurveyInstallations(IInstaller& installer, IFiles& files, SurveyFindings& found,
                                       SurveyStop stop);
// The whole survey, which nothing stops.
[[nodiscard]] bool SurveyInstallations(IInstaller& installer, IFiles& files, SurveyFindings& found);

// Asks the Windows Installer about row `index`'s product, as the survey does for each row:
// writes bInstalled (the answer), the installed version and strInstallDir (the install folder,
// empty when it was not found; left as it was when the product is not installed). The marker file
// is not read and nothing is traced beyond the Installer query's own lines. The sequencing asks
// again about the main product's row once its setup has finished. Answers the row's bInstalled,
// which is also where the answer is kept.
bool RefreshInstalledState(IInstaller& installer, SurveyFindings& found, int index);

// The first row the Installer could not answer for (its nQueryError), -1 when it answered for
// every row.
int FirstUnansweredRow(const SurveyFindings& found);

// Whether the old Babel engine, which the core's first installation removes, is installed now.
bool IsOldBabelInstalled(IInstaller& installer);
// The same into the findings, tracing nothing: what the plan foresees for the core's start.
void LookForOldBabelEngine(IInstaller& installer, SurveyFindings& found);

// The marker files, in the install folders of rows 1 and 2.
constexpr const char* SCRIVO_LANGUAGE_FILE = "SCLang.txt";
constexpr const char* VOCORA_LANGUAGE_FILE = "VCLang.txt";

// The LanguageId named by a marker file (its first 199 bytes, up to a NUL, compared whole and
// without regard to case); LANGUAGE_NONE when the file is missing, empty, unreadable or names
// no known language.
int GetLanguageIDFromDroppedFile(IFiles& files, const char* path);
