// At the end of the program the window's module lets go of the spreadsheet
// objects of the last export: the workbook first, then the application.
#include "exportfixture.h"
#include "recordingserver.h"
#include "spreadsheetexport.h"
#include "tform1.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An automation object that notes in a shared log when its last reference goes.
class RecordingObject : public IDispatch {
public:
    RecordingObject(std::string name, std::vector<std::string>& log)
        : name_(std::move(name)), log_(log) {}

    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        if (--references_ == 0) {
            log_.push_back(name_);
        }
        return references_;
    }
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

private:
    std::string name_;
    std::vector<std::string>& log_;
    ULONG references_ = 0;
};

TEST(AutomationRelease, WorkbookGoesBeforeApplicationAndEmptyStaysEmpty) {
    std::vector<std::string> log;
    RecordingObject application("application", log);
    RecordingObject workbook("workbook", log);
    xlapp = &application;
    xlbook = &workbook;

    releaseAutomationReferences();
    EXPECT_EQ(log, (std::vector<std::string>{"workbook", "application"}));
    EXPECT_TRUE(xlapp.isEmpty());
    EXPECT_TRUE(xlbook.isEmpty());

    releaseAutomationReferences();
    EXPECT_EQ(log.size(), 2u);
}

using AutomationReleaseAfterExports = ExportFixture;

// The same, on the objects of a spreadsheet server after two exports into the
// module's references, as at the end of the program.
TEST_F(AutomationReleaseAfterExports, LastWorkbookGoesBeforeItsApplication) {
    recording::RecordingServer server;
    measureDrag(3, 4, 6, 8);
    ::Button2Click(table, ::xlapp, ::xlbook);
    ::Button2Click(table, ::xlapp, ::xlbook);
    server.clearJournal();

    releaseAutomationReferences();

    EXPECT_THAT(server.journal(), testing::ElementsAre("workbook2 freed", "application2 freed"));
    EXPECT_TRUE(::xlapp.isEmpty());
    EXPECT_TRUE(::xlbook.isEmpty());
}

} // namespace
