// The temporary folder that the Windows Installer works in. Opening an installed product's
// package makes a temporary copy of it in the folder GetTempPath answers (%TMP%, else %TEMP%):
// when that folder does not exist, every open of an installed product fails (1627 under Wine)
// although the product is there. The component setups the launcher starts inherit its
// environment, and their Installer needs the folder as much. Win32.
#pragma once

// When the temporary folder of the launcher's environment does not exist, TMP and TEMP of its
// process (and so of the setups it starts) name the system's own temporary folder (the Windows
// folder's "Temp") instead, if that one exists; traced either way. An existing folder is never
// changed, and a missing one is never made: the launcher creates no folder of its own choosing.
void GiveTheInstallerATemporaryFolder();
