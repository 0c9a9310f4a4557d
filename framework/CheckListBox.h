// CCheckListBox: a list box with a check box in front of every line.
//
// The control is an owner-drawn list box with fixed line height that holds strings
// (LBS_OWNERDRAWFIXED | LBS_HASSTRINGS); the object binds to it with SubclassDlgItem, draws its
// lines when the parent reflects WM_DRAWITEM, and keeps each line's check state in the line's
// item data.
#pragma once

#include "framework/Wnd.h"

class CCheckListBox : public CWnd {
  public:
    // Binds to list box `id` of `parent` and makes its lines tall enough for a check box.
    BOOL SubclassDlgItem(UINT id, HWND parent);

    // BS_AUTOCHECKBOX: a click on a line's check box, or the space bar on the line with the
    // caret, toggles its check. BS_CHECKBOX (the default): only SetCheck changes a check.
    void SetCheckStyle(UINT style) { m_nCheckStyle = style; }

    int AddString(const char* text) const;
    void ResetContent() const;
    int GetCount() const;
    // 1 checked, 0 unchecked.
    void SetCheck(int index, int check) const;
    int GetCheck(int index) const;

  protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    bool OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  private:
    int LineHeight() const;
    void DrawLine(const DRAWITEMSTRUCT& item) const;
    // Toggles the check of the line under the point when the point is on its check box.
    void ToggleCheckAt(LPARAM point) const;
    void ToggleCheck(int index) const;

    UINT m_nCheckStyle = BS_CHECKBOX;
};
