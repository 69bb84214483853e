#pragma once

#include "measurements.h"
#include "platform/com/olevariant.h"

#include <string>

// "Passer à XL": starts a new "Excel.Application", makes it visible, adds a
// workbook and writes columns x, y and dia of the table, header included, from
// row 0 through markcount, one cell per call. xlapp takes the new application
// as soon as it exists, xlbook the new workbook as soon as it is added.
// A failure throws a std::runtime_error whose what() is the French message
// (UTF-8); the cells written before it stay in the spreadsheet.
void Button2Click(const measure::Measurements& table, OleVariant& xlapp, OleVariant& xlbook);

// One cell of the export: "cells" put on the application with row and column
// (counted from 1) and the table's UTF-8 text as a BSTR of the same
// characters. Throws OleError on failure.
void putCell(IDispatch* application, int row, int column, const std::string& text);
