/*
 * Hands the picture dialog's test hook a handler that rejects the Qt dialog or fills its name box
 * and clicks Open. The handler keeps its own copy of the path, which may therefore outlive the
 * caller's string.
 */
#include "dialoganswer.h"

#include "picturedialog_linux.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

void answerDialogsWith(const QString& path) {
    setQtDialogAnswerForTests([path](QFileDialog& dialog) {
        if (path.isEmpty()) {
            dialog.reject();
            return;
        }
        // Typed into the name box, which has the focus, over what the dialog offers.
        dialog.activateWindow();
        // A failed assertion leaves only this lambda, before anything is typed.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->setText(path);
        dialog.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Open)->click();
    });
}

void stopAnsweringDialogs() {
    setQtDialogAnswerForTests({});
}
