// The dialog driver: snapshots of shown dialogs and the user's actions on them.
#include "ui/tests/DialogDriver.h"

#include "ui/resource.h"

namespace dialogs {

namespace {

// Compares size first, then pixels. A handle that is not a bitmap, null included, makes the answer
// false.
bool SameBits(HBITMAP a, HBITMAP b) {
    BITMAP ba = {};
    BITMAP bb = {};
    if (!GetObjectA(a, sizeof ba, &ba) || !GetObjectA(b, sizeof bb, &bb))
        return false;
    if (ba.bmWidth != bb.bmWidth || ba.bmHeight != bb.bmHeight)
        return false;
    // Compared through a 32-bit DIB so that both read the same way.
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = ba.bmWidth;
    info.bmiHeader.biHeight = ba.bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    // One DWORD per pixel is enough, since rows of 32-bit pixels need no padding: 400 by 100
    // pixels take 40000 entries.
    const size_t size = static_cast<size_t>(ba.bmWidth) * static_cast<size_t>(ba.bmHeight);
    std::vector<DWORD> pa(size), pb(size);
    HDC dc = GetDC(nullptr);
    GetDIBits(dc, a, 0, static_cast<UINT>(ba.bmHeight), pa.data(), &info, DIB_RGB_COLORS);
    GetDIBits(dc, b, 0, static_cast<UINT>(bb.bmHeight), pb.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    return pa == pb;
}

// Finds the number by comparing pixels, because a bitmap handle does not tell which resource it
// came from.
int BannerOf(HWND dialog) {
    HWND control = GetDlgItem(dialog, IDC_INSTALLBITMAP);
    if (!control)
        return 0;
    // The control's image is only looked at here, so it gets no owning handle; the candidates
    // loaded below do, and each is freed at the end of its turn.
    HBITMAP shown = reinterpret_cast<HBITMAP>(SendMessageA(control, STM_GETIMAGE, IMAGE_BITMAP, 0));
    for (int id : {IDB_SPLASH_SCRIVO, IDB_SPLASH_VOCORA, IDB_SPLASH_PRO, IDB_SPLASH_VOCORA_PRO}) {
        UniqueHBitmap candidate(LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id)));
        if (shown && SameBits(shown, candidate.get()))
            return id;
    }
    return 0;
}

// Looks at least once, then every 20 ms until `kPatience` has passed; null means that no dialog
// came.
HWND WaitForShownDialog(const char* caption, HWND previous) {
    const DWORD start = GetTickCount();
    do {
        // Successive dialogs may share a caption, so the search starts only once the previous
        // window is gone.
        if (!previous || !IsWindow(previous)) {
            for (HWND dialog :
                 harness::FindTopLevelWindows("#32770", caption, GetCurrentProcessId())) {
                if (dialog != previous && IsWindowVisible(dialog))
                    return dialog;
            }
        }
        Sleep(20);
    } while (GetTickCount() - start < harness::kPatience);
    return nullptr;
}

} // namespace

Snapshot Take(HWND dialog) {
    Snapshot s;
    s.view = harness::ReadDialog(dialog);
    GetWindowRect(dialog, &s.window);
    GetClientRect(dialog, &s.client);
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT rect;
        GetWindowRect(child, &rect);
        // Turns both corners of the rectangle from screen into client coordinates; the null window
        // stands for the screen.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
        // Children with the same id share one entry, and the last one in window order wins.
        s.rects[GetDlgCtrlID(child)] = rect;
        if (harness::ClassNameOf(child) == "ListBox") {
            const int count = static_cast<int>(SendMessageW(child, LB_GETCOUNT, 0, 0));
            for (int i = 0; i < count; ++i) {
                const int length = static_cast<int>(SendMessageW(child, LB_GETTEXTLEN, i, 0));
                // The extra character takes the terminating null that LB_GETTEXT writes; the
                // resize below cuts it off again.
                std::wstring text(static_cast<size_t>(length) + 1, L'\0');
                SendMessageW(child, LB_GETTEXT, i, reinterpret_cast<LPARAM>(&text[0]));
                text.resize(static_cast<size_t>(length));
                s.lines.push_back(text);
                s.checks.push_back(static_cast<int>(SendMessageW(child, LB_GETITEMDATA, i, 0)));
            }
        }
    }
    s.banner = BannerOf(dialog);
    // A rectangle of 4 by 8 dialog units maps to exactly one base unit each way. With a `baseX` of
    // 6, Snapshot::X(50) gives 50 * 6 / 4 = 75 pixels.
    RECT units = {0, 0, 4, 8};
    MapDialogRect(dialog, &units);
    s.baseX = units.right;
    s.baseY = units.bottom;
    return s;
}

