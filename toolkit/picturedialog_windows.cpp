#include "picturedialog_windows.h"
#include "picturedialog.h"

#include "previewpane_windows.h"
#include "previewpane_windows_ids.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <commdlg.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Room for the longest path the system knows.
constexpr std::size_t fileNameCapacity = 32768;

CommonDialogAnswer& answerForTests() {
    static CommonDialogAnswer answer;
    return answer;
}

std::wstring wide(const QString& text) {
    return text.toStdWString();
}

// Only Qt's Windows platform gives the owner a window of the system's; on any
// other (the tests' offscreen one) the dialog has no owner.
HWND ownerWindow(QWidget* owner) {
    if (!owner || QGuiApplication::platformName() != QLatin1String("windows"))
        return nullptr;
    return reinterpret_cast<HWND>(owner->window()->winId());
}

// Tells the owner's window that the dialog blocks it, as Qt tells its windows
// when one of its own modal windows opens and closes, so that the window and
// its controls end what the dialog took over: a press whose capture the
// system cancelled, whose release the dialog gets. Told once the dialog is up
// and the system has disabled the owner, since the system enables its owner
// again at the end only if it found it enabled.
class OwnerBlocked {
public:
    explicit OwnerBlocked(QWidget* owner)
        : window_(owner ? owner->window()->windowHandle() : nullptr) {}
    ~OwnerBlocked() {
        if (blocked_)
            tell(QEvent::WindowUnblocked);
    }
    OwnerBlocked(const OwnerBlocked&) = delete;
    OwnerBlocked& operator=(const OwnerBlocked&) = delete;

    void block() {
        if (!blocked_) {
            blocked_ = true;
            tell(QEvent::WindowBlocked);
        }
    }

private:
    void tell(QEvent::Type type) {
        if (window_) {
            QEvent event(type);
            QCoreApplication::sendEvent(window_, &event);
        }
    }

    QPointer<QWindow> window_;
    bool blocked_ = false;
};

} // namespace

void setCommonDialogAnswerForTests(CommonDialogAnswer answer) {
    answerForTests() = std::move(answer);
}

// The type list as the common dialog takes it: each entry's label and its
// patterns joined by ';', every text ended by a null, the list by another.
std::wstring commonDialogFilter(const std::vector<pictures::PictureFilter>& filters) {
    std::wstring list;
    for (const auto& filter : filters) {
        list += wide(filter.label);
        list += L'\0';
        list += wide(filter.patterns.join(u';'));
        list += L'\0';
    }
    list += L'\0';
    return list;
}

std::optional<PictureDialogChoice>
runPictureDialog(QWidget* owner, const std::vector<pictures::PictureFilter>& filters,
                 const PictureDialogChoice& last) {
    const std::wstring filterList = commonDialogFilter(filters);
    std::vector<wchar_t> fileName(fileNameCapacity, L'\0');
    const std::wstring lastName = wide(last.fileName).substr(0, fileNameCapacity - 1);
    std::copy(lastName.begin(), lastName.end(), fileName.begin());
    OwnerBlocked ownerBlocked(owner);
    CommonDialogPreview pane([&ownerBlocked](HWND shown) {
        ownerBlocked.block();
        if (answerForTests())
            answerForTests()(shown);
    });

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = ownerWindow(owner);
    dialog.hInstance = GetModuleHandleW(nullptr);
    dialog.lpstrFilter = filterList.c_str();
    dialog.nFilterIndex = DWORD(last.filterIndex + 1);
    dialog.lpstrFile = fileName.data();
    dialog.nMaxFile = DWORD(fileName.size());
    // The system's default title; any name confirmed is handed back, whether
    // its file or folder exists or not.
    dialog.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_ENABLESIZING |
                   OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    dialog.lpTemplateName = MAKEINTRESOURCEW(PREVIEW_PANE_TEMPLATE);
    dialog.lpfnHook = &CommonDialogPreview::hook;
    dialog.lCustData = reinterpret_cast<LPARAM>(&pane);

    if (!GetOpenFileNameW(&dialog)) {
        if (const DWORD error = CommDlgExtendedError())
            throw std::runtime_error(
                QStringLiteral("La boîte de dialogue d'ouverture n'a pas pu s'ouvrir (erreur 0x%1)")
                    .arg(error, 4, 16, QLatin1Char('0'))
                    .toStdString());
        return std::nullopt;
    }
    return PictureDialogChoice{QString::fromWCharArray(fileName.data()),
                               int(dialog.nFilterIndex) - 1};
}
