// Post-install actions that need no window: the Acapela speech-token clean-up. The shortcut
// probe and the keyboard settings mapping are operations of CMainFrame.
#pragma once

// Removes the speech-voice token enumerator "Acapela Multimedia Scrivo 3" left by the previous
// generation of the main product. Always answers 1; a missing key is no failure.
int DeleteAcapelaTokenEnum();
