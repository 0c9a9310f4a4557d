// The clean-up mode: removes the suite's installed products. Platform-free: the Installer, the
// files of its logs and the settings key are the machine's (state/Machine.h).
#pragma once

#include "framework/FunctionRef.h"
#include "framework/String.h"

struct NamedRemovals;
struct RunMachine;
struct SurveyFindings;

// Removes every product that the survey found among the rows of `mode`, a number, not a flag: 0
// for "/cleanall" (every row), any other value for "/clean3" (rows 0 to 10); `ui` is the
// Installer's UI level during the removals (REMOVAL_UI_ of state/Machine.h: left as it is unless
// told), the Installer's account of each removal named after `runFileStem`
// (detection/Removal.h). Then the main product's settings of the current user go. Answers true,
// or false with the error text in `strError` (the run's m_strError) when a product could not be
// removed, and the Installer's answer in `pError` when given. `mayRemove` is asked before each
// removal, with its row: false stops the clean-up there, answered false with `strError` left as
// it was (the run waits in it while another installation holds the Installer).
[[nodiscard]] bool RemoveExistingInstallations(
    const RunMachine& machine, const SurveyFindings& found, int mode, const char* runFileStem,
    CString& strError, int ui = 0, unsigned* pError = nullptr,
    CFunctionRef<bool(int row)> mayRemove = [](int) { return true; });

// /uninstall LIST: removes the installed products that `named` names (RowsNamedToRemove, the
// add-on with the main product), each as the clean-up removes it, `mayRemove` asked before each;
// the settings stay. Answers as RemoveExistingInstallations.
[[nodiscard]] bool RemoveNamedInstallations(
    const RunMachine& machine, const SurveyFindings& found, const NamedRemovals& named,
    const char* runFileStem, CString& strError, int ui, unsigned* pError,
    CFunctionRef<bool(int row)> mayRemove = [](int) { return true; });
