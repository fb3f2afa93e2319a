/*
 * Looks up the installed services on the runtime, reads the device's local date and hands toasts
 * to the platform's UI thread.
 */
#include "progress/PrefServices.h"

#include <ctime>

#include "platform/core/Runtime.h"

PrefServices* PrefServices::Of(const qb::Runtime& rt) {
    return rt.GetSystem<PrefServices>();
}

LocalDate PrefServices::LocalToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void PrefServices::ShowToast(const std::string& message) {
    qb::JavaBridge* bridge = bridge_.get();
    if (!bridge || !bridge->HasCurrentActivity()) return;
    bridge->RunOnUiThread(
        [bridge, message] { bridge->MakeToastAndShow(message, qb::JavaBridge::kLengthShort); });
}
