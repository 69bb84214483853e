/*
 * Works an open dialog by finding its child windows and sending them the messages that a user's
 * actions would cause. The controls are looked up again from the dialog's handle at each call, so
 * nothing is remembered between calls. Messages are sent, not posted: a function returns once the
 * control has handled them, but what the dialog does later, such as refilling its list, has to be
 * awaited by the caller. The code must run in the dialog's own process, since list view messages
 * carry plain pointers, and pressEscape must run in its thread, since GetFocus sees only the
 * calling thread's focus.
 */
#include "commondialog_windows.h"

#include "previewpane_windows_ids.h"

#include <QRect>

#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>

#include <cstring>
#include <vector>

namespace commondialog {

namespace {

// The length leaves out the terminator: "abc" gives 3 and needs a buffer of 4. A null window gives
// length 0 and so an empty string.
QString textOf(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::vector<wchar_t> text(std::size_t(length) + 1);
    GetWindowTextW(window, text.data(), int(text.size()));
    return QString::fromWCharArray(text.data());
}

// Our template's dialog, which the system's dialog holds.
HWND pane(HWND dialog) {
    return FindWindowExW(dialog, nullptr, L"#32770", nullptr);
}

// The list is a child of the shell's view, and FindWindowExW searches direct children only. The
// null check matters because a null parent would make it search the desktop's windows.
HWND shellList(HWND dialog) {
    HWND view = FindWindowExW(dialog, nullptr, L"SHELLDLL_DefView", nullptr);
    return view ? FindWindowExW(view, nullptr, WC_LISTVIEWW, nullptr) : nullptr;
}

// The name box: an edit of its own, or the edit inside a combo box.
HWND nameEdit(HWND dialog) {
    if (HWND edit = GetDlgItem(dialog, edt1))
        return edit;
    HWND box = GetDlgItem(dialog, cmb13);
    HWND combo = box ? FindWindowExW(box, nullptr, L"ComboBox", nullptr) : nullptr;
    return combo ? FindWindowExW(combo, nullptr, L"Edit", nullptr) : nullptr;
}

QRect placeOf(HWND control, HWND within) {
    RECT rect{};
    GetWindowRect(control, &rect);
    // The rectangle is passed as its two corner points and turned from screen coordinates into the
    // client coordinates of `within`.
    MapWindowPoints(nullptr, within, reinterpret_cast<POINT*>(&rect), 2);
    return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

QString itemText(HWND list, int item) {
    wchar_t text[MAX_PATH] = {};
    LVITEMW entry{};
    entry.iSubItem = 0;
    entry.pszText = text;
    entry.cchTextMax = MAX_PATH;
    SendMessageW(list, LVM_GETITEMTEXTW, WPARAM(item), LPARAM(&entry));
    return QString::fromWCharArray(text);
}

void click(HWND dialog, int button) {
    SendMessageW(GetDlgItem(dialog, button), BM_CLICK, 0, 0);
}

} // namespace

QString caption(HWND dialog) {
    return textOf(dialog);
}

QString windowClass(HWND dialog) {
    wchar_t name[256] = {};
    GetClassNameW(dialog, name, int(std::size(name)));
    return QString::fromWCharArray(name);
}

bool holdsTheShellsFileList(HWND dialog) {
    return shellList(dialog) != nullptr;
}

QStringList typeEntries(HWND dialog) {
    HWND types = GetDlgItem(dialog, cmb1);
    QStringList entries;
    const LRESULT count = SendMessageW(types, CB_GETCOUNT, 0, 0);
    for (LRESULT entry = 0; entry < count; ++entry) {
        // CB_GETLBTEXTLEN does not count the terminator, hence the one character more.
        std::vector<wchar_t> text(
            std::size_t(SendMessageW(types, CB_GETLBTEXTLEN, WPARAM(entry), 0)) + 1);
        SendMessageW(types, CB_GETLBTEXT, WPARAM(entry), LPARAM(text.data()));
        entries.append(QString::fromWCharArray(text.data()));
    }
    return entries;
}

int chosenType(HWND dialog) {
    return int(SendDlgItemMessageW(dialog, cmb1, CB_GETCURSEL, 0, 0));
}

void chooseType(HWND dialog, int entry) {
    HWND types = GetDlgItem(dialog, cmb1);
    // CB_SETCURSEL changes the choice without notifying the parent, so the dialog would go on
    // filtering by the old entry but for the messages sent below.
    SendMessageW(types, CB_SETCURSEL, WPARAM(entry), 0);
    // What the combo box tells its dialog when the user picks an entry.
    for (const WORD notification : {CBN_SELCHANGE, CBN_SELENDOK})
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(cmb1, notification), LPARAM(types));
}

QString folder(HWND dialog) {
    std::vector<wchar_t> path(32768);
    // The size is given in characters, not bytes. The buffer starts zeroed, so a call that writes
    // nothing yields an empty string.
    SendMessageW(dialog, CDM_GETFOLDERPATH, WPARAM(path.size()), LPARAM(path.data()));
    return QString::fromWCharArray(path.data());
}

QStringList shownNames(HWND dialog) {
    HWND list = shellList(dialog);
    QStringList names;
    const LRESULT count = SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
    for (int item = 0; item < count; ++item)
        names.append(itemText(list, item));
    // Sorting makes the result independent of the order in which the view shows its items.
    names.sort();
    return names;
}

QString typedName(HWND dialog) {
    return textOf(nameEdit(dialog));
}

bool select(HWND dialog, const QString& name) {
    HWND list = shellList(dialog);
    const LRESULT count = SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
    for (int item = 0; item < count; ++item) {
        if (itemText(list, item) != name)
            continue;
        // The item number -1 addresses all items, and a zero state under this mask clears
        // selection and focus, so that only the item chosen next ends up selected.
        LVITEMW none{};
        none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(list, LVM_SETITEMSTATE, WPARAM(-1), LPARAM(&none));
        LVITEMW chosen{};
        chosen.state = chosen.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(list, LVM_SETITEMSTATE, WPARAM(item), LPARAM(&chosen));
        return true;
    }
    return false;
}

void typeName(HWND dialog, const QString& name) {
    SetWindowTextW(nameEdit(dialog), reinterpret_cast<const wchar_t*>(name.utf16()));
}

void confirm(HWND dialog) {
    click(dialog, IDOK);
}

void cancel(HWND dialog) {
    click(dialog, IDCANCEL);
}

void pressEscape(HWND dialog) {
    HWND focus = GetFocus();
    MSG key{};
    // Focus outside the dialog, or none, sends the key to the dialog itself. IsDialogMessageW then
    // turns Escape into the Cancel command.
    key.hwnd = focus && IsChild(dialog, focus) ? focus : dialog;
    key.message = WM_KEYDOWN;
    key.wParam = VK_ESCAPE;
    key.lParam = 1;
    IsDialogMessageW(dialog, &key);
}

QString previewSizeText(HWND dialog) {
    return textOf(GetDlgItem(pane(dialog), PREVIEW_PANE_SIZE));
}

QImage previewPicture(HWND dialog) {
    HWND picture = GetDlgItem(pane(dialog), PREVIEW_PANE_PICTURE);
    RECT client{};
    GetClientRect(picture, &client);
    QImage drawn(client.right, client.bottom, QImage::Format_RGB32);
    // An empty picture area gives a null image, returned before any GDI object exists that would
    // need freeing.
    if (drawn.isNull())
        return drawn;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = drawn.width();
    // The negative height orders the rows from the top down, as QImage has them; a positive one
    // would turn the picture upside down.
    info.bmiHeader.biHeight = -drawn.height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC device = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(device, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ before = SelectObject(device, bitmap);
    // The control asks the pane to draw itself on the device given.
    SendMessageW(picture, WM_PRINTCLIENT, WPARAM(device), PRF_CLIENT);
    // GDI may batch its drawing, so it is flushed before the pixels are read directly.
    GdiFlush();
    // At 32 bits a pixel the bitmap's rows have no padding: 200 pixels take 800 bytes. The copy
    // must come before DeleteObject, which frees `bits`.
    for (int y = 0; y < drawn.height(); ++y)
        std::memcpy(drawn.scanLine(y), static_cast<const uchar*>(bits) + y * drawn.width() * 4,
                    std::size_t(drawn.width()) * 4);
    // A bitmap cannot be deleted properly while it is selected into a device context, so the
    // earlier one goes back first.
    SelectObject(device, before);
    DeleteObject(bitmap);
    DeleteDC(device);
    return drawn;
}

QRect previewPlace(HWND dialog) {
    return placeOf(GetDlgItem(pane(dialog), PREVIEW_PANE_PICTURE), dialog);
}

QRect fileListPlace(HWND dialog) {
    // The list's parent is the shell's view, so the place measured is that of the whole view.
    return placeOf(GetParent(shellList(dialog)), dialog);
}

} // namespace commondialog
