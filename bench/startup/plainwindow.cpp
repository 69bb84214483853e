// The peer of the start-up benchmark: the least a Qt Widgets program does to
// show a window of the main window's client size, and nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setGeometry(198, 107, 792, 549);
    window.show();
    return QApplication::exec();
}
