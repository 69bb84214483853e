// While the file dialog is made or destroyed, the user's registry is out of
// Qt's reach: what another program left there is not seen and nothing can be
// written; afterwards every lookup reaches the user's registry again, and no
// key of the program's is left behind.
#include "filedialogsettings.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <stdexcept>
#include <string>

namespace {

// An organisation of the test's own, as another Qt program keeps its settings.
const QString organization = QStringLiteral("ScopeluneSettingsTest");
const wchar_t organizationKey[] = L"Software\\ScopeluneSettingsTest";
const QString lastVisited = QStringLiteral("FileDialog/lastVisited");
const QString history = QStringLiteral("FileDialog/history");
const QString plantedFolder = QStringLiteral("file:///C:/autre-programme");

// The keys under HKEY_CURRENT_USER\Software, but for the private keys that other
// programs of ours hold while they make their dialogs at the same time.
std::set<std::wstring> softwareKeys() {
    const std::wstring ours = L"Scopelune-" + std::to_wstring(GetCurrentProcessId());
    std::set<std::wstring> names;
    HKEY software = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, &software) != ERROR_SUCCESS) {
        ADD_FAILURE() << "HKEY_CURRENT_USER\\Software cannot be read";
        return names;
    }
    wchar_t name[256];
    for (DWORD i = 0;; ++i) {
        DWORD length = DWORD(std::size(name));
        if (RegEnumKeyExW(software, i, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            break;
        }
        const std::wstring key = name;
        if (key.rfind(L"Scopelune-", 0) != 0 || key == ours) {
            names.insert(key);
        }
    }
    RegCloseKey(software);
    return names;
}

class UserSettingsTest : public testing::Test {
protected:
    void SetUp() override {
        QSettings planted(QSettings::UserScope, organization);
        planted.setValue(lastVisited, plantedFolder);
        planted.sync();
        ASSERT_EQ(planted.status(), QSettings::NoError);
        keysBefore = softwareKeys();
    }
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, organizationKey); }

    static QVariant read(const QString& name) {
        return QSettings(QSettings::UserScope, organization).value(name);
    }

    std::set<std::wstring> keysBefore;
};

TEST_F(UserSettingsTest, InsideNothingIsReadOrWritten) {
    QVariant seen;
    withoutUserSettings([&] {
        seen = read(lastVisited);
        QSettings settings(QSettings::UserScope, organization);
        settings.setValue(history, QStringLiteral("file:///C:/visite"));
    });
    EXPECT_FALSE(seen.isValid()) << "another program's setting was read: "
                                 << seen.toString().toStdString();
    EXPECT_FALSE(read(history).isValid()) << "a setting written inside survived";
    EXPECT_EQ(read(lastVisited).toString().toStdString(), plantedFolder.toStdString());
    EXPECT_EQ(softwareKeys(), keysBefore);
}

TEST_F(UserSettingsTest, TheUserRegistryIsBackEvenWhenTheWorkFails) {
    EXPECT_THROW(withoutUserSettings([] { throw std::runtime_error("the dialog failed"); }),
                 std::runtime_error);
    EXPECT_EQ(read(lastVisited).toString().toStdString(), plantedFolder.toStdString());
    EXPECT_EQ(softwareKeys(), keysBefore);
    // Written afterwards, a setting lands in the user's registry as usual.
    QSettings(QSettings::UserScope, organization).setValue(history, QStringLiteral("later"));
    EXPECT_EQ(read(history).toString().toStdString(), "later");
}

} // namespace
