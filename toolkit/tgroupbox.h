#pragma once

#include <QGroupBox>

// A frame around a group of controls; the frame is drawn without a title.
class TGroupBox : public QGroupBox {
public:
    explicit TGroupBox(QWidget* parent = nullptr);
};
