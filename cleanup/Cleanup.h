// The clean-up mode: removes the suite's installed products.
#pragma once

#include "framework/String.h"

struct SurveyFindings;

// Removes every product that the survey found among the rows of `mode`, a number, not a flag: 0
// for "/cleanall" (every row), any other value for "/clean3" (rows 0 to 10); `ui` is the
// Installer's UI level during the removals (REMOVAL_UI_ of detection/WindowsInstaller.h: left as
// it is unless told), the Installer's account of each removal named after `runFileStem`
// (detection/Removal.h). Answers 1, or 0 with the error text in `strError` (the run's m_strError)
// when a product could not be removed, and the Installer's answer in `pError` when given.
int RemoveExistingInstallations(const SurveyFindings& found, int mode, const char* runFileStem,
                                CString& strError, int ui = 0, unsigned* pError = nullptr);
