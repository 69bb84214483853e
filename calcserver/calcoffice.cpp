/*
 * Drives one LibreOffice process over a UNO connection and keeps the workbooks made in it. The
 * constructor needs the process first, then the connection, then the desktop; later calls go
 * through the connection's request. Each new workbook becomes the active one, and writeCell writes
 * to the first sheet of the latest. The destructor lets go in the opposite order.
 */
#include "calcoffice.h"

#include "localnumber.h"

#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/text/XTextRange.hpp>

using namespace css;
using uno::Reference;
using uno::UNO_QUERY_THROW;

namespace spreadsheet {
namespace {

// The length is passed along, so a null character inside the text does not cut it short.
rtl::OUString fromUtf8(const std::string& text) {
    return rtl::OStringToOUString(rtl::OString(text.data(), static_cast<sal_Int32>(text.size())),
                                  RTL_TEXTENCODING_UTF8);
}

} // namespace

CalcOffice::CalcOffice(const std::string& watcher, const std::string& launcher, bool headless)
    : process_(watcher, launcher, headless) {
    // An office that never became usable is of no use to anyone: it is ended.
    try {
        // The connection is given a way to ask whether the process still runs, so process_ must
        // outlive it.
        connection_ = std::make_unique<OfficeConnection>(process_.pipeName(),
                                                         [this] { return process_.running(); });
        desktop_ =
            connection_->request([this] { return frame::Desktop::create(connection_->context()); });
    } catch (const uno::Exception&) {
        connection_.reset();
        process_.kill();
        throw officeStartFailure("il ne répond pas");
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the connection is dropped
        // and the process ended here. Unlike UNO errors, other exceptions pass on unchanged.
        connection_.reset();
        process_.kill();
        throw;
    }
}

CalcOffice::~CalcOffice() {
    // Asked before anything is released, because the answer decides at the end whether the process
    // is killed.
    const bool lost = !answering();
    // These references point to objects inside the office, so they are released while the
    // connection still exists.
    firstSheet_.clear();
    active_.clear();
    documents_.clear();
    desktop_.clear();
    connection_.reset();
    if (lost)
        process_.kill();
}

void CalcOffice::showWindowOf(const Reference<frame::XModel>& document, bool visible) {
    document->getCurrentController()->getFrame()->getContainerWindow()->setVisible(visible);
}

void CalcOffice::setVisible(bool visible) {
    connection_->request([&] {
        // Remembered as well as applied, since addDocumentNow reads it for workbooks opened later.
        visible_ = visible;
        for (const auto& document : documents_)
            showWindowOf(document, visible);
    });
}

Reference<frame::XModel> CalcOffice::addDocument() {
    return connection_->request([&] { return addDocumentNow(); });
}

// Talks to the office directly, so it is to be called from within a request, as addDocument does.
Reference<frame::XModel> CalcOffice::addDocumentNow() {
    beans::PropertyValue hidden;
    hidden.Name = "Hidden";
    hidden.Value <<= !visible_;
    const Reference<lang::XComponent> component = desktop_->loadComponentFromURL(
        "private:factory/scalc", "_blank", 0, uno::Sequence<beans::PropertyValue>(&hidden, 1));
    // A failed load may give an empty reference instead of an exception.
    if (!component.is())
        throw OfficeRequestError("LibreOffice n'a pas pu créer de classeur");
    Reference<sheet::XSpreadsheetDocument> document(component, UNO_QUERY_THROW);
    Reference<container::XIndexAccess> sheets(document->getSheets(), UNO_QUERY_THROW);
    Reference<table::XCellRange> firstSheet(sheets->getByIndex(0), UNO_QUERY_THROW);
    Reference<frame::XModel> model(component, UNO_QUERY_THROW);
    // The members change only after every query has succeeded; if one throws, the previous
    // workbook stays active.
    documents_.push_back(model);
    active_ = document;
    firstSheet_ = firstSheet;
    return model;
}

void CalcOffice::writeCell(int row, int column, const std::string& utf8Text) {
    if (!firstSheet_.is())
        throw OfficeRequestError("Aucun classeur n'est ouvert");
    connection_->request([&] {
        // Row and column count from 1, UNO from 0 with the column first: row 3, column 2 becomes
        // position (1, 2), cell B3.
        const Reference<table::XCell> cell = firstSheet_->getCellByPosition(column - 1, row - 1);
        // Text that reads as a number is stored as a value, so formulas can calculate with it;
        // anything else is stored as plain text.
        if (const auto number = numberInLocale(utf8Text))
            cell->setValue(*number);
        else
            Reference<text::XTextRange>(cell, UNO_QUERY_THROW)->setString(fromUtf8(utf8Text));
    });
}

} // namespace spreadsheet
