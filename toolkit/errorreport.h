#pragma once

#include <QString>

#include <functional>

// Every event handler runs through here. An exception ends the handler and is
// shown to the user in a stop box captioned with the application title; the
// program then goes on.
void runHandler(const std::function<void()>& handler);

// The text of the report for an error message: a full stop is added when the
// last character comes after "." in character order.
QString errorReportText(const QString& message);
