// The floor of the start-up benchmark: a Qt Widgets program that shows a window
// like Scopelune's, the same kinds of controls at the same places with the same
// texts and font, built the plainest way Qt offers and with nothing behind it.
// What Scopelune takes beyond it is what its own code costs.
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolButton>
#include <QWidget>

namespace {

// Builds a fixed window by absolute coordinates, without layouts, then hands over to Qt's event
// loop. Coordinates are relative to the parent given at construction, and the helper returns the
// control with its own type, so creation, placing and further calls chain in one expression. The
// parent also owns the control, which is why nothing is deleted here.
template <class Control>
Control* placed(Control* control, int left, int top, int width, int height) {
    control->setGeometry(left, top, width, height);
    return control;
}

// A new QImage holds undefined pixels until filled. QPixmap needs the application object to exist
// first.
QPixmap filled(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return QPixmap::fromImage(image);
}

void addSidePanel(QWidget& window) {
    auto* panel = placed(new QGroupBox(&window), 654, 0, 132, 517);
    placed(new QPushButton(QStringLiteral("Ouvrir image"), panel), 10, 12, 110, 25);
    placed(new QLabel(QStringLiteral("Couleur marque:"), panel), 19, 38, 77, 13);

    auto* colours = placed(new QComboBox(panel), 13, 52, 103, 22);
    colours->setIconSize({12, 12});
    for (int entry = 0; entry < 50; ++entry)
        colours->addItem(QStringLiteral("clColour%1").arg(entry));
    // Only entry 11 carries an icon, and it is the one selected, so the closed box shows a yellow
    // square.
    colours->setItemIcon(11, filled(12, 12, Qt::yellow));
    colours->setCurrentIndex(11);

    auto* table = placed(new QTableWidget(200, 4, panel), 15, 78, 98, 253);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->horizontalHeader()->setDefaultSectionSize(25);
    table->verticalHeader()->setDefaultSectionSize(24);
    // Four columns of 25 make 100 pixels, more than the 98 the table has, so a horizontal bar
    // would otherwise appear.
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("x")));
    table->setItem(0, 1, new QTableWidgetItem(QStringLiteral("y")));
    table->setItem(0, 2, new QTableWidgetItem(QStringLiteral("dia")));

    auto* remove =
        placed(new QPushButton(QStringLiteral("Supprimer ce point?"), panel), 19, 334, 88, 47);
    // An explicitly hidden child stays hidden when its window is shown, so this button exists but
    // is not painted.
    remove->hide();
    auto* toggle = placed(new QToolButton(panel), 20, 387, 88, 31);
    toggle->setText(QStringLiteral("Etalonnage"));
    toggle->setCheckable(true);
    placed(new QPushButton(QStringLiteral("Passer à XL"), panel), 10, 436, 110, 25);
    placed(new QLabel(panel), 43, 466, 45, 45)->setPixmap(filled(45, 45, QColor(20, 30, 80)));
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // Declared after the application and so destroyed before it, as Qt requires of widgets.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Mesures de longueurs"));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    window.setFont(font);
    window.setGeometry(198, 107, 792, 549);

    auto* view = placed(new QScrollArea(&window), 0, 1, 650, 516);
    auto* picture = new QWidget;
    picture->resize(2000, 2000);
    picture->setCursor(Qt::CrossCursor);
    // The scroll area takes ownership of the parentless picture and keeps the 2000 x 2000 size set
    // above, so it scrolls.
    view->setWidget(picture);
    addSidePanel(window);

    auto* bar = placed(new QStatusBar(&window), 0, 530, 792, 19);
    // Without this the bar would inherit the window's 11-pixel font.
    bar->setFont(QApplication::font("QStatusBar"));
    // The numbers are stretch factors, not pixels: the labels share the width about 2 : 8 : 1.
    for (const int width : {100, 400, 50})
        bar->addWidget(new QLabel(bar), width);

    window.show();
    return QApplication::exec();
}
