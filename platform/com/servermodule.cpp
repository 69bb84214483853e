#include "platform/com/servermodule.h"

#include "platform/com/comptr.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace com {
namespace {

using GetClassObject = HRESULT (*)(REFCLSID, REFIID, LPVOID*);

// The folders the loader searches for the program's own libraries, its run path
// among them, with $ORIGIN resolved. Only absolute ones: a module is never
// looked for in the current folder.
std::vector<std::string> programLibraryPath() {
    std::vector<std::string> folders;
    void* program = dlopen(nullptr, RTLD_NOW);
    Dl_serinfo size{};
    if (!program || dlinfo(program, RTLD_DI_SERINFOSIZE, &size) != 0)
        return folders;
    const std::unique_ptr<void, decltype(&std::free)> buffer(std::malloc(size.dls_size),
                                                             &std::free);
    auto* info = static_cast<Dl_serinfo*>(buffer.get());
    if (!info)
        return folders;
    *info = size;
    if (dlinfo(program, RTLD_DI_SERINFO, info) != 0)
        return folders;
    for (unsigned int i = 0; i < info->dls_cnt; ++i) {
        const char* name = info->dls_serpath[i].dls_name;
        if (name && name[0] == '/')
            folders.emplace_back(name);
    }
    return folders;
}

// Searched by hand rather than by dlopen's own search, which follows the run path
// of whichever library calls it (an interposed dlopen has none).
void* openModule(const std::string& file) {
    if (file.find('/') != std::string::npos)
        return dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    for (const std::string& folder : programLibraryPath()) {
        if (void* module = dlopen((folder + "/" + file).c_str(), RTLD_NOW | RTLD_LOCAL))
            return module;
    }
    return nullptr;
}

} // namespace

Creator loadServerModule(const std::string& file, const CLSID& clsid) {
    // The build and the installation put the program's servers on its run path.
    void* module = openModule(file);
    if (!module)
        return {};
    const auto getClassObject =
        reinterpret_cast<GetClassObject>(dlsym(module, "DllGetClassObject"));
    if (!getClassObject) {
        dlclose(module);
        return {};
    }
    return [getClassObject, clsid](REFIID riid, void** object) {
        ComPtr<IClassFactory> factory;
        const HRESULT found =
            getClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(factory.put()));
        if (FAILED(found))
            return found;
        if (!factory.get())
            return E_NOINTERFACE;
        return factory.get()->CreateInstance(nullptr, riid, object);
    };
}

} // namespace com
