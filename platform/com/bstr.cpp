#include "platform/com/bstr.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>

// Layout as on Windows: a 32-bit byte count, then the characters, then a zero.
namespace {

using LengthPrefix = std::uint32_t;
static_assert(sizeof(OLECHAR) >= sizeof(LengthPrefix));

LengthPrefix* prefixOf(BSTR text) {
    return reinterpret_cast<LengthPrefix*>(reinterpret_cast<char*>(text) - sizeof(OLECHAR));
}

} // namespace

BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui) {
    // One leading character slot holds the prefix so that the text stays aligned.
    auto* block = static_cast<OLECHAR*>(std::malloc((std::size_t{ui} + 2) * sizeof(OLECHAR)));
    if (!block)
        return nullptr;
    BSTR text = block + 1;
    *prefixOf(text) = static_cast<LengthPrefix>(ui * sizeof(OLECHAR));
    if (strIn)
        std::memcpy(text, strIn, std::size_t{ui} * sizeof(OLECHAR));
    text[ui] = 0;
    return text;
}

BSTR SysAllocString(const OLECHAR* psz) {
    if (!psz)
        return nullptr;
    return SysAllocStringLen(psz, static_cast<UINT>(std::wcslen(psz)));
}

void SysFreeString(BSTR bstrString) {
    if (bstrString)
        std::free(bstrString - 1);
}

UINT SysStringLen(BSTR pbstr) {
    if (!pbstr)
        return 0;
    return *prefixOf(pbstr) / sizeof(OLECHAR);
}
