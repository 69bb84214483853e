#include "programrun.h"

#include "resources.h"
#include "tapplication.h"
#include "tform1.h"

#include "platform/com/automation.h"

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
    Application->Finalize();
    return 0;
}
