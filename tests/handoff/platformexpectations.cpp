#include "exportexpectations.h"

#include <map>

namespace recording {

// The automation stand-in describes failures as a French Windows does.
std::string systemMessage(HRESULT code) {
    static const std::map<HRESULT, std::string> messages = {
        {CO_E_CLASSSTRING, "Chaîne de classe non valide"},
        {CO_E_SERVER_EXEC_FAILURE, "Échec de l'exécution du serveur"},
        {DISP_E_UNKNOWNNAME, "Nom inconnu"},
        {RPC_E_DISCONNECTED, "L'objet invoqué s'est déconnecté de ses clients"}};
    const auto found = messages.find(code);
    return found != messages.end() ? found->second : "no French text known for this code";
}

} // namespace recording
