/*
 * Finds the reachability system in the runtime; Reachable tests the pointer first, so its callers
 * need no null check.
 */
#include "platform/sdk/NetworkReachability.h"

#include "platform/core/Runtime.h"

namespace qb {

NetworkReachability* NetworkReachability::Of(const Runtime& rt) {
    return rt.GetSystem<NetworkReachability>();
}

bool NetworkReachability::Reachable(const Runtime& rt) {
    const NetworkReachability* n = Of(rt);
    return n && n->IsReachable();
}

}  // namespace qb
