#include "filedialogsettings.h"

#include "windows_seam.h"

#include <string>

namespace {

// Qt keeps the user's settings below HKEY_CURRENT_USER. While an object of this
// class lives, that name stands for an empty key of the program's own, open for
// reading only: Qt finds nothing there and can create nothing. The key is
// volatile, so that it never reaches the disk, and goes with the object;
// HKEY_CURRENT_USER is then the user's own again for every other lookup.
class EmptyUserKey {
public:
    EmptyUserKey() {
        HKEY key = nullptr;
        created_ =
            RegCreateKeyExW(HKEY_CURRENT_USER, name_.c_str(), 0, nullptr, REG_OPTION_VOLATILE,
                            KEY_READ, nullptr, &key, nullptr) == ERROR_SUCCESS;
        if (!created_) {
            return; // the dialog still works, as any Qt program's does
        }
        overridden_ = RegOverridePredefKey(HKEY_CURRENT_USER, key) == ERROR_SUCCESS;
        // The system holds a handle of its own while the override lasts.
        RegCloseKey(key);
    }
    ~EmptyUserKey() {
        if (overridden_) {
            RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
        }
        if (created_) {
            RegDeleteTreeW(HKEY_CURRENT_USER, name_.c_str());
        }
    }
    EmptyUserKey(const EmptyUserKey&) = delete;
    EmptyUserKey& operator=(const EmptyUserKey&) = delete;

private:
    // One for each running copy of the program.
    const std::wstring name_ = L"Software\\Scopelune-" + std::to_wstring(GetCurrentProcessId());
    bool created_ = false;
    bool overridden_ = false;
};

} // namespace

void withoutUserSettings(const std::function<void()>& work) {
    const EmptyUserKey key;
    work();
}
