// The messages shown to the user, by their English string-table number: the language map gives
// the run's language, the resource script holds the texts. Shared by the validation, which names
// the message that refuses a run, and by the user interface.
#pragma once

#define IDS_ALREADY_INSTALLED 61209
#define IDS_INSTALL_PROBLEM 61216
#define IDS_INSTALL_SUCCESS 61217
#define IDS_WILL_UPGRADE 61218
#define IDS_KEYBOARD_TITLE 61219
#define IDS_MAIN_PRODUCT_REQUIRED 61222
#define IDS_ADDON_VERSION_MISMATCH 61289
#define IDS_ADDON_LANGUAGE_MISMATCH 61293
#define IDS_INCOMPATIBLE_VOICES 61297
#define IDS_PLEASE_WAIT 61301
#define IDS_ADD_NEW_VOICES 61305
#define IDS_VOICES_WILL_INSTALL 61309
#define IDS_VOICES_NEED_MAIN_PRODUCT 61313
#define IDS_EXIT_MAIN_PRODUCT 61314
