#pragma once

#include <string>

namespace spreadsheet {

// New office profiles start from a template kept in the user's cache folder for
// the installed office, so that no office goes through its first start (after
// which it restarts itself, which a connection made meanwhile does not survive)
// or through the first opening of a document. There are two: one the office
// makes when asked to set a profile up and quit, made at once where none is;
// and the profile of the first office of its kind (with a display or without)
// that ended normally, which has seen a whole session and serves from then on.

// Fills a new, empty profile folder from the best template there is. Where no
// template can be had the folder stays empty and the office makes its profile.
void fillProfile(const std::string& profileDir, const std::string& launcher, bool headless);

// Keeps the profile of an office that has ended normally as the template of
// later offices of its kind, where there is none yet. The profile folder itself
// is left to be removed.
void keepAsTemplate(const std::string& profileDir, const std::string& launcher, bool headless);

} // namespace spreadsheet
