#include "programrun.h"

#include "picturepreview.h"
#include "resources.h"
#include "tapplication.h"
#include "tform1.h"

#include "platform/com/automation.h"
#include "windows_seam.h"

#include <QApplication>

int runProgram(int& argc, char** argv) {
    Application->Initialize(argc, argv);
    QApplication::setWindowIcon(resources::applicationIcon());
    // The export needs COM on this thread; a failure is not reported, the
    // export will then report its own.
    const bool comStarted = SUCCEEDED(CoInitialize(nullptr));
    Application->SetTitle(QStringLiteral("Scopelune"));
    Application->CreateForm(Form1);
    Application->Run();
    releaseAutomationReferences();
    if (comStarted) {
        CoUninitialize();
    }
    // A preview of the open-picture dialog still being made (a large file, a
    // slow drive) would keep the process, its window gone, until it is made.
    // Nobody will see it, and it draws only into memory of its own: the
    // process ends without it, before the toolkit it draws with goes.
    if (PicturePreview::previewsUnderWay()) {
        TerminateProcess(GetCurrentProcess(), 0);
    }
    Application->Finalize();
    return 0;
}