void Press(HWND dialog, int id) {
    harness::PressButton(dialog, id);
}

void PressEscape(HWND dialog) {
    // The key goes to the control with the focus, the first tab stop (Cancel).
    HWND focus = GetDlgItem(dialog, IDCANCEL);
    // Posted rather than sent, so that the key passes through the dialog's message loop, where
    // Escape is turned into Cancel.
    PostMessageA(focus, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    PostMessageA(focus, WM_KEYUP, VK_ESCAPE, 0xC0010001);
}

void PressEnter(HWND dialog, int id) {
    if (id != 0)
        SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, id)), TRUE);
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info);
    HWND focus = info.hwndFocus ? info.hwndFocus : dialog;
    PostMessageA(focus, WM_KEYDOWN, VK_RETURN, 0x001C0001);
    PostMessageA(focus, WM_KEYUP, VK_RETURN, 0xC01C0001);
}

void CommandOkWithFocusOn(HWND dialog, int id) {
    SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, id)), TRUE);
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

void CloseFromTitleBar(HWND dialog) {
    PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// Asks for the line's rectangle and clicks at half its height: for a line from 16 to 32 the point
// is at y 24. The messages are posted, so the click may not have been handled yet on return.
void ClickLine(HWND dialog, int id, int line, bool onCheckBox) {
    HWND list = GetDlgItem(dialog, id);
    RECT rect = {};
    SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(&rect));
    const int x = onCheckBox ? rect.left + 8 : rect.left + 60;
    const LPARAM point = MAKELPARAM(x, (rect.top + rect.bottom) / 2);
    PostMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, point);
    PostMessageA(list, WM_LBUTTONUP, 0, point);
}

void PressSpaceOnLine(HWND dialog, int id, int line) {
    HWND list = GetDlgItem(dialog, id);
    // Sent, so the line is already selected when the posted key arrives.
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
    PostMessageA(list, WM_KEYDOWN, VK_SPACE, 0x00390001);
    PostMessageA(list, WM_KEYUP, VK_SPACE, 0xC0390001);
}

// The driver thread handles one action list per dialog, in order. It stops early when a dialog
// does not appear or does not close, so there can be fewer snapshots than action lists; check the
// count before indexing.
std::vector<Snapshot> Drive(const char* caption, const std::function<void()>& show,
                            std::vector<std::vector<Action>> actionsPerDialog) {
    std::vector<Snapshot> snapshots;
    std::thread driver([&] {
        HWND previous = nullptr;
        for (const std::vector<Action>& actions : actionsPerDialog) {
            HWND dialog = WaitForShownDialog(caption, previous);
            if (!dialog)
                return;
            // Taken before the actions, so it holds the dialog as it first appeared.
            snapshots.push_back(Take(dialog));
            for (const Action& act : actions)
                act(dialog);
            previous = dialog;
            const DWORD start = GetTickCount();
            while (IsWindow(dialog) && GetTickCount() - start < harness::kPatience)
                Sleep(20);
            if (IsWindow(dialog)) {
                // The actions left the dialog open: close it so that the test can end.
                EndDialog(dialog, IDABORT);
                // EndDialog only marks the dialog as ended; this empty message wakes its loop so
                // that it notices.
                PostMessageA(dialog, WM_NULL, 0, 0);
                return;
            }
        }
    });
    // The dialogs run on the calling thread. Only the driver touches `snapshots` until the join,
    // which is why the vector needs no lock.
    show();
    driver.join();
    return snapshots;
}

std::ostream& operator<<(std::ostream& os, const Shown& s) {
    return os << (s.visible ? "visible" : "hidden") << (s.enabled ? ", enabled" : ", greyed");
}

// A control that is missing from the snapshot reads as hidden and greyed, the same as one that is
// present in that state.
Shown StateOf(const Snapshot& s, int id) {
    const harness::ControlView* c = s.view.Control(id);
    return c ? Shown{c->visible, c->enabled} : Shown{false, false};
}

} // namespace dialogs
