#pragma once

#include <QList>
#include <QStatusBar>
#include <QString>

// A status bar of text panels laid side by side from the left. Every panel but
// the last has its own width; the last takes what remains of the bar. Texts are
// drawn from a panel's left edge and cut off at its right edge.
class TStatusBar : public QStatusBar {
    Q_OBJECT

public:
    explicit TStatusBar(QWidget* parent = nullptr);

    void AddPanel(int width);
    int PanelCount() const { return int(panels_.size()); }
    QString PanelText(int index) const;
    void SetPanelText(int index, const QString& text);
    int PanelWidth(int index) const;
    void SetPanelWidth(int index, int width);
    // Where panel `index` lies in the bar.
    QRect panelRect(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Panel {
        int width = 50;
        QString text;
    };
    QList<Panel> panels_;
};
