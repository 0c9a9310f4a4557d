// The run's language applied to the user's messages: the string-table number of a message in the
// chosen language, and the title of the launcher's boxes.
#pragma once

#include "framework/String.h"

class IMessages;
struct MediumContents;

// The number of message `nEnglishId` (its English number) in the run's language `nLanguage`.
unsigned LocalizeId(int nLanguage, unsigned nEnglishId);
// The launcher's box title for the medium's product, from the string table of `messages`.
bool LoadMessageTitle(const MediumContents& medium, IMessages& messages, CString& strTitle);
