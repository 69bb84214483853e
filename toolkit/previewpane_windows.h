#pragma once

#include "previewscheduler.h"
#include "windows_seam.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

// The preview pane of the system's open dialog: our dialog template, which the
// dialog places beside its file list, shows the file under selection scaled to
// fit with its proportions kept, and its size in pixels. The previews are made
// by the same scheduler as those of Qt's pane, away from the dialog's thread;
// only the one of the file selected last is shown.
class CommonDialogPreview {
public:
    // Called with the dialog's window once it is shown, from within the
    // dialog's own message loop: the system has disabled the dialog's owner by
    // then.
    using Shown = std::function<void(HWND dialog)>;

    explicit CommonDialogPreview(Shown shown = {});
    CommonDialogPreview(const CommonDialogPreview&) = delete;
    CommonDialogPreview& operator=(const CommonDialogPreview&) = delete;

    // The dialog's hook procedure: the OPENFILENAMEW's lCustData is the pane.
    static UINT_PTR CALLBACK hook(HWND pane, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void attach(HWND pane);
    void selectionChanged();
    void show(const pictures::PanePreview& preview);
    void clear();
    void draw(HDC device, const RECT& area) const;

    Shown shown_;
    // Made once the pane's size in the screen's pixels is known.
    std::unique_ptr<PreviewScheduler> scheduler_;
    HWND pane_ = nullptr;
    QString requested_;
    QImage picture_;
};
