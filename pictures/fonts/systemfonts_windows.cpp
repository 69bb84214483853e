#include "systemfonts.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QStandardPaths>
#include <QStringList>

#include <windows.h>

namespace pictures {
namespace {

// The window's face, and the one that stands in for it (windowfont.h).
const QString layoutFace = QStringLiteral("Microsoft Sans Serif");
const QString standInFace = QStringLiteral("Tahoma");
const QStringList standInFiles = {QStringLiteral("tahoma.ttf"), QStringLiteral("tahomabd.ttf")};

// Where the system keeps font files: its Fonts folder, and under wine, wine's
// own fonts folder. Debian's wine keeps its Tahoma there and does not list it:
// GDI's font mapper answers a request for Tahoma with another face, while
// Qt, which knows only the families the system lists, falls back on the first
// family it has, a serif one.
QStringList fontFolders() {
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::FontsLocation);
    QString wineData = qEnvironmentVariable("WINEDATADIR"); // "\??\Z:\usr\share\wine"
    if (wineData.startsWith(QLatin1String("\\??\\"))) {
        wineData.remove(0, 4);
    }
    if (!wineData.isEmpty()) {
        folders << QDir::fromNativeSeparators(wineData) + QStringLiteral("/fonts");
    }
    return folders;
}

// The face GDI draws a logical font in, and whether it is an outline one
// (TrueType or vector), which scales to any height.
struct MappedFace {
    QString face;
    bool outline = false;
};

// Asks GDI's font mapper, which applies the system's substitutes
// (FontSubstitutes) and, for a face it lacks, takes one of the pitch and
// family asked.
MappedFace askFontMapper(const QString& face, int pitchAndFamily, int charset) {
    LOGFONTW request{};
    request.lfHeight = -32; // any height: the choice of face does not follow it
    request.lfWeight = FW_NORMAL;
    request.lfCharSet = static_cast<BYTE>(charset);
    request.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    face.left(LF_FACESIZE - 1).toWCharArray(request.lfFaceName);
    MappedFace mapped;
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontIndirectW(&request);
    if (dc && font) {
        const HGDIOBJ previous = SelectObject(dc, font);
        wchar_t name[LF_FACESIZE] = {};
        TEXTMETRICW metrics{};
        if (GetTextFaceW(dc, LF_FACESIZE, name) > 0 && GetTextMetricsW(dc, &metrics)) {
            mapped.face = QString::fromWCharArray(name);
            mapped.outline = metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE);
        }
        SelectObject(dc, previous);
    }
    if (font)
        DeleteObject(font);
    if (dc)
        DeleteDC(dc);
    return mapped;
}

// Asked for the same fonts over and over (each text of a metafile), the
// mapper's answers are kept, for each thread its own, a few hundred at most.
MappedFace mappedFace(const LogicalFace& font) {
    constexpr qsizetype keptAnswers = 256;
    thread_local QHash<QString, MappedFace> answers;
    const QString request =
        QStringLiteral("%1\n%2\n%3").arg(font.face).arg(font.pitchAndFamily).arg(font.charset);
    const auto known = answers.constFind(request);
    if (known != answers.constEnd())
        return *known;
    if (answers.size() >= keptAnswers)
        answers.clear();
    return answers[request] = askFontMapper(font.face, font.pitchAndFamily, font.charset);
}

// The outline faces that Windows ships beside its bitmap faces of the same
// design and widths, and beside the old names that its substitutes give to
// those bitmap faces.
QString outlineTwin(const QString& face) {
    static const QHash<QString, QString> twins = {
        {QStringLiteral("ms sans serif"), QStringLiteral("Microsoft Sans Serif")},
        {QStringLiteral("helv"), QStringLiteral("Microsoft Sans Serif")},
        {QStringLiteral("ms serif"), QStringLiteral("Times New Roman")},
        {QStringLiteral("tms rmn"), QStringLiteral("Times New Roman")},
        {QStringLiteral("courier"), QStringLiteral("Courier New")},
    };
    return twins.value(face.toLower());
}

// Whether Qt draws the face at that height: an outline face at any, a bitmap
// face at the heights it has.
bool drawnAtHeight(const MappedFace& mapped, int pixelHeight) {
    if (mapped.face.isEmpty() || !QFontDatabase::hasFamily(mapped.face))
        return false;
    if (mapped.outline)
        return true;
    QFont font(mapped.face);
    font.setPixelSize(pixelHeight);
    return QFontInfo(font).pixelSize() == pixelHeight;
}

} // namespace

void chooseDrawingPlatform() {}

QString drawingFamily(const LogicalFace& font, int pixelHeight) {
    const MappedFace mapped = mappedFace(font);
    if (drawnAtHeight(mapped, pixelHeight))
        return mapped.face;
    // A bitmap face at a height it lacks, as GDI would only enlarge its
    // pixels: the outline face of its design where the system has one, else
    // the outline face of the pitch and family asked.
    QStringList candidates;
    for (const QString& face : {mapped.face, font.face}) {
        const QString twin = outlineTwin(face);
        if (!twin.isEmpty() && !candidates.contains(twin))
            candidates << twin;
    }
    candidates << QString(); // no face: the one GDI gives the pitch and family
    for (const QString& face : candidates) {
        const MappedFace outline = mappedFace({face, font.pitchAndFamily, font.charset});
        if (outline.outline && QFontDatabase::hasFamily(outline.face))
            return outline.face;
    }
    return font.face;
}

void addStandInFonts() {
    if (QFontDatabase::hasFamily(layoutFace) || QFontDatabase::hasFamily(standInFace)) {
        return;
    }
    for (const QString& folder : fontFolders()) {
        bool added = false;
        for (const QString& file : standInFiles) {
            const QString path = folder + QLatin1Char('/') + file;
            added |= QFile::exists(path) && QFontDatabase::addApplicationFont(path) >= 0;
        }
        if (added) {
            return;
        }
    }
}

} // namespace pictures
