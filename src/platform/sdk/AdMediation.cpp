/*
 * Finds the ad-mediation system installed in the runtime by its type.
 */
#include "platform/sdk/AdMediation.h"

#include "platform/core/Runtime.h"

namespace qb {

AdMediation* AdMediation::Of(const Runtime& rt) {
    return rt.GetSystem<AdMediation>();
}

}  // namespace qb
