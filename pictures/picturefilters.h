#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace pictures {

// One entry of the open dialog's list of file types.
struct PictureFilter {
    QString label;        // the description, a blank, the patterns in brackets joined by ';'
    QStringList patterns; // "*.jpg", ...
};

// Built from the registered formats: "Tous" with every extension first, then one
// entry per format from the last registered to the first.
std::vector<PictureFilter> pictureFilters();

} // namespace pictures
