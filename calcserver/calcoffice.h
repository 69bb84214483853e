#pragma once

#include "officeconnection.h"
#include "officeprocess.h"

#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/table/XCellRange.hpp>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace spreadsheet {

// A request the office cannot carry out as asked; the message is French.
class OfficeRequestError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One LibreOffice started for one application object, and the Calc documents
// added through it. Every request gets the office's answer within the answer
// deadline (see officeconnection.h) or fails as with an office that has gone.
// Dropping it releases the office: it ends unless it shows a document, and then
// when the user has closed its documents; one that stopped answering is ended.
class CalcOffice {
public:
    // Starts the office through its launcher program, watched by the watcher
    // program, and connects to it, waiting at most 60 seconds. Throws
    // std::runtime_error with a French message when it does not come up.
    CalcOffice(const std::string& watcher, const std::string& launcher, bool headless);
    ~CalcOffice();
    CalcOffice(const CalcOffice&) = delete;
    CalcOffice& operator=(const CalcOffice&) = delete;

    // Shows or hides the windows of the documents added here, now and later.
    void setVisible(bool visible);
    // Opens a new Calc document, which becomes the active one.
    css::uno::Reference<css::frame::XModel> addDocument();
    // Writes the cell at row and column, counted from 1, of the first sheet of
    // the active document: a number when the text reads as one in the locale in
    // force, else the text itself.
    void writeCell(int row, int column, const std::string& utf8Text);

    bool running() const { return process_.running(); }
    // False once a request went unanswered.
    bool answering() const { return !connection_ || !connection_->cut(); }
    const OfficeProcess& process() const { return process_; }
    css::uno::Reference<css::sheet::XSpreadsheetDocument> activeDocument() const { return active_; }

private:
    css::uno::Reference<css::frame::XModel> addDocumentNow();
    static void showWindowOf(const css::uno::Reference<css::frame::XModel>& document, bool visible);

    OfficeProcess process_;
    std::unique_ptr<OfficeConnection> connection_;
    css::uno::Reference<css::frame::XDesktop2> desktop_;
    bool visible_ = false;
    std::vector<css::uno::Reference<css::frame::XModel>> documents_;
    css::uno::Reference<css::sheet::XSpreadsheetDocument> active_;
    css::uno::Reference<css::table::XCellRange> firstSheet_;
};

} // namespace spreadsheet
