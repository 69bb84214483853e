#pragma once

#include "events.h"

#include <QWidget>

#include <vector>

class QScrollArea;
class QVBoxLayout;

// The edges of its parent to which a control keeps its distance when the
// window is resized.
enum TAnchorKind : unsigned {
    akLeft = 1u << 0,
    akTop = 1u << 1,
    akRight = 1u << 2,
    akBottom = 1u << 3
};
using TAnchors = unsigned;

// A top-level window laid out for a client area of a given size. Its controls
// live on ClientArea(), which scrolls vertically when the window is too short
// for the controls that keep their height; controls docked at the bottom stay
// out of that scrolling.
class TForm : public QWidget {
public:
    explicit TForm(QWidget* parent = nullptr);

    void SetCaption(const QString& caption) { setWindowTitle(caption); }
    QString Caption() const { return windowTitle(); }

    // Places the window's outer top-left corner on the screen and sizes its
    // client area; the anchors of the controls refer to this client size.
    void SetPlacement(int left, int top, int clientWidth, int clientHeight);

    QWidget* ClientArea() const { return client_; }

    // Docks a control along the bottom edge across the full width; it keeps its height.
    void AlignBottom(QWidget* control);

    // From now on the control keeps its present distance to the given edges of
    // the client area: anchored to both edges of an axis it stretches, to the
    // far edge only it moves, to the near edge only it stays.
    void SetAnchors(QWidget* control, TAnchors anchors);

    TNotifyEvent OnCreate;

protected:
    // Runs OnCreate; a window class calls it once its controls exist.
    void DoCreate();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Anchored {
        QWidget* control;
        TAnchors anchors;
        QRect designGeometry;
    };
    void applyAnchors();
    int dockedHeight() const;

    QVBoxLayout* layout_;
    QScrollArea* scroller_;
    QWidget* client_;
    std::vector<QWidget*> docked_;
    std::vector<Anchored> anchored_;
    int designWidth_ = 0;
    int designHeight_ = 0;
};
