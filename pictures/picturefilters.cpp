/*
 * Turns the table of formats into file dialog entries, walking it backwards so that later
 * registrations come first.
 */
#include "picturefilters.h"

#include "pictureformats.h"

namespace pictures {

namespace {

PictureFilter makeFilter(const QString& description, const QStringList& extensions) {
    QStringList patterns;
    for (const QString& extension : extensions)
        patterns.append(QStringLiteral("*.") + extension);
    // For "Tous" with jpg and jpeg the label becomes "Tous (*.jpg;*.jpeg)", while the patterns
    // stay a separate list.
    return {description + QStringLiteral(" (") + patterns.join(u';') + u')', patterns};
}

} // namespace

std::vector<PictureFilter> pictureFilters() {
    const auto& formats = pictureFormats();
    QStringList all;
    for (auto format = formats.rbegin(); format != formats.rend(); ++format)
        all.append(format->extension);
    std::vector<PictureFilter> filters;
    // With a single format this entry would only repeat that format's own.
    if (formats.size() > 1)
        filters.push_back(makeFilter(QStringLiteral("Tous"), all));
    for (auto format = formats.rbegin(); format != formats.rend(); ++format)
        filters.push_back(makeFilter(format->description, {format->extension}));
    return filters;
}

} // namespace pictures
