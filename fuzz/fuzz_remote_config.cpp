// Any text as the remote configuration file: it never throws, and every fault it
// reports is a message naming the file.
#include <string>
#include <vector>

#include "FuzzSetup.h"
#include "platform/sdk/RemoteConfigFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> errors;
    const qb::RemoteConfigFile file =
        qb::ParseRemoteConfigFile(fuzz::Text(data, size), "remote.json", errors);
    for (const std::string& e : errors)
        if (e.rfind("remote.json", 0) != 0) __builtin_trap();
    (void)file;
    return 0;
}
