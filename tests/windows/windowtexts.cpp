// Prints what a window shows in words: the caption of the first visible
// top-level window whose caption starts with the text given, then the text of
// each of its visible controls, inner dialogs' included, one a line, in UTF-8. Exits
// with 1 where no such window is shown. The controls may be another
// program's: their texts are asked for with WM_GETTEXT, which the system
// carries across programs.
// Usage: windowtexts CAPTION_START
#include <windows.h>

#include <shellapi.h>

#include <string>

namespace {

constexpr UINT answerMilliseconds = 5000;

std::wstring textOf(HWND window) {
    wchar_t text[1024] = {};
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, sizeof text / sizeof *text,
                             reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, answerMilliseconds,
                             &length))
        return {};
    return std::wstring(text, length);
}

void printLine(const std::wstring& line) {
    // Line ends inside a text would break the one-text-a-line output.
    std::wstring flat;
    for (wchar_t c : line)
        flat += c == L'\r' ? L' ' : c == L'\n' ? L' ' : c;
    flat += L'\n';
    const int size = WideCharToMultiByte(CP_UTF8, 0, flat.data(), static_cast<int>(flat.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, flat.data(), static_cast<int>(flat.size()), utf8.data(), size,
                        nullptr, nullptr);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), utf8.data(), static_cast<DWORD>(utf8.size()),
              &written, nullptr);
}

struct Search {
    std::wstring captionStart;
    HWND found = nullptr;
};

BOOL CALLBACK matchCaption(HWND window, LPARAM searchAddress) {
    auto* search = reinterpret_cast<Search*>(searchAddress);
    if (IsWindowVisible(window) && textOf(window).rfind(search->captionStart, 0) == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK printControl(HWND control, LPARAM) {
    const std::wstring text = IsWindowVisible(control) ? textOf(control) : std::wstring();
    if (!text.empty())
        printLine(text);
    return TRUE;
}

} // namespace

int main() {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments || count != 2) {
        printLine(L"Usage: windowtexts CAPTION_START");
        return 2;
    }
    Search search{arguments[1]};
    LocalFree(arguments);
    EnumWindows(matchCaption, reinterpret_cast<LPARAM>(&search));
    if (!search.found)
        return 1;
    printLine(textOf(search.found));
    EnumChildWindows(search.found, printControl, 0);
    return 0;
}
