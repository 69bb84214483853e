#pragma once

#include "pictures/panepreview.h"

#include <QObject>
#include <QSize>
#include <QString>

#include <stop_token>

// The width and height of the open-picture dialog's preview pane, in the
// window's pixels.
inline constexpr int previewPaneSize = 200;

// Makes the previews of the open-picture dialog's pane away from the window's
// thread, so that a slow one never holds up the dialog, and hands back on the
// window's thread only the preview of the file asked for last. It draws
// nothing: each system's pane shows what it hands back.
class PreviewScheduler : public QObject {
    Q_OBJECT

public:
    explicit PreviewScheduler(QSize pane, QObject* parent = nullptr);
    ~PreviewScheduler() override;

    // Starts making the preview of `path`; the one asked for before is no
    // longer wanted.
    void request(const QString& path);

    // Waits until every preview asked for of any scheduler has been made or
    // dropped, for tests; false when that takes longer than `msecs`.
    static bool waitForPreviews(int msecs);

signals:
    // The preview of `path`, the file asked for last, is made. A file that
    // does not load as a picture gives none, and is never reported.
    void made(const QString& path, const pictures::PanePreview& preview);

private:
    QSize pane_;
    // Asked to stop once the preview being made is no longer wanted.
    std::stop_source superseded_{std::nostopstate};
};
