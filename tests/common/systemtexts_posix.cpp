/*
 * Switches LC_MESSAGES to French and back through setlocale, and gives the expected French
 * wordings as fixed text.
 */
#include "systemtexts.h"

#include <clocale>

const char* const frenchLocaleName = "fr_FR.UTF-8";

// strerror speaks the language of LC_MESSAGES.
FrenchSystemMessages::FrenchSystemMessages()
    : former_(std::setlocale(LC_MESSAGES, nullptr)),
      ok_(std::setlocale(LC_MESSAGES, frenchLocaleName) != nullptr) {}

FrenchSystemMessages::~FrenchSystemMessages() {
    // The former name was copied before the switch, as a later setlocale may overwrite the string
    // it returned.
    std::setlocale(LC_MESSAGES, former_.c_str());
}

std::string missingFileReason() {
    return "Aucun fichier ou dossier de ce type";
}

std::string folderReason() {
    return "est un dossier";
}
