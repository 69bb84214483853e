#pragma once

#include "officerun.h"

#include <string>

namespace spreadsheet {

// New office profiles start from a template kept in the user's cache folder for
// the installed office, so that no office goes through its first start (after
// which it restarts itself, which a connection made meanwhile does not survive)
// or through the first opening of a document. There are two, both made by
// offices of the program's own that no user ever sees or touches: one the office
// makes when asked to set a profile up and quit, made at once where none is; and,
// for each kind of office (with a display or without), one that has been through
// a whole session, made later when nobody waits for it. No profile a user's
// office has used ever becomes a template. Each keeps a record of its files
// (see templatemanifest.h): one damaged since it was made, or made by an earlier
// version, is set aside and made again, as where there is none. A template is
// made in the run's folder and moved into the cache only once whole (see
// officerun.h), by an office of the run.

// Fills the run's new profile folder from the best template there is, making
// the first template where neither is sound. Where no template can be had the
// folder stays empty and the office makes its profile.
void fillProfile(const OfficeRun& run, const std::string& launcher, bool headless);

// Makes the templates that are missing or were set aside, the first one and the
// one of a whole session for offices of that kind, where no other program is
// making them; takes as long as two offices' sessions.
void makeTemplates(const OfficeRun& run, const std::string& launcher, bool headless);

} // namespace spreadsheet
