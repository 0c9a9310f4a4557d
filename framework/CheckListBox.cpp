// The check-list box: line height, drawing, and the check boxes' reaction to mouse and keyboard.
#include "framework/CheckListBox.h"

namespace {

// The side of a line's check box and the gap around it, in pixels.
constexpr int kCheckBoxSize = 13;
constexpr int kCheckBoxMargin = 2;

RECT CheckBoxRect(const RECT& line) {
    const int top = line.top + (line.bottom - line.top - kCheckBoxSize) / 2;
    const int left = line.left + kCheckBoxMargin;
    return RECT{left, top, left + kCheckBoxSize, top + kCheckBoxSize};
}

} // namespace

BOOL CCheckListBox::SubclassDlgItem(UINT id, HWND parent) {
    if (!CWnd::SubclassDlgItem(id, parent))
        return FALSE;
    // WM_MEASUREITEM came while the control was created, before this object was bound to it.
    SendMessage(LB_SETITEMHEIGHT, 0, LineHeight());
    return TRUE;
}

// A fresh device context does not carry the control's font, so the font is selected before
// measuring. The taller of text and box wins: a 13-pixel font gives 15 against 17, so 17; a
// 16-pixel font gives 18.
int CCheckListBox::LineHeight() const {
    HDC dc = GetDC(m_hWnd);
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT));
    HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    // Null when the control has no font of its own; the context's font was measured then and there
    // is nothing to put back.
    if (previous)
        SelectObject(dc, previous);
    ReleaseDC(m_hWnd, dc);
    const int text = metrics.tmHeight + 2;
    const int box = kCheckBoxSize + 2 * kCheckBoxMargin;
    return text > box ? text : box;
}

int CCheckListBox::AddString(const char* text) const {
    return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}

void CCheckListBox::ResetContent() const {
    SendMessage(LB_RESETCONTENT);
}

int CCheckListBox::GetCount() const {
    return static_cast<int>(SendMessage(LB_GETCOUNT));
}

// Any nonzero check is stored as 1, which keeps item data apart from LB_ERR (-1). A bad index
// fails on the first message, so nothing is repainted.
void CCheckListBox::SetCheck(int index, int check) const {
    if (SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(index), check ? 1 : 0) == LB_ERR)
        return;
    RECT line;
    if (SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&line)) !=
        LB_ERR)
        InvalidateRect(m_hWnd, &line, FALSE);
}

// A line that does not exist reads as unchecked.
int CCheckListBox::GetCheck(int index) const {
    const LRESULT data = SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(index));
    return data == LB_ERR ? 0 : static_cast<int>(data);
}

// The range test covers an empty list, where even index 0 fails, and a negative caret index.
void CCheckListBox::ToggleCheck(int index) const {
    if (index >= 0 && index < GetCount())
        SetCheck(index, !GetCheck(index));
}

// `point` is the mouse message's lParam, client coordinates packed in two words, which is also the
// form that LB_ITEMFROMPOINT takes.
void CCheckListBox::ToggleCheckAt(LPARAM point) const {
    const LRESULT hit = SendMessage(LB_ITEMFROMPOINT, 0, point);
    if (HIWORD(hit) != 0)
        return; // below the last line
    const int index = LOWORD(hit);
    RECT line;
    if (SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&line)) ==
        LB_ERR)
        return;
    const RECT box = CheckBoxRect(line);
    // Each word is sign-extended, because client coordinates can be negative: 0xFFFF must become
    // -1, not 65535.
    const POINT p = {static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))};
    if (PtInRect(&box, p))
        ToggleCheck(index);
}

// The second press of two quick clicks arrives as a double click, so both messages toggle;
// otherwise every other fast click would be lost.
LRESULT CCheckListBox::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (m_nCheckStyle == BS_AUTOCHECKBOX) {
        switch (msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            // The click also selects the line, as in a plain list box.
            const LRESULT result = CWnd::WindowProc(msg, wParam, lParam);
            ToggleCheckAt(lParam);
            return result;
        }
        case WM_KEYDOWN:
            if (wParam == VK_SPACE) {
                ToggleCheck(static_cast<int>(SendMessage(LB_GETCARETINDEX)));
                // The key press stops here and the list box does not act on it as well.
                return 0;
            }
            break;
        }
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}

// `result` is written only for the two messages answered here; on false it is left untouched.
bool CCheckListBox::OnChildNotify(UINT msg, WPARAM, LPARAM lParam, LRESULT* result) {
    if (msg == WM_MEASUREITEM) {
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = static_cast<UINT>(LineHeight());
        *result = TRUE;
        return true;
    }
    if (msg == WM_DRAWITEM) {
        DrawLine(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        *result = TRUE;
        return true;
    }
    return false;
}

void CCheckListBox::DrawLine(const DRAWITEMSTRUCT& item) const {
    HDC dc = item.hDC;
    if (item.itemID == static_cast<UINT>(-1)) {
        // An empty list box draws only its focus.
        if (item.itemState & ODS_FOCUS)
            DrawFocusRect(dc, &item.rcItem);
        return;
    }
    const RECT box = CheckBoxRect(item.rcItem);
    RECT text = item.rcItem;
    text.left = box.right + kCheckBoxMargin;

    // The line is painted in two parts so that the highlight covers only the text. With the line's
    // left edge at 0, the box spans 2 to 15, the margin part 0 to 17, and the text part starts at
    // 17.
    RECT margin = item.rcItem;
    margin.right = text.left;
    FillRect(dc, &margin, GetSysColorBrush(COLOR_WINDOW));
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    FillRect(dc, &text, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));

    RECT frame = box;
    UINT state = DFCS_BUTTONCHECK | DFCS_FLAT;
    if (GetCheck(static_cast<int>(item.itemID)))
        state |= DFCS_CHECKED;
    DrawFrameControl(dc, &frame, DFC_BUTTON, state);

    const int length = static_cast<int>(SendMessage(LB_GETTEXTLEN, item.itemID));
    // Skips empty lines and the negative LB_ERR alike.
    if (length > 0) {
        CString label;
        char* buffer = label.GetBuffer(length);
        SendMessage(LB_GETTEXT, item.itemID, reinterpret_cast<LPARAM>(buffer));
        // LB_GETTEXT wrote straight into the buffer, so the label's length has to be taken again
        // before GetLength is used below.
        label.ReleaseBuffer();
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        RECT inner = text;
        inner.left += 2;
        DrawTextA(dc, label, label.GetLength(), &inner,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    // DrawFocusRect inverts pixels, so it comes last, over a freshly filled background; a fill
    // after it would erase it.
    if (item.itemState & ODS_FOCUS)
        DrawFocusRect(dc, &text);
}
