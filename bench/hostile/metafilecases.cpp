/*
 * Turns both lists of sample metafiles into benchmark cases, all marked as ending with the marker
 * so that partial drawing can be detected.
 */
#include "hostilecase.h"

#include "samplemetafiles.h"

namespace hostile {

std::vector<HostileCase> metafileCases() {
    std::vector<HostileCase> cases;
    for (const auto& samples : {hostileMetafiles(), dearestMetafiles()}) {
        for (const SampleMetafile& sample : samples) {
            const QString format = QString::fromStdString(sample.suffix).toUpper();
            QString name = QString::fromStdString(sample.name);
            // A suffix "emf" turns "x" into "EMF, x"; names already starting with the format stay.
            if (!name.startsWith(format))
                name = format + ", " + name;
            cases.push_back({name, QString::fromStdString(sample.suffix), sample.bytes, true});
        }
    }
    return cases;
}

} // namespace hostile
