// Drives the launcher's modal dialogs from a second thread while the test's thread runs them:
// waits for each dialog to be shown, records what it shows, then acts on it like a user.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/harness/Harness.h"

namespace dialogs {

// A dialog as it was shown: controls with their rectangles in client coordinates, the banner,
// the lines of a check-list box, and the dialog's base units for template positions.
struct Snapshot {
    harness::DialogView view;
    RECT window = {};
    RECT client = {};
    std::map<int, RECT> rects;
    int banner = 0; // resource number of the bitmap that control 1004 shows, 0 if none of ours
    std::vector<std::wstring> lines;
    std::vector<int> checks;
    int baseX = 0;
    int baseY = 0;

    // Pixels of a template position in dialog units, as the dialog manager computes them.
    int X(int units) const { return MulDiv(units, baseX, 4); }
    int Y(int units) const { return MulDiv(units, baseY, 8); }
    int Width(int id) const { return rects.at(id).right - rects.at(id).left; }
    int ClientWidth() const { return client.right; }
    int NonClientWidth() const { return (window.right - window.left) - client.right; }
};

// Whether a control was shown, and whether it could be pressed.
struct Shown {
    bool visible;
    bool enabled;
    bool operator==(const Shown& o) const { return visible == o.visible && enabled == o.enabled; }
};
std::ostream& operator<<(std::ostream& os, const Shown& s);
Shown StateOf(const Snapshot& s, int id);

using Action = std::function<void(HWND)>;

// Actions of a user.
void Press(HWND dialog, int id);
void PressEscape(HWND dialog);
void CloseFromTitleBar(HWND dialog);
// Enter, on the control that has the focus; after the focus is moved to control `id` (as Tab
// would move it), or with the focus where the dialog put it (id 0).
void PressEnter(HWND dialog, int id = 0);
// The command Enter gives the dialog whenever the focused button is not its default one (IDOK),
// with the focus moved to control `id` first.
void CommandOkWithFocusOn(HWND dialog, int id);
// A click on line `line` of list box `id`: on its check box, or on its text.
void ClickLine(HWND dialog, int id, int line, bool onCheckBox);
void PressSpaceOnLine(HWND dialog, int id, int line);

// Runs `show` on this thread while a second thread takes the dialogs of this process titled
// `caption` one after another, records each and applies the next action to it. Answers the
// snapshots of the dialogs that appeared.
std::vector<Snapshot> Drive(const char* caption, const std::function<void()>& show,
                            std::vector<std::vector<Action>> actionsPerDialog);

// Records a dialog of this process now.
Snapshot Take(HWND dialog);

} // namespace dialogs
