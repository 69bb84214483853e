/*
 * Removes the sockets that ended offices left behind. Each office has two names, the pipe it was
 * given and one computed from its profile folder, and both go to removeSocket, which builds the
 * path for this user and checks what lies there before unlinking it.
 */
#include "officepipes.h"

#include "fileurl.h"

#include <rtl/digest.h>
#include <rtl/ustring.hxx>

#include <sys/stat.h>
#include <unistd.h>

namespace spreadsheet {
namespace {

bool isPipeName(const std::string& name) {
    return !name.empty() && name.find_first_not_of("abcdefghijklmnopqrstuvwxyz"
                                                   "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                   "0123456789-_") == std::string::npos;
}

// The office's name for the pipe of a second start on the profile: the MD5 of
// the profile's URL in UTF-16, each byte in hexadecimal without leading zero.
std::string instancePipeName(const std::string& profileDir) {
    const rtl::OUString url = rtl::OUString::createFromAscii(fileUrl(profileDir).c_str());
    sal_uInt8 digest[RTL_DIGEST_LENGTH_MD5];
    // The digest is taken over bytes, two for each UTF-16 unit, hence the multiplied length.
    if (rtl_digest_MD5(url.getStr(), static_cast<sal_uInt32>(url.getLength()) * sizeof(sal_Unicode),
                       digest, sizeof digest) != rtl_Digest_E_None)
        return {};
    static const char hex[] = "0123456789abcdef";
    std::string name = "SingleOfficeIPC_";
    for (const sal_uInt8 byte : digest) {
        // A byte 0x0a adds "a" and 0xa0 adds "a0", so the length of the name varies with the
        // digest.
        if (byte >= 16)
            name += hex[byte >> 4];
        name += hex[byte & 15];
    }
    return name;
}

void removeSocket(const std::string& pipeName) {
    // A slash in the name could lead out of the folder; the empty name that a failed digest gives
    // is dropped here too.
    if (!isPipeName(pipeName))
        return;
    for (const char* folder : {"/tmp", "/var/tmp"}) {
        const std::string path =
            std::string(folder) + "/OSL_PIPE_" + std::to_string(getuid()) + "_" + pipeName;
        struct stat status {};
        // lstat does not follow a symbolic link, so a link is left alone even where it points to a
        // socket.
        if (lstat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode) &&
            status.st_uid == getuid())
            unlink(path.c_str());
    }
}

} // namespace

void removeOfficePipes(const std::string& pipeName, const std::string& profileDir) {
    removeSocket(pipeName);
    if (!profileDir.empty() && profileDir[0] == '/')
        removeSocket(instancePipeName(profileDir));
}

void removeRunPipes(const OfficeRun& run) {
    removeOfficePipes(run.pipeName(), run.profile());
    removeOfficePipes(run.templatePipeName(), run.making());
}

} // namespace spreadsheet
