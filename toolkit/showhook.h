#pragma once

#include <functional>

class QWidget;

// Runs the action each time the widget is about to show, once its window
// exists and before the window system shows it.
void onEachShow(QWidget& widget, std::function<void()> action);
