#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

// The pictures the program carries, by the names the program gives them.
namespace resources {

// A bitmap resource ("vantel"); a null image for an unknown name.
QImage bitmap(const QString& name);

// The 16 x 16 icon in the caption of the main window.
QIcon windowIcon();

// "MAINICON", the 32 x 32 icon of the program and its task-bar entry.
QIcon applicationIcon();

} // namespace resources
