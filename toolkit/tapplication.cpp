#include "tapplication.h"

#include "pictures/fonts/systemfonts.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <clocale>

namespace {
TApplication theApplication;
} // namespace

TApplication* Application = &theApplication;

TApplication::TApplication() = default;

TApplication::~TApplication() {
    Finalize();
}

void TApplication::Initialize(int& argc, char** argv) {
    if (!QApplication::instance()) {
        // The C library follows the user's locale, which Qt sets from the
        // environment itself only on Unix. Numbers take their separator from the
        // user's number format (decimalseparator.h), on Windows straight from the
        // region settings, which the C runtime's locale does not reflect.
        std::setlocale(LC_ALL, "");
        // QApplication keeps a reference to the count for its whole life.
        argc_ = argc;
        qtApplication_ = std::make_unique<QApplication>(argc_, argv);
        pictures::addStandInFonts();
    }
    if (!qtTexts_) {
        qtTexts_ = std::make_unique<QTranslator>();
        if (qtTexts_->load(QStringLiteral("qtbase_fr"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(qtTexts_.get());
        }
    }
}

void TApplication::SetTitle(const QString& title) {
    // The display name follows the application name. Setting it apart would
    // make Qt append it to every window caption on this desktop.
    QCoreApplication::setApplicationName(title);
    QGuiApplication::setDesktopFileName(title.toLower());
}

QString TApplication::Title() const {
    return QGuiApplication::applicationDisplayName();
}

void TApplication::adopt(TForm* form) {
    forms_.emplace_back(form);
    if (!mainForm_) {
        mainForm_ = form;
    }
}

int TApplication::Run() {
    if (!mainForm_) {
        return 0;
    }
    mainForm_->show();
    return QApplication::exec();
}

void TApplication::Finalize() {
    mainForm_ = nullptr;
    while (!forms_.empty()) {
        forms_.pop_back();
    }
    qtTexts_.reset();
    qtApplication_.reset();
}

HWND TApplication::Handle() const {
    // Qt gives the application no window of its own besides the main window,
    // so shell calls are made without an owner.
    return nullptr;
}
