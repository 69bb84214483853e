/*
 * Takes the separator from the C library's numeric locale currently in force.
 */
#include "decimalseparator.h"

#include <clocale>

std::string userDecimalSeparator() {
    const char* separator = std::localeconv()->decimal_point;
    return separator != nullptr && *separator != '\0' ? separator : ".";
}
