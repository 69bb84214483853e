/*
 * Finds the French description of a result code by a linear search through a constant table and
 * copies it whole into the caller's buffer. A return of 0 means that no text was written, and
 * systemDescription then falls back to showing the code in hexadecimal.
 */
#include "platform/com/systemmessage.h"
#include "platform/com/hresult.h"

#include <cwchar>

namespace {

// One row of the table. The text includes its final "\r\n", which counts in the returned length
// and is trimmed later by systemDescription.
struct SystemMessage {
    HRESULT code;
    const wchar_t* text;
};

// The texts of a French Windows for the codes automation meets.
constexpr SystemMessage messages[] = {
    {S_OK, L"L'opération a réussi.\r\n"},
    {E_NOTIMPL, L"Non implémenté\r\n"},
    {E_NOINTERFACE, L"Cette interface n'est pas prise en charge\r\n"},
    {E_POINTER, L"Pointeur non valide\r\n"},
    {E_ABORT, L"Opération abandonnée\r\n"},
    {E_FAIL, L"Erreur non spécifiée\r\n"},
    {E_UNEXPECTED, L"Défaillance irrémédiable\r\n"},
    {E_OUTOFMEMORY, L"Ressources mémoire insuffisantes pour terminer cette opération.\r\n"},
    {E_INVALIDARG, L"Paramètre incorrect.\r\n"},
    {RPC_E_CHANGED_MODE, L"Impossible de changer le mode du thread après l'avoir défini.\r\n"},
    {RPC_E_DISCONNECTED, L"L'objet invoqué s'est déconnecté de ses clients.\r\n"},
    {RPC_E_SERVERFAULT, L"Le serveur a généré une exception.\r\n"},
    {DISP_E_UNKNOWNINTERFACE, L"Interface inconnue.\r\n"},
    {DISP_E_MEMBERNOTFOUND, L"Membre introuvable.\r\n"},
    {DISP_E_PARAMNOTFOUND, L"Paramètre introuvable.\r\n"},
    {DISP_E_TYPEMISMATCH, L"Le type ne correspond pas.\r\n"},
    {DISP_E_UNKNOWNNAME, L"Nom inconnu.\r\n"},
    {DISP_E_NONAMEDARGS, L"Aucun argument nommé.\r\n"},
    {DISP_E_BADVARTYPE, L"Type de variable incorrect.\r\n"},
    {DISP_E_EXCEPTION, L"Une exception s'est produite.\r\n"},
    {DISP_E_BADINDEX, L"Index non valide.\r\n"},
    {DISP_E_BADPARAMCOUNT, L"Nombre de paramètres non valide.\r\n"},
    {DISP_E_PARAMNOTOPTIONAL, L"Paramètre non facultatif.\r\n"},
    {REGDB_E_CLASSNOTREG, L"Classe non enregistrée\r\n"},
    {CLASS_E_NOAGGREGATION,
     L"La classe ne prend pas en charge l'agrégation (ou l'objet classe est distant)\r\n"},
    {CLASS_E_CLASSNOTAVAILABLE, L"ClassFactory ne peut pas fournir la classe demandée\r\n"},
    {CO_E_NOTINITIALIZED, L"CoInitialize n'a pas été appelé.\r\n"},
    {CO_E_CLASSSTRING, L"Chaîne de classe non valide\r\n"},
    {CO_E_SERVER_EXEC_FAILURE, L"Échec de l'exécution du serveur\r\n"},
};

} // namespace

// The unnamed parameters have no effect: the text is French whatever language is asked for, and no
// inserts are replaced.
DWORD FormatMessageW(DWORD dwFlags, LPCVOID, DWORD dwMessageId, DWORD, LPWSTR lpBuffer, DWORD nSize,
                     va_list*) {
    if (!(dwFlags & FORMAT_MESSAGE_FROM_SYSTEM) || !lpBuffer)
        return 0;
    for (const SystemMessage& message : messages) {
        // The table holds signed codes and the caller passes an unsigned one, so both are compared
        // as DWORD: E_FAIL becomes 0x80004005 again.
        if (static_cast<DWORD>(message.code) != dwMessageId)
            continue;
        const std::size_t length = std::wcslen(message.text);
        // nSize counts characters, not bytes, and must leave room for the terminator. "Nom
        // inconnu.\r\n" has 14 characters and needs 15; with 14 the result is 0 and the buffer is
        // untouched, never a shortened text.
        if (length >= nSize)
            return 0;
        // The extra character is the terminating zero, which the returned length leaves out.
        std::wmemcpy(lpBuffer, message.text, length + 1);
        return static_cast<DWORD>(length);
    }
    return 0;
}
