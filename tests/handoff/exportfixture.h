#pragma once

#include "measurements.h"
#include "platform/com/automation.h"
#include "platform/com/olevariant.h"
#include "quietwindow.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

// A measurement table, the two automation references of the window's module and
// COM initialised for the thread, as the program has them when "Passer à XL" is
// pressed. The references are released before COM ends, as the program does.
class ExportFixture : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        table.startState();
    }
    void TearDown() override {
        xlbook.Clear();
        xlapp.Clear();
        CoUninitialize();
        std::setlocale(LC_ALL, "C");
    }

    // One drag from the press point to the release point.
    void measureDrag(int x0, int y0, int x1, int y1) {
        table.onpicdown(measure::MouseButton::Left, x0, y0);
        table.onpicup(measure::MouseButton::Left, x1, y1);
    }
    // Deletes the measurement of a table row through the delete button.
    void deleteRow(int row) {
        table.ongrilclick(row);
        table.comsuppClick();
    }

    QuietWindow window;
    measure::Measurements table{window};
    OleVariant xlapp;
    OleVariant xlbook;
};
