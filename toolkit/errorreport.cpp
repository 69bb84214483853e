#include "errorreport.h"

#include "messagebox.h"

#include <QGuiApplication>

#include <exception>

QString errorReportText(const QString& message) {
    // A letter or "?" (0x3F) gets the stop; "!" (0x21) and "." (0x2E) do not.
    if (!message.isEmpty() && message.back() > QLatin1Char('.')) {
        return message + QLatin1Char('.');
    }
    return message;
}

namespace {
void report(const QString& message) {
    showMessageBox({errorReportText(message), QGuiApplication::applicationDisplayName(),
                    MessageButtons::Ok, MessageIcon::Stop});
}
} // namespace

void runHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        report(QString::fromUtf8(error.what()));
    } catch (...) {
        report(QStringLiteral("Erreur inconnue"));
    }
}
