/*
 * Runs the preview pane inside the system's open dialog through its hook procedure. WM_INITDIALOG
 * ties the pane's window to its object and lays the pane out; after that, selection notices ask
 * the scheduler for previews, and each one made is stored and drawn when the system asks for the
 * owner-drawn picture. WM_DESTROY undoes the tie, so the object must outlive the dialog's window,
 * which does not own it.
 */
#include "previewpane_windows.h"

#include "previewpane_windows_ids.h"

#include <QColor>
#include <QPainter>

#include <commdlg.h>
#include <dlgs.h>

#include <algorithm>
#include <vector>

namespace {

// Posted to the pane once the dialog is up, so that it arrives through the
// dialog's message loop.
constexpr UINT shownMessage = WM_APP + 1;

// Null until WM_INITDIALOG has stored the object and again after WM_DESTROY; the hook leaves
// messages outside that span to the system.
CommonDialogPreview* paneOf(HWND pane) {
    return reinterpret_cast<CommonDialogPreview*>(GetWindowLongPtrW(pane, DWLP_USER));
}

QRect rectOf(HWND control, HWND within) {
    RECT rect;
    GetWindowRect(control, &rect);
    // A RECT is mapped as two points, its top left and bottom right corners, from the screen to
    // `within`.
    MapWindowPoints(nullptr, within, reinterpret_cast<POINT*>(&rect), 2);
    return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

// The full path of the file under selection, as the dialog gives it.
QString selectedPath(HWND dialog) {
    // The first call, without a buffer, only asks for the length; the second fills the buffer. A
    // failure of either gives an empty path, for which the scheduler hands back no preview.
    const LRESULT length = SendMessageW(dialog, CDM_GETFILEPATH, 0, 0);
    if (length <= 0)
        return {};
    std::vector<wchar_t> path(std::size_t(length) + 1);
    if (SendMessageW(dialog, CDM_GETFILEPATH, WPARAM(path.size()), LPARAM(path.data())) <= 0)
        return {};
    return QString::fromWCharArray(path.data());
}

} // namespace

CommonDialogPreview::CommonDialogPreview(Shown shown) : shown_(std::move(shown)) {}

void CommonDialogPreview::attach(HWND pane) {
    pane_ = pane;
    HWND dialog = GetParent(pane);
    HWND picture = GetDlgItem(pane, PREVIEW_PANE_PICTURE);
    HWND size = GetDlgItem(pane, PREVIEW_PANE_SIZE);
    // Four dialog units each way, turned into pixels by MapDialogRect so that the gap follows the
    // dialog's font.
    RECT gap{0, 0, 4, 4};
    MapDialogRect(pane, &gap);

    // The preview's square in the screen's pixels, inside the picture's border,
    // level with the top of the file list.
    const int side = MulDiv(previewPaneSize, int(GetDpiForWindow(pane)), USER_DEFAULT_SCREEN_DPI);
    RECT inside;
    GetClientRect(picture, &inside);
    const QRect placed = rectOf(picture, pane);
    // The control's outer size less its client size is its border, added so that the client area
    // is exactly `side`. At 144 DPI `side` is 200 * 144 / 96 = 300; a control 104 wide with a
    // client width of 100 then becomes 304 wide.
    const int width = side + placed.width() - inside.right;
    const int height = side + placed.height() - inside.bottom;
    HWND list = GetDlgItem(dialog, lst1);
    // The list's top is measured in the dialog but used as a top within the pane, which counts on
    // both starting at the same height. Without a list the template's own position stays.
    const int top = list ? rectOf(list, dialog).top() : placed.top();
    SetWindowPos(picture, nullptr, placed.left(), top, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    const int textTop = top + height + gap.bottom;
    const int textHeight = rectOf(size, pane).height();
    SetWindowPos(size, nullptr, placed.left(), textTop, width, textHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);

    // The template grows to hold them, and the dialog, which makes room for
    // what the template holds beyond stc32, with it.
    RECT own, dialogArea;
    GetClientRect(pane, &own);
    GetClientRect(dialog, &dialogArea);
    const int right = placed.left() + width + gap.right;
    // Only what reaches past the dialog's bottom is added: a text ending at 440 with a gap of 6 in
    // a dialog 430 high gives 16, and one that fits gives 0. The pane is thus never made smaller.
    const int below = std::max<int>(0, textTop + textHeight + gap.bottom - dialogArea.bottom);
    SetWindowPos(pane, nullptr, 0, 0, std::max<int>(own.right, right), own.bottom + below,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    // Made only now because previews are fitted to `side`, which depends on the window's DPI. The
    // connection's context is the scheduler itself, so it ends with it.
    scheduler_ = std::make_unique<PreviewScheduler>(QSize(side, side));
    QObject::connect(
        scheduler_.get(), &PreviewScheduler::made, scheduler_.get(),
        [this](const QString&, const pictures::PanePreview& preview) { show(preview); });
}

void CommonDialogPreview::selectionChanged() {
    const QString path = selectedPath(GetParent(pane_));
    // Notices can repeat for the same file; asking again would drop the preview under way and
    // blank the pane for nothing.
    if (path == requested_)
        return;
    requested_ = path;
    // A folder or a file that does not load brings no later call to show(), so the previous
    // picture has to go now.
    clear();
    scheduler_->request(path);
}

void CommonDialogPreview::show(const pictures::PanePreview& preview) {
    if (!pane_)
        return;
    picture_ = preview.picture;
    SetDlgItemTextW(pane_, PREVIEW_PANE_SIZE,
                    reinterpret_cast<const wchar_t*>(preview.sizeText.utf16()));
    // No erasing is needed, since draw() covers the whole area; this avoids a flash of background
    // between pictures.
    InvalidateRect(GetDlgItem(pane_, PREVIEW_PANE_PICTURE), nullptr, FALSE);
}

void CommonDialogPreview::clear() {
    picture_ = QImage();
    SetDlgItemTextW(pane_, PREVIEW_PANE_SIZE, L"");
    InvalidateRect(GetDlgItem(pane_, PREVIEW_PANE_PICTURE), nullptr, FALSE);
}

// Qt places the picture on the dialog's own colour; the system only copies the
// pixels, one for one.
void CommonDialogPreview::draw(HDC device, const RECT& area) const {
    const QSize size(area.right - area.left, area.bottom - area.top);
    if (size.isEmpty())
        return;
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    QImage shown(size, QImage::Format_RGB32);
    shown.fill(QColor(GetRValue(face), GetGValue(face), GetBValue(face)));
    if (!picture_.isNull()) {
        QSize fitted = picture_.size();
        // Pictures are only ever scaled down. In an area of 300 by 300, one of 600 by 300 becomes
        // 300 by 150, placed at (0, 75), while one of 100 by 50 keeps its size, at (100, 125).
        if (fitted.width() > size.width() || fitted.height() > size.height())
            fitted.scale(size, Qt::KeepAspectRatio);
        QPainter painter(&shown);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint((size.width() - fitted.width()) / 2,
                                       (size.height() - fitted.height()) / 2),
                                fitted),
                          picture_);
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = size.width();
    info.bmiHeader.biHeight = -size.height(); // top row first, as Qt keeps them
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // Format_RGB32 takes four bytes a pixel, so its rows have no padding and match the 32-bit
    // layout described in `info`.
    SetDIBitsToDevice(device, area.left, area.top, DWORD(size.width()), DWORD(size.height()), 0, 0,
                      0, UINT(size.height()), shown.constBits(), &info, DIB_RGB_COLORS);
}

UINT_PTR CALLBACK CommonDialogPreview::hook(HWND pane, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<CommonDialogPreview*>(
            reinterpret_cast<const OPENFILENAMEW*>(lParam)->lCustData);
        // Stored before attach(), so that messages sent while it moves the windows already find
        // the object.
        SetWindowLongPtrW(pane, DWLP_USER, LONG_PTR(self));
        self->attach(pane);
        return TRUE;
    }
    CommonDialogPreview* self = paneOf(pane);
    if (!self)
        return FALSE;
    switch (message) {
    case WM_NOTIFY:
        switch (reinterpret_cast<const NMHDR*>(lParam)->code) {
        case CDN_INITDONE:
            // The message is posted only when there is a callback, which is why its handler calls
            // shown_ without testing it.
            if (self->shown_)
                PostMessageW(pane, shownMessage, 0, 0);
            break;
        case CDN_SELCHANGE:
        case CDN_FOLDERCHANGE:
            self->selectionChanged();
            break;
        }
        return FALSE;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item->CtlID != PREVIEW_PANE_PICTURE)
            return FALSE;
        self->draw(item->hDC, item->rcItem);
        return TRUE;
    }
    case shownMessage:
        self->shown_(GetParent(pane));
        return TRUE;
    case WM_DESTROY:
        // Whatever is still being made is dropped with the scheduler.
        self->scheduler_.reset();
        // With pane_ null, show() does nothing, and with the window's pointer cleared, later
        // messages no longer reach the object.
        self->pane_ = nullptr;
        SetWindowLongPtrW(pane, DWLP_USER, 0);
        return FALSE;
    }
    return FALSE;
}
