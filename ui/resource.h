// Resource numbers of the launcher, shared by the resource script and the code.
#pragma once

#define IDR_MAINFRAME 128
#define IDD_ABOUTBOX 100
#define IDC_STATIC -1
#define IDS_APP_TITLE 57344
#define IDS_READY 57345

#define ID_EDIT_UNDO 57643
#define ID_EDIT_CUT 57635
#define ID_EDIT_COPY 57634
#define ID_EDIT_PASTE 57637
#define ID_NEXT_PANE 57680
#define ID_PREV_PANE 57681
#define ID_APP_ABOUT_CMD 57664
#define ID_APP_EXIT_CMD 57665
