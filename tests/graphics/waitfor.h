#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

// Lets Qt work until `done` holds, or gives false after `msecs`.
template <typename Condition> bool waitFor(Condition done, int msecs = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > msecs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}
