#pragma once

#include "tform.h"
#include "windows_seam.h"

#include <QString>

#include <memory>
#include <new>
#include <vector>

class QApplication;
class QTranslator;

// The application object: it starts the toolkit, holds the title, owns the
// windows it creates and runs the message loop until the main window closes.
class TApplication {
public:
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Starts the toolkit for the program's arguments. The C library's locale is
    // set from the user's settings here, so that on Linux numbers follow the
    // user's LC_NUMERIC from now on. Qt's own texts (buttons of the message boxes,
    // the file dialog) are shown in French, as every text of the program is.
    void Initialize(int& argc, char** argv);

    // The name the desktop shows for the program (task bar, window class) and
    // the caption of the error report.
    void SetTitle(const QString& title);
    QString Title() const;

    // Creates a window of class T, setting reference to it before the window's
    // own creation steps run, as the handlers may use it from then on. The
    // first window created becomes the main window.
    template <class T> void CreateForm(T*& reference);

    // Shows the main window and dispatches events until it is closed.
    int Run();

    // Destroys the windows with everything they own, then the toolkit.
    void Finalize();

    TForm* MainForm() const { return mainForm_; }

    // The handle of the application's own window, the owner of shell calls.
    HWND Handle() const;

private:
    void adopt(TForm* form);

    int argc_ = 0;
    std::unique_ptr<QApplication> qtApplication_;
    std::unique_ptr<QTranslator> qtTexts_;
    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
};

extern TApplication* Application;

template <class T> void TApplication::CreateForm(T*& reference) {
    // The storage exists before the constructor runs, so the reference can
    // name the window while it builds its controls and runs OnCreate.
    void* storage = ::operator new(sizeof(T));
    reference = static_cast<T*>(storage);
    try {
        new (storage) T();
    } catch (...) {
        reference = nullptr;
        ::operator delete(storage);
        throw;
    }
    adopt(reference);
}
