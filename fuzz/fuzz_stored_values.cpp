// Any text as a stored star table or skin record list: it loads or is refused with a
// reason, and what loads is written back and reads again as the same value.
#include <string>

#include "FuzzSetup.h"
#include "progress/MapStarTable.h"
#include "progress/SkinData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::Text(data, size);
    std::string error;
    if (auto table = MapStarTable::FromStoredJson(text, error)) {
        const std::string saved = table->ToStoredJson();
        std::string again;
        const auto reread = MapStarTable::FromStoredJson(saved, again);
        if (!reread || reread->ToStoredJson() != saved) __builtin_trap();
        (void)table->Total();
    } else if (error.empty()) {
        __builtin_trap();
    }
    error.clear();
    if (auto records = SkinData::FromStoredJson(text, error)) {
        const std::string saved = SkinData::ToStoredJson(*records);
        std::string again;
        const auto reread = SkinData::FromStoredJson(saved, again);
        if (!reread || SkinData::ToStoredJson(*reread) != saved) __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();
    }
    return 0;
}
