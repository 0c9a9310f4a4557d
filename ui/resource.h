// Resource numbers of the launcher, shared by the resource script and the code.
#pragma once

#define IDR_MAINFRAME 128
#define IDD_ABOUTBOX 100
#define IDC_STATIC -1
#define IDS_APP_TITLE 57344
#define IDS_READY 57345
// The list of switches (/?).
#define IDS_SWITCHES_HELP 300

#define ID_EDIT_UNDO 57643
#define ID_EDIT_CUT 57635
#define ID_EDIT_COPY 57634
#define ID_EDIT_PASTE 57637
#define ID_NEXT_PANE 57680
#define ID_PREV_PANE 57681
#define ID_APP_ABOUT_CMD 57664
#define ID_APP_EXIT_CMD 57665

// Installation dialogs.
#define IDD_WAIT 132
#define IDD_PRODUCT_CHOICE 133
#define IDD_VOICE_CHOICE 135

// Banners and button icons of the installation dialogs.
#define IDB_SPLASH_SCRIVO 131
#define IDB_SPLASH_VOCORA 135
#define IDB_SPLASH_PRO 143
#define IDB_SPLASH_VOCORA_PRO 144
#define IDI_CANCEL_CROSS 140
#define IDI_OK_CHECK 141

// Controls. The product dialog and the voice checklist share the banner; ids repeat between
// dialogs.
#define IDC_INSTALLBITMAP 1004
#define IDC_CHOOSE_SCRIVO_AND_VOCORA 1014
#define IDC_CHOOSE_SCRIVO 1015
#define IDC_CHOOSE_VOCORA 1016
#define IDC_CHOOSE_ADD_VOICES 1017
#define IDC_VOICE_LIST 1015
#define IDC_WAIT_TEXT 1016

// Messages shown to the user, by their English number.
#include "common/MessageIds.h"
