// The application object: the title as the desktop sees it, and the windows it
// creates, names and destroys.
#include "tapplication.h"

#include <QGuiApplication>
#include <QPointer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Declared ahead of the class because its OnCreate handler reads probe; the tests pass these
// references to CreateForm, and TearDown resets them.
class ProbeForm;
ProbeForm* probe = nullptr;
ProbeForm* second = nullptr;
bool failCreation = false;

// Notes which window the program-wide reference named while OnCreate ran.
class ProbeForm : public TForm {
public:
    ProbeForm() {
        // Thrown before DoCreate, so the handler does not run and the object is never completed.
        if (failCreation) {
            throw std::runtime_error("creation failed");
        }
        // DoCreate runs inside the constructor, so the handler must be set first, and probe can
        // match only if CreateForm stores the reference before construction ends.
        OnCreate = [this](TObject*) { referenceAtCreate = probe; };
        DoCreate();
    }
    ProbeForm* referenceAtCreate = nullptr;
};

class TApplicationTest : public testing::Test {
protected:
    void TearDown() override {
        Application->Finalize();
        // Finalize has destroyed the windows, so the references would dangle into the next test.
        probe = second = nullptr;
        failCreation = false;
    }
};

TEST_F(TApplicationTest, TitleNamesTheProgramForTheDesktopAndTheErrorReport) {
    Application->SetTitle(QStringLiteral("Scopelune"));
    EXPECT_EQ(Application->Title(), QStringLiteral("Scopelune"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Scopelune"));
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Scopelune"));
    // The desktop file name is the title in lower case.
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("scopelune"));
}

TEST_F(TApplicationTest, QtsOwnTextsAreFrench) {
    int argc = 1;
    char name[] = "tapplication_test";
    char* argv[] = {name, nullptr};
    Application->Initialize(argc, argv);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annuler"));
}

TEST_F(TApplicationTest, ReferenceNamesTheWindowBeforeItsCreationHandlerRuns) {
    Application->CreateForm(probe);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->referenceAtCreate, probe);
    EXPECT_EQ(Application->MainForm(), probe);
}

TEST_F(TApplicationTest, FirstWindowIsTheMainOneAndFinalizeDestroysThemAll) {
    Application->CreateForm(probe);
    Application->CreateForm(second);
    EXPECT_EQ(Application->MainForm(), probe);
    // QPointer turns null when its object is destroyed, which the plain pointers cannot show.
    // TearDown calls Finalize a second time after this test, with no window left.
    const QPointer<ProbeForm> first(probe), other(second);
    Application->Finalize();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(other.isNull());
    EXPECT_EQ(Application->MainForm(), nullptr);
}

TEST_F(TApplicationTest, FailedCreationLeavesNoReferenceAndNoMainWindow) {
    failCreation = true;
    EXPECT_THROW(Application->CreateForm(probe), std::runtime_error);
    // A reference stored during construction has to be withdrawn when the constructor throws.
    EXPECT_EQ(probe, nullptr);
    EXPECT_EQ(Application->MainForm(), nullptr);
}

} // namespace
