// The run's language applied to the user's messages: the string-table number of a message in the
// chosen language, and the title of the launcher's boxes.
#pragma once

#include "framework/String.h"

class CSetupState;

// The number of message `nEnglishId` (its English number) in the run's language. Platform-free.
unsigned LocalizeId(const CSetupState& state, unsigned nEnglishId);
// The launcher's box title for this distribution's product (Win32: the string table).
bool LoadMessageTitle(const CSetupState& state, CString& strTitle);
