// The run's language applied to the user's messages: the string-table number of a message in the
// chosen language, and the title of the launcher's boxes.
#pragma once

#include "framework/String.h"

struct MediumContents;

// The number of message `nEnglishId` (its English number) in the run's language `nLanguage`.
// Platform-free.
unsigned LocalizeId(int nLanguage, unsigned nEnglishId);
// The launcher's box title for the medium's product (Win32: the string table).
bool LoadMessageTitle(const MediumContents& medium, CString& strTitle);
