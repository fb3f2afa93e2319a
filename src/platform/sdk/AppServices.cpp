/*
 * Finds the app-services system in the runtime and turns a dependency status into a fixed name.
 */
#include "platform/sdk/AppServices.h"

#include "platform/core/Runtime.h"

namespace qb {

AppServices* AppServices::Of(const Runtime& rt) {
    return rt.GetSystem<AppServices>();
}

std::string AppServices::StatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        // Leaves the switch so the final return also answers a value outside the enum.
        case DependencyStatus::UnavailableOther:
            break;
    }
    return "UnavailableOther";
}

}  // namespace qb
